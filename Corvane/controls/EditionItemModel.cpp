/*
 * Shows a list that has already changed as a Qt table, replaying each edition as the row signals
 * views expect. Because data is read live from the source while the signals go out one by one,
 * rows maps each shown row to its element's index in the changed list, or to -1 once the element
 * is gone. Every structural step first points the old rows at their new indexes, then adds, drops
 * or shifts entries between Qt's begin and end calls, which brings the map back to 0, 1, 2 and so
 * on. A count check closes each edition.
 */
#include "Corvane/controls/EditionItemModel.h"

#include "Corvane/foundation/collections/Overloaded.h"
#include "Corvane/foundation/collections/ArrayHelpers.h"
#include "Corvane/foundation/collections/RowMoves.h"
#include "Platform/foundation/Diagnostics.h"

#include <QtCore/QItemSelection>
#include <QtCore/QScopeGuard>
#include <QtCore/QtGlobal>

#include <numeric>
#include <string>
#include <utility>
#include <variant>

namespace corvane {

namespace {

// The map at rest, where row n shows element n; a negative count gives an empty map.
std::vector<int> identity(int count)
{
    std::vector<int> result(static_cast<std::size_t>(std::max(count, 0)));
    std::iota(result.begin(), result.end(), 0);
    return result;
}

} // namespace

// The count is read through the source member, since rowSource has been moved from by then; source
// must therefore be declared before rows. The selection model is a child of this model and is
// deleted with it.
EditionItemModel::EditionItemModel(RowSource rowSource, const platform::IndexSet& selected, QObject* parent)
    : QAbstractTableModel(parent)
    , source(std::move(rowSource))
    , rows(identity(source.count()))
    , selection(new QItemSelectionModel(this, this))
{
    showSelection(selected);
}

EditionItemModel::~EditionItemModel() = default;

void EditionItemModel::applyEdition(const SelectableArrayEdition& edition)
{
    using E = SelectableArrayEdition;
    // The old value is put back on leaving, not plain false, so an edition applied from within
    // another leaves the flag set for the outer one.
    const bool wasApplying = std::exchange(applying, true);
    const auto restore = qScopeGuard([&] { applying = wasApplying; });
    std::visit(Overloaded{
                   [&](const E::Insert& c) { showInsert(c.count, c.at); },
                   [&](const E::Replace& c) { showReplace(c.at); },
                   [&](const E::Remove& c) { showRemove(c.at); },
                   [&](const E::Move& c) { showMove(c.from, c.to); },
                   [&](const E::Select& c) { showSelection(c.selection); },
                   [&](const E::Reload& c) { showReload(c.selection); },
               },
        edition.value());
    checkCount(edition.description());
}

// Structure comes first and selection last, because the new selection is given in positions of the
// changed list.
void EditionItemModel::applyEdition(const ManagedListEdition& edition)
{
    using Action = ManagedListEdition::Action;
    const bool wasApplying = std::exchange(applying, true);
    const auto restore = qScopeGuard([&] { applying = wasApplying; });
    switch (edition.action) {
    case Action::insert:
        if (edition.insertedIndexes) {
            // Ascending runs of final positions: each lands where the record says.
            for (const auto& range : edition.insertedIndexes->ranges())
                showInsert(range.count(), range.lower);
        }
        break;
    case Action::remove:
        if (edition.removedIndexes)
            showRemove(*edition.removedIndexes);
        break;
    case Action::select:
        break;
    case Action::move:
    case Action::sort:
        // The rows still map to the same positions and the source already answers in the new
        // order, so repainting all of them is enough.
        showRedraw();
        break;
    case Action::filter:
        // The record is not used to tell which rows went or came, so the whole map is rebuilt.
        beginResetModel();
        rows = identity(source.count());
        endResetModel();
        break;
    }
    // A model reset also clears the selection model, so after a filter this is what brings the
    // selection back.
    if (edition.newSelection)
        showSelectionIfChanged(*edition.newSelection);
    checkCount("a managed list edition");
}

void EditionItemModel::checkCount(const std::string& after)
{
    if (shownCount() == source.count())
        return;
#ifdef CORVANE_STRICT_EDITIONS
    qFatal("Corvane/EditionItemModel: %d rows shown for %d elements after %s", shownCount(), source.count(), after.c_str());
#else
    // The list changed in a way no record described: show it afresh.
    platform::reportDiagnostic(platform::DiagnosticStream::standardError,
        "Corvane/EditionItemModel: " + std::to_string(shownCount()) + " rows shown for " + std::to_string(source.count())
            + " elements after " + after + "; reloading");
    beginResetModel();
    rows = identity(source.count());
    endResetModel();
#endif
}

void EditionItemModel::showRedraw()
{
    // An empty table has no corner cells to name in the signal.
    if (shownCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(shownCount() - 1, columnCount() - 1));
}

void EditionItemModel::showSelectionIfChanged(const platform::IndexSet& indexes)
{
    // Comparing first spares the selection model a clear and select when the same rows are already
    // selected.
    platform::IndexSet current;
    for (int row = 0; row < shownCount(); ++row) {
        if (selection->isRowSelected(row))
            current.insert(row);
    }
    if (current != indexes)
        showSelection(indexes);
}

// Returns false, with the model untouched, when the note carries no edition.
bool EditionItemModel::applyEdition(const platform::Notification& note)
{
    const auto edition = SelectableArrayEdition::edition(note);
    if (!edition)
        return false;
    applyEdition(*edition);
    return true;
}

// Inserting 2 rows at 1 into 0, 1, 2 first makes the map 0, 3, 4, then puts 1 and 2 in between.
// The shift comes before beginInsertRows because views may read old rows during that call, when
// the list already holds the new elements.
void EditionItemModel::showInsert(int count, int at)
{
    if (count < 0 || at < 0 || at > shownCount())
        qFatal("Corvane/EditionItemModel: insert of %d rows at %d outside 0...%d", count, at, shownCount());
    if (count == 0)
        return;
    // The rows shown from `at` on now stand `count` places further in the list.
    for (auto& row : rows) {
        if (row >= at)
            row += count;
    }
    beginInsertRows(QModelIndex(), at, at + count - 1);
    // Only the tail from `at` is used, which is the run of new element indexes.
    const auto inserted = identity(at + count);
    rows.insert(rows.begin() + at, inserted.begin() + at, inserted.end());
    endInsertRows();
}

void EditionItemModel::showReplace(int at)
{
    if (at < 0 || at >= shownCount())
        qFatal("Corvane/EditionItemModel: replace of row %d outside 0..<%d", at, shownCount());
    if (columnCount() > 0)
        Q_EMIT dataChanged(index(at, 0), index(at, columnCount() - 1));
}

// Removing rows 1 and 2 of 0, 1, 2, 3 first makes the map 0, -1, -1, 1, and erasing the run leaves
// 0, 1.
void EditionItemModel::showRemove(const platform::IndexSet& at)
{
    checkRows(at, "remove");
    if (at.isEmpty())
        return;
    // Each remaining row closes up over the removed rows below it; removed rows show nothing.
    int removedBelow = 0;
    for (int row = 0; row < shownCount(); ++row) {
        if (at.contains(row)) {
            rows[static_cast<std::size_t>(row)] = -1;
            ++removedBelow;
        } else {
            rows[static_cast<std::size_t>(row)] -= removedBelow;
        }
    }
    const auto ranges = at.ranges();
    // Runs go from last to first, so erasing one does not shift the bounds of those still to come.
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        beginRemoveRows(QModelIndex(), range->lower, range->upper - 1);
        rows.erase(rows.begin() + range->lower, rows.begin() + range->upper);
        endRemoveRows();
    }
}

