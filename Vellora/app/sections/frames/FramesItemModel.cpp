/*
 * Mirrors the time-lapse's frames in a copy, so that each edition can be replayed on it with the
 * row signals that views need. shownFrames and shownNumbers run in parallel and are edited
 * together. applyEdition picks the edit, reloadRows makes up any difference that remains, and
 * renumber puts the numbers right last. A drop does not touch the copy: dropMimeData asks the
 * time-lapse to move its frames, and the rows follow when that edition comes back.
 */
#include "Vellora/app/sections/frames/FramesItemModel.h"

#include "Vellora/app/sections/frames/DraggedFrames.h"
#include "Vellora/app/sections/frames/FramesListColumn.h"
#include "Vellora/model/Timelapse.h"

#include "Corvane/foundation/collections/ArrayHelpers.h"
#include "Corvane/foundation/collections/Overloaded.h"
#include "Corvane/foundation/collections/RowMoves.h"

#include <QtCore/QMimeData>

#include <algorithm>
#include <numeric>

namespace vellora {

namespace {

// Up to this many runs of removed rows, or moved rows, go one at a time, as
// the views show each; every one costs the views and the selection a pass
// over all rows, so more go as one reordering.
constexpr int separateEditLimit = 16;

} // namespace

FramesItemModel::FramesItemModel(Timelapse& timelapse_, QString dragType, bool dropsOnItems_, QObject* parent)
    : QAbstractTableModel(parent)
    , timelapse(timelapse_)
    , privateDragType(std::move(dragType))
    , dropsOnItems(dropsOnItems_)
    , shownFrames(timelapse_.frames())
{
    for (std::size_t row = 0; row < shownFrames.size(); ++row)
        shownNumbers.push_back(static_cast<int>(row) + 1);
}

// The time-lapse already holds the result when this runs: inserted and replaced frames are read
// from it at their new positions. An edit whose positions do not fit is skipped, and the
// comparison after the visit makes up for it.
void FramesItemModel::applyEdition(const corvane::SelectableArrayEdition& edition)
{
    std::visit(corvane::Overloaded{
                   [this](const corvane::SelectableArrayEdition::Insert& insert) { insertRows(insert.count, insert.at); },
                   [this](const corvane::SelectableArrayEdition::Replace& replace) {
                       // The copy may be behind the time-lapse, so the position has to exist in
                       // both.
                       if (replace.at >= 0 && replace.at < rowCount() && replace.at < static_cast<int>(timelapse.frames().size())) {
                           shownFrames[static_cast<std::size_t>(replace.at)] = timelapse.frames()[static_cast<std::size_t>(replace.at)];
                           Q_EMIT dataChanged(index(replace.at, 0), index(replace.at, columnCount() - 1));
                       }
                   },
                   [this](const corvane::SelectableArrayEdition::Remove& remove) { removeRowSet(remove.at); },
                   [this](const corvane::SelectableArrayEdition::Move& move) { moveRowSet(move.from, move.to); },
                   [](const corvane::SelectableArrayEdition::Select&) {},
                   [](const corvane::SelectableArrayEdition::Reload&) {},
               },
        edition.value());
    // Whatever the edition could not account for (a reload, or editions
    // missed) is brought in line without a reset.
    if (shownFrames != timelapse.frames())
        reloadRows();
    // A selection moves no rows, so the pass over all numbers is spared.
    if (!edition.as<corvane::SelectableArrayEdition::Select>())
        renumber();
}

void FramesItemModel::insertRows(int count, int at)
{
    const auto& frames = timelapse.frames();
    if (count <= 0 || at < 0 || at > rowCount() || at + count > static_cast<int>(frames.size()))
        return;
    // The last row is included in Qt's count: 3 frames at 2 are announced as rows 2 to 4.
    beginInsertRows({}, at, at + count - 1);
    shownFrames.insert(shownFrames.begin() + at, frames.begin() + at, frames.begin() + at + count);
    std::vector<int> numbers(static_cast<std::size_t>(count));
    // These 3 rows get the numbers 3, 4 and 5. The rows after them keep their old numbers until
    // renumber runs.
    std::iota(numbers.begin(), numbers.end(), at + 1);
    shownNumbers.insert(shownNumbers.begin() + at, numbers.begin(), numbers.end());
    endInsertRows();
}

void FramesItemModel::removeRowSet(const platform::IndexSet& rows)
{
    if (rows.isEmpty() || *rows.first() < 0 || *rows.last() >= rowCount())
        return;
    const auto ranges = rows.ranges();
    if (static_cast<int>(ranges.size()) > separateEditLimit) {
        // The rows that stay close up in one reordering, which leaves the
        // removed rows last, where they go in one removal.
        const int kept = rowCount() - rows.count();
        // Being a layout change, the reordering carries the persistent indexes along, so a
        // selection on the rows that stay is kept.
        reorderRows(rowsMoved(rows, rowCount()));
        beginRemoveRows({}, kept, rowCount() - 1);
        shownFrames.erase(shownFrames.begin() + kept, shownFrames.end());
        shownNumbers.resize(static_cast<std::size_t>(kept));
        endRemoveRows();
        return;
    }
    // Going from the last run to the first keeps the positions of the runs still to come: with
    // rows 1, 4 and 5, taking out 4 and 5 leaves row 1 where it was.
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        beginRemoveRows({}, range->lower, range->upper - 1);
        shownFrames.erase(shownFrames.begin() + range->lower, shownFrames.begin() + range->upper);
        shownNumbers.erase(shownNumbers.begin() + range->lower, shownNumbers.begin() + range->upper);
        endRemoveRows();
    }
}

