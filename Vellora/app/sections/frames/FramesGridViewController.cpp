/*
 * Fits a grid of frame items to the width it is given. A change of width reaches updateItemSize,
 * which hands a new cell size to the delegate and the grid; scrolling reaches prefetchNextPage,
 * which asks for thumbnails beyond the view. A live resize saves the top-left item at its start,
 * scrolls back to it after each change of cell size, and does so once more at its end before
 * forgetting it.
 */
#include "Vellora/app/sections/frames/FramesGridViewController.h"

#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/common/ControlNames.h"
#include "Vellora/app/sections/frames/FramesGridView.h"
#include "Vellora/app/sections/frames/FramesItemModel.h"
#include "Vellora/app/sections/frames/FramesSection.h"
#include "Vellora/app/views/frames/FrameGridItemDelegate.h"
#include "Vellora/app/views/frames/FrameThumbnailQueue.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"

#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>

namespace vellora {

FramesGridViewController::FramesGridViewController(FramesSection& section)
    : FramesDisplayViewController(section, QString::fromLatin1(draggedItemTypePrefix), true)
    , grid(new FramesGridView)
    , delegate(new FrameGridItemDelegate(FrameThumbnailQueue::shared(), FramesItemModel::frameURLRole, this))
{
    nameControl(grid, QStringLiteral("frames.grid"), TextLocalizer::localize(QStringLiteral("FramesGridTitle")));
    grid->setItemDelegate(delegate);
    setUpItemView(grid);
    connect(grid, &FramesGridView::contentWidthChanged, this, [this] { updateItemSize(); });
    // With the viewport as context the connection ends when the viewport goes, so the shared queue
    // cannot call into a deleted grid.
    connect(&FrameThumbnailQueue::shared(), &FrameThumbnailQueue::thumbnailChanged, grid->viewport(), [this] { grid->viewport()->update(); });
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { prefetchNextPage(); });
    updateItemSize();
    grid->scrollToTop();
}

QSizeF FramesGridViewController::itemSize(double width, bool liveResizing)
{
    const double zoom = collectionZoomFactor;
    // A zoom of 0.6 gives 3 + 6 * 0.4 = 5.4, rounded down to 5 columns. A zoom of 0 or less gives
    // 9, and 1 or more gives 3.
    const double columns = zoom < 1 ? 3 + 6 * (1 - std::max(zoom, 0.0)) : 3;
    const double count = std::floor(columns);
    const double spacing = FramesGridView::itemSpacing;
    const double available = width - spacing * (count - 1);
    // For a width of 500 and 5 columns, 492 is left after the spacing. A settled item is 492 / 5 -
    // 0.1 = 98.3 wide; during a resize it is 492 / 5.5, about 89.5, which leaves slack at the end
    // of the row.
    const double itemWidth = liveResizing ? available / (count + 0.5) : available / count - 0.1;
    if (itemWidth <= 0)
        return {};
    return {itemWidth, itemWidth * 0.75 + 14};
}

QSizeF FramesGridViewController::itemSize(bool liveResizing) const
{
    return itemSize(grid->contentWidth(), liveResizing);
}

QSize FramesGridViewController::cellSize() const
{
    const QSizeF item = itemSize(section().documentWindowController().isLiveResizingWindow());
    // An empty grid size would switch the list's grid layout off, and prefetchNextPage divides by
    // the cell, so a size of one pixel stands in.
    if (item.isEmpty())
        return {1, 1};
    return {static_cast<int>(item.width()) + FramesGridView::itemSpacing, static_cast<int>(item.height()) + FramesGridView::itemSpacing};
}

void FramesGridViewController::updateItemSize()
{
    const QSize cell = cellSize();
    // Stops a resize that leaves the cell as it was from laying out the grid again.
    if (grid->gridSize() == cell)
        return;
    delegate->setItemSize(cell);
    grid->setGridSize(cell);
    if (section().documentWindowController().isLiveResizingWindow())
        scrollToSavedTopLeftItem();
}

void FramesGridViewController::prefetchNextPage()
{
    const QSize cell = grid->gridSize();
    if (cell.isEmpty())
        return;
    const int columns = std::max(1, grid->contentWidth() / cell.width());
    // The extra row covers one that is cut off: a viewport 600 high with cells of 89 counts 6 + 1
    // = 7 rows. With 5 columns the requests then start 35 items after the first one in view and
    // cover at most 35.
    const int pageRows = grid->viewport()->height() / cell.height() + 1;
    const QModelIndex first = grid->indexAt(QPoint(1, 1));
    const int start = (first.isValid() ? first.row() : 0) + columns * pageRows;
    const int end = std::min(model().rowCount(), start + columns * pageRows);
    // The nearest are asked for last, so they come first; what is in view,
    // asked for as it is drawn, comes before them all.
    for (int row = end - 1; row >= start; --row)
        FrameThumbnailQueue::shared().request(model().index(row, 0).data(FramesItemModel::frameURLRole).toUrl());
}

void FramesGridViewController::viewDidAppear()
{
    // The cells get their size first, because the scroll position of a row depends on it.
    updateItemSize();
    if (const auto first = timelapse().selection().first(); first && *first < model().rowCount())
        grid->scrollTo(model().index(*first, 0), QAbstractItemView::PositionAtTop);
    if (grid->window())
        grid->setFocus(Qt::OtherFocusReason);
}

std::optional<int> FramesGridViewController::topLeftVisibleItem() const
{
    const QRect visible = grid->viewport()->rect();
    const QModelIndex first = grid->indexAt(QPoint(1, 1));
    int row = first.isValid() ? first.row() : 0;
    // Items run left to right, then down: the first good candidate is the top-left one.
    for (; row < model().rowCount(); ++row) {
        const QRect item = grid->visualRect(model().index(row, 0));
        // Later items are never higher up, so once one starts below the viewport the search can
        // end.
        if (item.top() > visible.bottom())
            break;
        const QRect shown = item.intersected(visible);
        const double area = static_cast<double>(item.width()) * item.height();
        // An item of 100 by 90 that is partly hidden needs more than 3600 pixels in view: 36 lines
        // of it are too few, 37 are enough.
        if (area > 0 && (shown == item || shown.width() * static_cast<double>(shown.height()) > 0.4 * area))
            return row;
    }
    return std::nullopt;
}

void FramesGridViewController::windowWillStartLiveResize()
{
    // A persistent index follows its frame if rows are inserted or moved during the resize, and
    // turns invalid if the frame is removed.
    if (const auto row = topLeftVisibleItem())
        saveTopLeftIndexPath = QPersistentModelIndex(model().index(*row, 0));
}

void FramesGridViewController::windowDidEndLiveResize()
{
    // updateItemSize scrolls only during a live resize, so the last scroll is made here, after the
    // settled size has shifted the rows.
    updateItemSize();
    scrollToSavedTopLeftItem();
    saveTopLeftIndexPath.reset();
}

void FramesGridViewController::scrollToSavedTopLeftItem()
{
    if (saveTopLeftIndexPath && saveTopLeftIndexPath->isValid())
        grid->scrollTo(*saveTopLeftIndexPath, QAbstractItemView::PositionAtTop);
}

} // namespace vellora
