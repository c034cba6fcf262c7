/*
 * Paints grid items from whatever the thumbnail queue holds at that moment. An item without a
 * thumbnail requests one while it is being painted, so the items on view drive the loading. Items
 * drawn busy also record their rectangles, and one shared timer repaints them a step later; that
 * repaint records them again if they are still busy. The static geometry functions place the
 * picture and its border for painting.
 */
#include "Vellora/app/views/frames/FrameGridItemDelegate.h"

#include "Vellora/app/views/frames/FrameThumbnailQueue.h"

#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmapCache>
#include <QtGui/QPainterPath>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>

#include <algorithm>
#include <utility>

namespace vellora {

namespace {

// The grid's items stand 2 apart: each draws 1 inside its cell.
QRectF itemRectOf(const QStyleOptionViewItem& option)
{
    return QRectF(option.rect).adjusted(1, 1, -1, -1);
}

// The thumbnail at the size it is drawn, made once per size: drawing a
// scaled pixmap smoothly on every repaint would hold up the main loop.
QPixmap shownPixmap(const QUrl& url, const QPixmap& thumbnail, const QSizeF& size, double pixelRatio)
{
    // The key holds the size in device pixels, so a new item size or a denser screen gets its own
    // copy. The cache is shared by the whole application, hence the prefix, and it may drop
    // entries; a dropped one is simply scaled again.
    const QSize pixels = (size * pixelRatio).toSize();
    const QString key = QStringLiteral("frame-grid:%1x%2:").arg(pixels.width()).arg(pixels.height()) + url.toString();
    QPixmap shown;
    if (!QPixmapCache::find(key, &shown)) {
        shown = thumbnail.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        shown.setDevicePixelRatio(pixelRatio);
        QPixmapCache::insert(key, shown);
    }
    return shown;
}

} // namespace

FrameGridItemDelegate::FrameGridItemDelegate(FrameThumbnailQueue& thumbnails_, int urlRole_, QObject* parent)
    : QStyledItemDelegate(parent)
    , thumbnails(thumbnails_)
    , urlRole(urlRole_)
{
    // The clock alone sets the mark's angle, so late or extra repaints do not change its speed.
    // The timer only decides when to repaint next.
    spinClock.start();
    spinStep.setSingleShot(true);
    spinStep.setInterval(busyMarkStepMilliseconds);
    connect(&spinStep, &QTimer::timeout, this, [this] { redrawBusyItems(); });
}

void FrameGridItemDelegate::drawBusyMark(QPainter& painter, const QStyleOptionViewItem& option, const QRectF& area) const
{
    const double side = std::min({area.width(), area.height(), 18.0});
    const QRectF mark(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    QPen pen(option.palette.color(QPalette::PlaceholderText), 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Clockwise: Qt's angles run counter-clockwise, in sixteenths of a degree.
    const auto turned = static_cast<int>(spinClock.elapsed() % busyMarkTurnMilliseconds * 360 * 16 / busyMarkTurnMilliseconds);
    painter.drawArc(mark, 90 * 16 - turned, 270 * 16);

    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!view)
        return;
    // Item rectangles are in the viewport's coordinates, so the update has to go to the viewport
    // and not to the view.
    busyView = view->viewport();
    // Busy items painted before the timer fires join one region and share its repaint; a running
    // timer is left alone, as restarting it would put the step off.
    busyItems += option.rect;
    if (!spinStep.isActive())
        spinStep.start();
}

void FrameGridItemDelegate::redrawBusyItems() const
{
    // Emptied before the repaint so that it can fill again. Items that have loaded or scrolled out
    // of sight do not come back, and once none is added the timer stays stopped.
    const QRegion items = std::exchange(busyItems, QRegion());
    if (busyView)
        busyView->update(items);
}

// An item of 98 by 87 leaves 98 - 8 = 90 by 87 - 8 - 14 = 65.
QRectF FrameGridItemDelegate::contentRect(const QRectF& itemRect)
{
    return itemRect.adjusted(contentInset, contentInset, -contentInset, -contentInset - nameHeight);
}

QRectF FrameGridItemDelegate::imageRect(const QRectF& itemRect, const QSizeF& pictureSize, bool fillsContent)
{
    const QRectF content = contentRect(itemRect);
    if (pictureSize.isEmpty() || content.isEmpty())
        return {};
    // A picture of 160 by 90 in a content of 90 by 65 is fitted to 90 by 50.625. When filling, it
    // covers the content and the intersection below cuts off what sticks out.
    const QSizeF scaled = pictureSize.scaled(content.size(), fillsContent ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF placed(content.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
    return placed.intersected(content);
}

QRectF FrameGridItemDelegate::borderRect(const QRectF& itemRect, const QSizeF& pictureSize)
{
    const QRectF image = imageRect(itemRect, pictureSize);
    return image.isEmpty() ? QRectF() : image.adjusted(-borderOutset, -borderOutset, borderOutset, borderOutset);
}

void FrameGridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QUrl url = index.data(urlRole).toUrl();
    const QRectF item = itemRectOf(option);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    const std::optional<QPixmap> thumbnail = thumbnails.thumbnail(url);
    if (thumbnail) {
        const QSizeF pictureSize = thumbnail->deviceIndependentSize();
        const QRectF picture = imageRect(item, pictureSize);
        painter->drawPixmap(picture.topLeft(), shownPixmap(url, *thumbnail, picture.size(), painter->device()->devicePixelRatioF()));
        if (selected) {
            // A pen is centred on its path, so the path moves in by half its width, 1.5. The
            // border then covers 4 to 1 outside the picture and leaves a gap of 1.
            const double half = borderWidth / 2;
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), borderWidth));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(borderRect(item, pictureSize).adjusted(half, half, -half, -half), borderCornerRadius, borderCornerRadius);
        }
    } else {
        // A failed frame is not requested again while its failure is remembered. Any other frame
        // is requested at each repaint, which moves it to the front of the queue if it still waits
        // there.
        if (thumbnails.state(url) != FrameThumbnailQueue::State::failed) {
            thumbnails.request(url);
            drawBusyMark(*painter, option, contentRect(item));
        }
        // Without a picture the selection still shows, around the whole content.
        if (selected) {
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), borderWidth));
            painter->drawRoundedRect(contentRect(item), borderCornerRadius, borderCornerRadius);
        }
    }

    const QRectF nameLine(item.left() + contentInset, item.bottom() - nameHeight - 1, item.width() - 2 * contentInset, nameHeight);
    QFont small = option.font;
    // A font sized in pixels reports -1 points; the lower limit gives it 7 as well.
    small.setPointSizeF(std::max(7.0, small.pointSizeF() - 2));
    painter->setFont(small);
    painter->setPen(option.palette.color(selected ? QPalette::BrightText : QPalette::Text));
    // The name is read from column 1 of the same row, whichever column is being painted.
    const QString name = index.siblingAtColumn(1).data(Qt::DisplayRole).toString();
    painter->drawText(nameLine, Qt::AlignCenter, QFontMetrics(small).elidedText(name, Qt::ElideMiddle, static_cast<int>(nameLine.width())));
    painter->restore();
}

QSize FrameGridItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return itemSize;
}

bool FrameGridItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
    const QModelIndex& index)
{
    // The reason is empty unless the thumbnail failed, so other frames get the standard tooltip.
    const QString reason = thumbnails.failureReason(index.data(urlRole).toUrl());
    if (event->type() != QEvent::ToolTip || reason.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QToolTip::showText(event->globalPos(), index.data(Qt::ToolTipRole).toString() + QStringLiteral(": ") + reason, view);
    return true;
}

} // namespace vellora
