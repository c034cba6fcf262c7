#pragma once

#include "Vellora/app/sections/frames/FramesDisplayViewController.h"

#include <QtCore/QPersistentModelIndex>
#include <QtCore/QSizeF>

#include <optional>

namespace vellora {

class FrameGridItemDelegate;
class FramesGridView;

// The frames as a grid of thumbnails, five to a row, with their file names.
// Frames dragged onto an item move before it. While the window is being
// resized the items are a little narrower, so the columns do not jump, and
// the top-left item stays in view when the resize ends.
class FramesGridViewController : public FramesDisplayViewController {
    Q_OBJECT

public:
    static constexpr const char* draggedItemTypePrefix = "Vellora.FramesContentViewController.DraggedItem.";
    // Sets how many columns the grid has: 0.6 gives five.
    static constexpr double collectionZoomFactor = 0.6;

    explicit FramesGridViewController(FramesSection& section);

    FramesGridView* framesCollectionView() const { return grid; }

    // The size of one item for a content `width`: settled, or narrower while
    // the window is resized.
    static QSizeF itemSize(double width, bool liveResizing);
    QSizeF itemSize(bool liveResizing) const;
    // The item's cell in the layout (its size rounded down, plus the spacing).
    QSize cellSize() const;

    void viewDidAppear() override;
    void windowWillStartLiveResize() override;
    void windowDidEndLiveResize() override;

    // Of the items in view, those wholly inside or more than 0.4 visible, the
    // one furthest up and left; none when there is none.
    std::optional<int> topLeftVisibleItem() const;

private:
    void updateItemSize();
    // Asks for the thumbnails of the page below the one in view, so that
    // scrolling on finds them made.
    void prefetchNextPage();
    void scrollToSavedTopLeftItem();

    FramesGridView* grid;
    FrameGridItemDelegate* delegate;
    std::optional<QPersistentModelIndex> saveTopLeftIndexPath;
};

} // namespace vellora
