#pragma once

// Reloading, selecting, moving and scrolling rows of item views in one call,
// and finding the view that holds a cell. Rows are the rows of the view's
// model; a row below 0 means no row.

#include "Corvane/controls/CollectionItemRegistry.h"
#include "Platform/foundation/IndexSet.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QListView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeView>

#include <vector>

namespace corvane {

// Every list and table of ours: the arrow keys move between rows, Tab and
// Shift+Tab leave for the window's other controls.
void leaveByTab(QAbstractItemView& view);

// Redraw the given rows in every column, or every row in the given columns.
void reloadData(QAbstractItemView& view, const platform::IndexSet& rows);
void reloadDataForColumns(QAbstractItemView& view, const platform::IndexSet& columns);
void reloadFirstColumnData(QAbstractItemView& view);
void reloadLastColumnData(QAbstractItemView& view);
void reloadFirstAndLastColumnData(QAbstractItemView& view);
// The rows take the heights of their contents again.
void noteHeightOfAllRowsChanged(QTableView& view);
// The same with no animation (AnimationContext.h): the rows take their new heights at once.
void resizeRowHeights(QTableView& view);
// The first column as wide as the view's viewport.
void expandFirstColumnWidth(QTableView& view);
// Adds plain columns at the end or removes them from the end.
void setNumberOfColumns(QTableWidget& table, int count);

void selectOnlyRows(QAbstractItemView& view, const platform::IndexSet& rows);
void selectOnlyRow(QAbstractItemView& view, int row);
void selectAlsoRows(QAbstractItemView& view, const platform::IndexSet& rows);
void selectAlsoRow(QAbstractItemView& view, int row);
platform::IndexSet selectedRows(const QAbstractItemView& view);
// Moves `rows` of the view's model, one row at a time, so that they stand in
// their order before the row that was at `destination` (moveRows in
// RowMoves.h). The model must support moveRows.
void moveRows(QAbstractItemView& view, const platform::IndexSet& rows, int destination);
// The rows a context action at `position` (viewport coordinates) applies to:
// none off the rows; the whole selection when the clicked row is selected;
// else the clicked row alone.
platform::IndexSet clickedRowIndexes(const QAbstractItemView& view, const QPoint& position);

void scrollToFirstSelectedRow(QAbstractItemView& view);
void scrollToLastSelectedRow(QAbstractItemView& view);
// The row in the middle, or at the top, of the view; animated slides there.
void centreRow(QAbstractItemView& view, int row, bool animated);
void scrollTopRow(QAbstractItemView& view, int row, bool animated);
// The widget shown in column 0 of the first, last or given row; none is made.
QWidget* firstCellView(const QAbstractItemView& view);
QWidget* lastCellView(const QAbstractItemView& view);
QWidget* cell(const QAbstractItemView& view, int row);
// The table or tree that shows a cell widget.
QTableView* enclosingTableView(const QWidget& cellView);
QTreeView* enclosingOutlineView(const QWidget& cellView);
// Scrolls to the very top of the content.
void scrollToInsetTop(QAbstractScrollArea& view);

// Tree views.
void expandAllItems(QTreeView& view);
// Expands everything on a later turn of the event loop.
void asyncExpandAllItems(QTreeView& view);
void setExpanded(QTreeView& view, const QModelIndex& item, bool expanded);
void toggleExpand(QTreeView& view, const QModelIndex& item);

// Collection views: a QListView in icon mode that wraps its items. With a grid
// size its layout is a grid (each item in a cell of that size); without one,
// a flow (items side by side at their own sizes, `spacing` apart). The view
// carries its layout, so the accessors give the view in the matching mode.
QListView* collectionViewFlowLayout(QListView& view);
QListView* collectionViewGridLayout(QListView& view);
// Registers the items, section headers or footers of `identifiers` from the
// bundle's interface code (CollectionItemRegistry.h).
void registerCells(QListView& view, const CollectionItemBundle& bundle, const QStringList& cellIdentifiers);
void registerHeaders(QListView& view, const CollectionItemBundle& bundle, const QStringList& headerIdentifiers);
void registerFooters(QListView& view, const CollectionItemBundle& bundle, const QStringList& footerIdentifiers);

// Fades the given rows in over `milliseconds`: a cover of the view's base
// colour over them clears away. Nothing for rows the view does not show.
void fadeInRows(QAbstractItemView& view, const platform::IndexSet& rows, int milliseconds);

// The items of a list or grid view whose cells meet `rect` (viewport coordinates), in model order.
std::vector<QModelIndex> indexPathsForItems(const QAbstractItemView& view, const QRect& rect);

} // namespace corvane
