/*
 * Works on item views through their model, selection model and viewport. Rows and columns become
 * indexes under the view's root index, so a view showing a subtree counts from there. The public
 * calls narrow their arguments and pass on to a few internal helpers that repaint a cell, change
 * the selection or scroll to a row. A missing model counts as zero rows and columns, which leaves
 * the loops with nothing to do. An animated scroll goes on after its call has returned, owned by
 * the scroll bar.
 */
#include "Corvane/controls/TableHelpers.h"

#include "Corvane/controls/AnimationContext.h"
#include "Corvane/controls/Animator.h"
#include "Corvane/foundation/collections/RowMoves.h"

#include <QtCore/QItemSelectionModel>
#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

namespace corvane {

namespace {

int rowCount(const QAbstractItemView& view)
{
    return view.model() ? view.model()->rowCount(view.rootIndex()) : 0;
}

int columnCount(const QAbstractItemView& view)
{
    return view.model() ? view.model()->columnCount(view.rootIndex()) : 0;
}

QModelIndex indexAt(const QAbstractItemView& view, int row, int column)
{
    return view.model() ? view.model()->index(row, column, view.rootIndex()) : QModelIndex();
}

void redraw(QAbstractItemView& view, int row, int column)
{
    const QModelIndex index = indexAt(view, row, column);
    if (index.isValid())
        view.update(index);
}

void reloadColumn(QAbstractItemView& view, int column)
{
    for (int row = 0; row < rowCount(view); ++row)
        redraw(view, row, column);
}

// Turns each run of rows into one selection range and applies them in a single select call, so the
// flags act once on the whole set. With ClearAndSelect an empty set therefore clears the
// selection; with Select it changes nothing.
void selectRows(QAbstractItemView& view, const platform::IndexSet& rows, QItemSelectionModel::SelectionFlags flags)
{
    QItemSelectionModel* selection = view.selectionModel();
    if (!selection)
        return;
    QItemSelection wanted;
    const int last = std::max(columnCount(view) - 1, 0);
    for (const platform::IndexRange& range : rows.ranges()) {
        // The upper bound lies one past the run: rows 2, 3 and 4 come as lower 2, upper 5, so the
        // last row is 5 - 1 = 4. A run is taken only when both its ends exist in the model.
        const QModelIndex top = indexAt(view, range.lower, 0);
        const QModelIndex bottom = indexAt(view, range.upper - 1, last);
        if (top.isValid() && bottom.isValid())
            wanted.select(top, bottom);
    }
    selection->select(wanted, flags | QItemSelectionModel::Rows);
}

// Lets scrollTo work out the final position, then, when animated, puts the bar back and slides it
// there. A jump from 0 to 340 is undone to 0 and replayed over 200 milliseconds.
void scrollRow(QAbstractItemView& view, int row, QAbstractItemView::ScrollHint hint, bool animated)
{
    const QModelIndex index = indexAt(view, row, 0);
    if (row < 0 || !index.isValid())
        return;
    QScrollBar* bar = view.verticalScrollBar();
    const int from = bar->value();
    view.scrollTo(index, hint);
    if (!animated || bar->value() == from)
        return;
    const int to = bar->value();
    bar->setValue(from);
    // No start value is set, so the animation begins at the bar's current value; that is why the
    // bar goes back to `from` first. The bar owns the animation, which deletes itself when it
    // ends.
    auto* slide = new QPropertyAnimation(bar, "value", bar);
    slide->setEndValue(to);
    slide->setDuration(200);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Climbs the parents to the nearest item view and stops there, whatever its type. A cell of a
// table that itself sits inside a tree has no enclosing tree by this rule, as the table is met
// first.
template <typename View>
View* enclosingView(const QWidget& cellView)
{
    for (QWidget* parent = cellView.parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(parent))
            return qobject_cast<View*>(view);
    }
    return nullptr;
}

} // namespace

void leaveByTab(QAbstractItemView& view)
{
    view.setTabKeyNavigation(false);
}

void reloadData(QAbstractItemView& view, const platform::IndexSet& rows)
{
    for (const int row : rows) {
        for (int column = 0; column < columnCount(view); ++column)
            redraw(view, row, column);
    }
}

void reloadDataForColumns(QAbstractItemView& view, const platform::IndexSet& columns)
{
    for (const int column : columns)
        reloadColumn(view, column);
}

void reloadFirstColumnData(QAbstractItemView& view)
{
    if (columnCount(view) > 0)
        reloadColumn(view, 0);
}

void reloadLastColumnData(QAbstractItemView& view)
{
    if (columnCount(view) > 0)
        reloadColumn(view, columnCount(view) - 1);
}

void reloadFirstAndLastColumnData(QAbstractItemView& view)
{
    if (columnCount(view) > 0)
        reloadDataForColumns(view, platform::IndexSet{0, columnCount(view) - 1});
}

void noteHeightOfAllRowsChanged(QTableView& view)
{
    view.resizeRowsToContents();
}

void resizeRowHeights(QTableView& view)
{
    AnimationContext::runWithNoAnimation([&] { noteHeightOfAllRowsChanged(view); });
}

void expandFirstColumnWidth(QTableView& view)
{
    if (columnCount(view) > 0)
        view.setColumnWidth(0, view.viewport()->width());
}

void setNumberOfColumns(QTableWidget& table, int count)
{
    table.setColumnCount(std::max(count, 0));
}

void selectOnlyRows(QAbstractItemView& view, const platform::IndexSet& rows)
{
    selectRows(view, rows, QItemSelectionModel::ClearAndSelect);
}

void selectOnlyRow(QAbstractItemView& view, int row)
{
    // A negative row passes an empty set, which deselects everything, while selectAlsoRow leaves
    // the selection as it is.
    selectOnlyRows(view, row >= 0 ? platform::IndexSet(row) : platform::IndexSet());
}

void selectAlsoRows(QAbstractItemView& view, const platform::IndexSet& rows)
{
    selectRows(view, rows, QItemSelectionModel::Select);
}

void selectAlsoRow(QAbstractItemView& view, int row)
{
    if (row >= 0)
        selectAlsoRows(view, platform::IndexSet(row));
}

platform::IndexSet selectedRows(const QAbstractItemView& view)
{
    platform::IndexSet rows;
    if (const QItemSelectionModel* selection = view.selectionModel()) {
        // The selection lists cells, so a row selected across three columns comes up three times
        // and is kept once.
        for (const QModelIndex& index : selection->selectedIndexes())
            rows.insert(index.row());
    }
    return rows;
}

void moveRows(QAbstractItemView& view, const platform::IndexSet& rows, int destination)
{
    QAbstractItemModel* model = view.model();
    if (!model)
        return;
    const QModelIndex parent = view.rootIndex();
    // Moving row 1 to 3 asks the model for place 4, because row 1 still counts before the move;
    // moving row 3 to 1 asks for 1.
    corvane::moveRows(rows, destination, [&](int from, int to) {
        // The model takes the place before the move; the row lands at `to` after it.
        model->moveRow(parent, from, parent, to > from ? to + 1 : to);
    });
}

platform::IndexSet clickedRowIndexes(const QAbstractItemView& view, const QPoint& position)
{
    const QModelIndex clicked = view.indexAt(position);
    if (!clicked.isValid())
        return {};
    const platform::IndexSet selection = selectedRows(view);
    // With rows 2, 3 and 5 selected, a click on 3 gives all three and a click on 4 gives only 4.
    // The selection itself is not changed.
    return selection.contains(clicked.row()) ? selection : platform::IndexSet(clicked.row());
}

void scrollToFirstSelectedRow(QAbstractItemView& view)
{
    if (const auto row = selectedRows(view).first())
        view.scrollTo(indexAt(view, *row, 0));
}

void scrollToLastSelectedRow(QAbstractItemView& view)
{
    if (const auto row = selectedRows(view).last())
        view.scrollTo(indexAt(view, *row, 0));
}

void centreRow(QAbstractItemView& view, int row, bool animated)
{
    scrollRow(view, row, QAbstractItemView::PositionAtCenter, animated);
}

void scrollTopRow(QAbstractItemView& view, int row, bool animated)
{
    scrollRow(view, row, QAbstractItemView::PositionAtTop, animated);
}

QWidget* firstCellView(const QAbstractItemView& view)
{
    return cell(view, 0);
}

QWidget* lastCellView(const QAbstractItemView& view)
{
    // An empty view asks for row -1, which cell() answers with null.
    return cell(view, rowCount(view) - 1);
}

QWidget* cell(const QAbstractItemView& view, int row)
{
    if (row < 0 || row >= rowCount(view) || columnCount(view) == 0)
        return nullptr;
    return view.indexWidget(indexAt(view, row, 0));
}

QTableView* enclosingTableView(const QWidget& cellView)
{
    return enclosingView<QTableView>(cellView);
}

QTreeView* enclosingOutlineView(const QWidget& cellView)
{
    return enclosingView<QTreeView>(cellView);
}

void scrollToInsetTop(QAbstractScrollArea& view)
{
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
}

void expandAllItems(QTreeView& view)
{
    view.expandAll();
}

void asyncExpandAllItems(QTreeView& view)
{
    // The view is also the timer's context object, so the call is dropped if the view is destroyed
    // first and the captured reference is never used after that.
    QTimer::singleShot(0, &view, [&view] { view.expandAll(); });
}

void setExpanded(QTreeView& view, const QModelIndex& item, bool expanded)
{
    view.setExpanded(item, expanded);
}

void toggleExpand(QTreeView& view, const QModelIndex& item)
{
    view.setExpanded(item, !view.isExpanded(item));
}

QListView* collectionViewFlowLayout(QListView& view)
{
    // A valid grid size is what tells the two layouts apart, so at most one of the two accessors
    // gives the view. Both give null outside icon mode.
    const bool flows = view.viewMode() == QListView::IconMode && view.isWrapping() && !view.gridSize().isValid();
    return flows ? &view : nullptr;
}

QListView* collectionViewGridLayout(QListView& view)
{
    const bool onGrid = view.viewMode() == QListView::IconMode && view.gridSize().isValid();
    return onGrid ? &view : nullptr;
}

void registerCells(QListView& view, const CollectionItemBundle& bundle, const QStringList& cellIdentifiers)
{
    CollectionItemRegistry::of(view).registerFrom(bundle, CollectionItemRegistry::Kind::item, cellIdentifiers);
}

void registerHeaders(QListView& view, const CollectionItemBundle& bundle, const QStringList& headerIdentifiers)
{
    CollectionItemRegistry::of(view).registerFrom(bundle, CollectionItemRegistry::Kind::header, headerIdentifiers);
}

void registerFooters(QListView& view, const CollectionItemBundle& bundle, const QStringList& footerIdentifiers)
{
    CollectionItemRegistry::of(view).registerFrom(bundle, CollectionItemRegistry::Kind::footer, footerIdentifiers);
}

void fadeInRows(QAbstractItemView& view, const platform::IndexSet& rows, int milliseconds)
{
    QRect covered;
    for (const auto row : rows) {
        for (int column = 0; column < columnCount(view); ++column)
            covered |= view.visualRect(indexAt(view, static_cast<int>(row), column));
    }
    // Rows scrolled out of sight have rectangles outside the viewport; clipping leaves an empty
    // rectangle when none is visible, and no cover is made.
    covered &= view.viewport()->rect();
    if (covered.isEmpty() || milliseconds <= 0)
        return;
    // As a child of the viewport the cover lies over the cells and shares the coordinates of
    // visualRect.
    auto* cover = new QWidget(view.viewport());
    cover->setObjectName(QStringLiteral("rowFadeCover"));
    // Clicks go through to the rows while the fade runs.
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setAutoFillBackground(true);
    cover->setBackgroundRole(QPalette::Base);
    cover->setGeometry(covered);
    cover->show();
    // The cover may be destroyed along with the viewport before the animation ends. The guarded
    // pointer is null by then, and deleting null does nothing.
    AnimationContext::runAnimationGroup(
        milliseconds, [&] { animator(*cover, true).setAlphaValue(0); },
        [cover = QPointer<QWidget>(cover)] { delete cover.data(); });
}

std::vector<QModelIndex> indexPathsForItems(const QAbstractItemView& view, const QRect& rect)
{
    std::vector<QModelIndex> found;
    for (int row = 0; row < rowCount(view); ++row) {
        for (int column = 0; column < columnCount(view); ++column) {
            const QModelIndex index = indexAt(view, row, column);
            // A cell that is only partly inside the rectangle counts too.
            if (view.visualRect(index).intersects(rect))
                found.push_back(index);
        }
    }
    return found;
}

} // namespace corvane
