#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QRegion>
#include <QtWidgets/QStyledItemDelegate>

namespace vellora {

class FrameThumbnailQueue;

// Draws one frame of the frames grid: its thumbnail fitted into the item
// (less 4 on every side and the file name's line below), the file name, a
// busy mark that spins while the thumbnail loads, and, when selected, a border in the
// accent colour 3 wide, 4 outside the picture with corners of radius 4. An
// item always draws the thumbnail of the frame it shows now; a frame without
// an image draws none, and its tooltip says why.
class FrameGridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr double contentInset = 4;
    static constexpr double borderWidth = 3;
    static constexpr double borderOutset = 4;
    static constexpr double borderCornerRadius = 4;
    static constexpr int nameHeight = 14;
    // One turn of the busy mark, and how often it moves.
    static constexpr int busyMarkTurnMilliseconds = 1000;
    static constexpr int busyMarkStepMilliseconds = 33;

    // `urlRole`: the role under which the model gives each frame's file URL.
    FrameGridItemDelegate(FrameThumbnailQueue& thumbnails, int urlRole, QObject* parent = nullptr);

    // The size every item takes (the grid sets it).
    void setItemSize(const QSize& size) { itemSize = size; }

    // Where the picture of `pictureSize` goes in an item drawn in `itemRect`:
    // fitted (or filling) in the item less the name's line, less 4 all round.
    static QRectF contentRect(const QRectF& itemRect);
    static QRectF imageRect(const QRectF& itemRect, const QSizeF& pictureSize, bool fillsContent = false);
    static QRectF borderRect(const QRectF& itemRect, const QSizeF& pictureSize);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The tooltip of a frame whose thumbnail failed says why after the file.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    // Draws the busy mark at its angle of the moment and has the item drawn
    // again a step later: the mark turns for as long as the item is drawn busy.
    void drawBusyMark(QPainter& painter, const QStyleOptionViewItem& option, const QRectF& area) const;
    void redrawBusyItems() const;

    FrameThumbnailQueue& thumbnails;
    int urlRole;
    QSize itemSize{100, 89};
    QElapsedTimer spinClock;
    mutable QTimer spinStep;
    mutable QPointer<QWidget> busyView;
    mutable QRegion busyItems;
};

} // namespace vellora