void EditionItemModel::showMove(const platform::IndexSet& from, int to)
{
    checkRows(from, "move");
    if (to < 0 || to > shownCount())
        qFatal("Corvane/EditionItemModel: move destination %d outside 0...%d", to, shownCount());
    if (from.isEmpty())
        return;
    // Where each shown row stands in the list once the move is done.
    auto order = identity(shownCount());
    // The loop below inverts this order: 1, 2, 0 gives the map 2, 0, 1, so each row still shows
    // its own element before any row has moved.
    corvane::move(order, from, to); // order[new position] = old position
    for (int position = 0; position < shownCount(); ++position)
        rows[static_cast<std::size_t>(order[static_cast<std::size_t>(position)])] = position;
    // One row at a time, in the order moveRows gives; `target` is the row's
    // index once moved, while Qt takes the row it is put before, in the
    // numbering before the move.
    corvane::moveRows(from, to, [&](int origin, int target) {
        // Qt refuses a move that changes nothing, and endMoveRows must not follow a refused begin.
        if (origin == target)
            return;
        // Moving row 0 to index 2 passes 3, while moving row 2 to index 0 passes 0.
        beginMoveRows(QModelIndex(), origin, origin, QModelIndex(), target > origin ? target + 1 : target);
        const int row = rows[static_cast<std::size_t>(origin)];
        rows.erase(rows.begin() + origin);
        rows.insert(rows.begin() + target, row);
        endMoveRows();
    });
}