void FramesItemModel::moveRowSet(const platform::IndexSet& rows, int to)
{
    if (rows.isEmpty() || *rows.first() < 0 || *rows.last() >= rowCount() || to < 0 || to > rowCount())
        return;
    // Rows are counted here, not runs, because each row is announced as a move of its own.
    if (rows.count() > separateEditLimit) {
        reorderRows(rowsMoved(rows, to));
        return;
    }
    // Each move applies to the rows as the earlier moves left them, so their order matters.
    for (const corvane::RowMove& move : corvane::rowMoves(rows, to)) {
        // beginMoveRows refuses a move that changes nothing, and endMoveRows must not follow a
        // refusal.
        if (move.from == move.to)
            continue;
        // The item model takes the place before the move, the single-row move the place after it.
        const int destination = move.to > move.from ? move.to + 1 : move.to;
        // Row 1 going to 3 is announced with destination 4, row 3 going to 1 with destination 1.
        // The edit below erases first, so move.to already fits it.
        beginMoveRows({}, move.from, move.from, {}, destination);
        TimelapseFrame moved = shownFrames[static_cast<std::size_t>(move.from)];
        shownFrames.erase(shownFrames.begin() + move.from);
        shownFrames.insert(shownFrames.begin() + move.to, std::move(moved));
        // The number travels with its frame, which lets renumber see which rows are out of step.
        const int number = shownNumbers[static_cast<std::size_t>(move.from)];
        shownNumbers.erase(shownNumbers.begin() + move.from);
        shownNumbers.insert(shownNumbers.begin() + move.to, number);
        endMoveRows();
    }
}

// Gives the order after a move without touching the rows: the entry at a new row is the old row
// that lands there. With 5 rows, moving 1 and 3 to 5 gives 0, 2, 4, 1, 3.
std::vector<int> FramesItemModel::rowsMoved(const platform::IndexSet& rows, int to) const
{
    std::vector<int> order(shownFrames.size());
    std::iota(order.begin(), order.end(), 0);
    corvane::move(order, rows, to);
    return order;
}

// Puts the rows in the given order as one layout change. The order must name every old row exactly
// once, since each frame is moved out of the copy as its row comes up.
void FramesItemModel::reorderRows(const std::vector<int>& order)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRows(order.size());
    std::vector<TimelapseFrame> frames;
    std::vector<int> numbers;
    frames.reserve(order.size());
    numbers.reserve(order.size());
    for (std::size_t row = 0; row < order.size(); ++row) {
        const auto oldRow = static_cast<std::size_t>(order[row]);
        // This is the inverse of the order, from old row to new: 0, 2, 4, 1, 3 gives 0, 3, 1, 4,
        // 2.
        newRows[oldRow] = static_cast<int>(row);
        frames.push_back(std::move(shownFrames[oldRow]));
        numbers.push_back(shownNumbers[oldRow]);
    }
    // The list is read only after layoutAboutToBeChanged, because views and selection models may
    // make persistent indexes in answer to that signal. shownFrames still has its full length
    // here, though its frames are moved out, so index() accepts every row.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& persistent : before)
        after.append(index(newRows[static_cast<std::size_t>(persistent.row())], persistent.column()));
    // The indexes have to be changed before layoutChanged, when their holders read them again.
    changePersistentIndexList(before, after);
    shownFrames = std::move(frames);
    shownNumbers = std::move(numbers);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Brings the copy in line by length first and content second. Rows are added or removed at the end