void EditionItemModel::showSelection(const platform::IndexSet& indexes)
{
    QItemSelection rowSelection;
    const int columns = columnCount();
    for (const auto& range : indexes.ranges()) {
        // Upper bounds are exclusive, and rows past the end are cut off: 2..<6 with 4 rows shown
        // selects rows 2 and 3.
        const int upper = std::min(range.upper, shownCount());
        if (columns > 0 && range.lower < upper)
            rowSelection.select(index(range.lower, 0), index(upper - 1, columns - 1));
    }
    // Replaces the old selection as a whole, so an empty set clears it.
    selection->select(rowSelection, QItemSelectionModel::ClearAndSelect);
}

void EditionItemModel::showReload(const platform::IndexSet& indexes)
{
    beginResetModel();
    rows = identity(source.count());
    endResetModel();
    // Must follow the reset, which would otherwise wipe the selection.
    showSelection(indexes);
}

void EditionItemModel::checkRows(const platform::IndexSet& indexes, const char* operation) const
{
    // Testing the highest index covers the upper bound for the whole set; an empty set passes.
    if (const auto last = indexes.last(); last && *last >= shownCount())
        qFatal("Corvane/EditionItemModel: %s of row %d outside 0..<%d", operation, *last, shownCount());
}

bool EditionItemModel::isShown(const QModelIndex& index) const
{
    // Rejects indexes of other models, such as a proxy's, and stale ones beyond the present table.
    return index.isValid() && index.model() == this && !index.parent().isValid()
        && index.row() >= 0 && index.row() < shownCount() && index.column() >= 0 && index.column() < columnCount();
}

int EditionItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownCount();
}

int EditionItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : source.columnCount;
}

QVariant EditionItemModel::data(const QModelIndex& index, int role) const
{
    if (!isShown(index))
        return {};
    const int row = rows[static_cast<std::size_t>(index.row())];
    // In the middle of an edition a row may stand for a removed element, so it answers with an
    // empty value instead of asking the source.
    if (row < 0 || row >= source.count())
        return {};
    return source.data(row, index.column(), role);
}

QVariant EditionItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (source.headerData)
        return source.headerData(section, orientation, role);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags EditionItemModel::flags(const QModelIndex& index) const
{
    if (!isShown(index))
        return Qt::NoItemFlags;
    if (source.flags) {
        const int row = rows[static_cast<std::size_t>(index.row())];
        // A row without an element falls through to Qt's default flags, as does a source without a
        // flags closure.
        if (row >= 0 && row < source.count())
            return source.flags(row, index.column()) | Qt::ItemNeverHasChildren;
    }
    return QAbstractTableModel::flags(index);
}

} // namespace corvane