// only, then every frame is overwritten, so indexes and selection stay by position rather than
// follow their frames.
void FramesItemModel::reloadRows()
{
    const auto& frames = timelapse.frames();
    const int wanted = static_cast<int>(frames.size());
    if (rowCount() > wanted) {
        beginRemoveRows({}, wanted, rowCount() - 1);
        shownFrames.erase(shownFrames.begin() + wanted, shownFrames.end());
        shownNumbers.resize(static_cast<std::size_t>(wanted));
        endRemoveRows();
    } else if (rowCount() < wanted) {
        beginInsertRows({}, rowCount(), wanted - 1);
        // The numbers go in before the frames, because rowCount() is the length of shownFrames and
        // must still give the old count in this loop. From 5 rows to 8, it adds 6, 7 and 8.
        for (int row = rowCount(); row < wanted; ++row)
            shownNumbers.push_back(row + 1);
        shownFrames.insert(shownFrames.end(), frames.begin() + rowCount(), frames.end());
        endInsertRows();
    }
    shownFrames = frames;
    if (wanted > 0)
        Q_EMIT dataChanged(index(0, 0), index(wanted - 1, columnCount() - 1));
}

// Sets each number to its row plus one and announces the span that changed. After row 1 of 5 has
// moved to 3 the numbers read 1, 3, 4, 2, 5, so rows 1 to 3 are announced.
void FramesItemModel::renumber()
{
    std::optional<int> first;
    int last = 0;
    for (int row = 0; row < rowCount(); ++row) {
        int& number = shownNumbers[static_cast<std::size_t>(row)];
        if (number == row + 1)
            continue;
        number = row + 1;
        first = first.value_or(row);
        last = row;
    }
    // One signal covers the first to the last changed row, including unchanged rows between them;
    // with no change there is none.
    if (first)
        Q_EMIT dataChanged(index(*first, 0), index(last, 0), {Qt::DisplayRole, Qt::AccessibleTextRole});
}

int FramesItemModel::rowCount(const QModelIndex& parent) const
{
    // This counts the copy, not the time-lapse, which may already be ahead: views may only see a
    // count that the row signals have told them of.
    return parent.isValid() ? 0 : static_cast<int>(shownFrames.size());
}

int FramesItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FramesListColumn::all().size());
}

QVariant FramesItemModel::data(const QModelIndex& index, int role) const
{
    // The check covers the row and column bounds too, so the lookups below stay in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TimelapseFrame& frame = shownFrames[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return FramesListColumn::all()[static_cast<std::size_t>(index.column())].content(frame, shownNumbers[static_cast<std::size_t>(index.row())]);
    case Qt::ToolTipRole:
        return frame.url().toLocalFile();
    case frameURLRole:
        return frame.url();
    case Qt::TextAlignmentRole:
        return index.column() == 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant FramesItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    return FramesListColumn::all()[static_cast<std::size_t>(section)].title();
}

Qt::ItemFlags FramesItemModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the space between and below the rows; without this flag Qt
    // would refuse drops there.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Every item takes drops, so that a drop on a row is told from a drop
    // between rows; the list then refuses it.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemNeverHasChildren;
}

QStringList FramesItemModel::mimeTypes() const
{
    return {privateDragType};
}

QMimeData* FramesItemModel::mimeData(const QModelIndexList& indexes) const
{
    // A selected list row comes as one index for each column, and the set makes one position of
    // them.
    platform::IndexSet rows;
    for (const QModelIndex& index : indexes) {
        if (index.isValid())
            rows.insert(index.row());
    }
    auto* data = new QMimeData;
    data->setData(privateDragType, DraggedFrames::encode(rows));
    return data;
}

// Turns Qt's drop place into a position to move before. A drop on item 3 gives 3 where items take
// drops and none where they do not; with 5 rows, a row of -1 gives 5.
std::optional<int> FramesItemModel::dropDestination(int row, const QModelIndex& parent) const
{
    if (parent.isValid())
        return dropsOnItems ? std::optional<int>(parent.row()) : std::nullopt;
    // Below the last row, or on no row at all: after the last frame.
    return row < 0 || row > rowCount() ? rowCount() : row;
}

bool FramesItemModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) const
{
    // The payload is checked against the time-lapse's own count, as dropMimeData does again when
    // the drop is made.
    return action == Qt::MoveAction && dropDestination(row, parent)
        && DraggedFrames::read(data, privateDragType, static_cast<int>(timelapse.frames().size()));
}

bool FramesItemModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent)
{
    if (action != Qt::MoveAction)
        return false;
    const auto destination = dropDestination(row, parent);
    const auto moved = DraggedFrames::read(data, privateDragType, static_cast<int>(timelapse.frames().size()));
    // The destination comes from the rows shown, while the dragged positions are used on the
    // time-lapse. They speak of the same frames only when the two lists are equal, so the drop is
    // refused otherwise.
    if (!destination || !moved || shownFrames != timelapse.frames())
        return false;
    // The rows move when the time-lapse's move edition comes back; the model
    // removes no rows of its own, so the dragging view cannot take them out.
    if (!moved->isEmpty())
        timelapse.moveFrames(*moved, *destination);
    return true;
}

} // namespace vellora
