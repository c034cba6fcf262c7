/*
 * Decides between movie and frame image, and draws the chosen one. Bindings and state
 * notifications lead to refreshContent(), which compares what the bound objects offer now with
 * what is on screen, swaps what differs and asks for a repaint. New movie frames bypass it and
 * only cause a repaint. Both kinds of picture share one rectangle, derived from the frame image's
 * shape and passed through pictureTransition so that it can glide.
 */
#include "Vellora/app/views/preview/VideoPreviewEditorView.h"

#include "Vellora/app/common/QtImage.h"
#include "Vellora/output/FramePlayer.h"
#include "Vellora/output/FramePlayerQueue.h"
#include "Vellora/output/VideoPreviewer.h"

#include "Platform/media/PixelBuffer.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace vellora {

namespace {

// Smaller sizes are enlarged too. A size of 1600 by 900 in an area of 400 by 400 becomes 400 by
// 225, with 87.5 left free above and below.
QRectF fitted(const QSizeF& size, const QRectF& area)
{
    QRectF rect(QPointF(), size.scaled(area.size(), Qt::KeepAspectRatio));
    rect.moveCenter(area.center());
    return rect;
}

} // namespace

VideoPreviewEditorView::VideoPreviewEditorView(QWidget* parent)
    : QWidget(parent), subscriptions([this] { refreshContent(true); })
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Each step of a fade or glide needs a repaint to be seen.
    connect(&pictureTransition, &PictureTransition::stepped, this, qOverload<>(&QWidget::update));
}

VideoPreviewEditorView::~VideoPreviewEditorView()
{
    // The view does not own the movie, whose player may go on after it. Disconnecting a connection
    // that was never made does nothing.
    QObject::disconnect(movieFrames);
}

void VideoPreviewEditorView::setFramePlayer(std::shared_ptr<FramePlayer> framePlayer)
{
    if (framePlayer == privateFramePlayer)
        return;
    privateFramePlayer = std::move(framePlayer);
    rebind();
}

void VideoPreviewEditorView::setVideoPreviewer(std::shared_ptr<VideoPreviewer> videoPreviewer)
{
    if (videoPreviewer == privateVideoPreviewer)
        return;
    privateVideoPreviewer = std::move(videoPreviewer);
    rebind();
}

void VideoPreviewEditorView::rebind()
{
    std::vector<Subscription> table;
    if (privateFramePlayer)
        table.push_back({FramePlayerQueue::didChangeStateNotification(), privateFramePlayer.get()});
    if (privateVideoPreviewer)
        table.push_back({VideoPreviewer::didChangeStateNotification(), privateVideoPreviewer.get()});
    subscriptions.subscribe(table);
    updateGeometry();
    refreshContent(false);
}

QRectF VideoPreviewEditorView::drawingRect() const
{
    return QRectF(rect()).adjusted(contentMargin, contentMargin, -contentMargin, -contentMargin);
}

QRectF VideoPreviewEditorView::contentRect() const
{
    return contentRect(QRectF(rect()), frameQImage.size());
}

QRectF VideoPreviewEditorView::contentRect(const QRectF& bounds, const QSize& imageSize)
{
    const QRectF area = bounds.adjusted(contentMargin, contentMargin, -contentMargin, -contentMargin);
    if (imageSize.isEmpty())
        return area;
    return fitted(QSizeF(imageSize), area);
}

QSize VideoPreviewEditorView::sizeHint() const
{
    return frameQImage.isNull() ? QSize(100, 100) : frameQImage.size();
}

void VideoPreviewEditorView::refreshContent(bool animated)
{
    // Taken before the image is swapped: contentRect() depends on frameQImage, and the glide needs
    // the old place as its start.
    const QRectF shownBefore = pictureTransition.shownRect(contentRect());
    VideoPreviewerAsset* upToDate = privateVideoPreviewer ? privateVideoPreviewer->asset() : nullptr;
    const auto& image = privateFramePlayer ? privateFramePlayer->displayedImage() : std::optional<platform::Image>();
    // Images are compared by identity, not by pixels. Having none before and none now counts as no
    // change.
    if (image.has_value() != frameImage.has_value() || (image && !image->isSameObject(*frameImage))) {
        // Only a frame image replacing the one on screen fades; behind the movie it changes unseen.
        const auto shownPicture = [&] {
            if (frameQImage.isNull())
                return QPixmap();
            // The old picture is kept in device pixels at the size it had on screen: 400 by 225 at
            // a ratio of 2 becomes 800 by 450.
            const QSize pixels = (shownBefore.size() * devicePixelRatioF()).toSize();
            return QPixmap::fromImage(frameQImage.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        };
        // Has to come before the two assignments below, because shownPicture reads frameQImage
        // while it still holds the old image.
        pictureTransition.replace(shownPicture, animated && !movie && !upToDate);
        frameImage = image;
        frameQImage = image ? borrowedQtImage(image->bitmap()) : QImage();
    }

    if (upToDate != movie.data()) {
        // movieFrames holds a single connection, so the old movie's is cut before it is
        // overwritten; otherwise its frames would go on causing repaints.
        QObject::disconnect(movieFrames);
        movie = upToDate;
        if (upToDate)
            movieFrames = connect(&upToDate->avPlayer(), &platform::Player::currentFrameChanged, this, qOverload<>(&QWidget::update));
    }
    // contentRect() now follows the new image's shape, so this call sees the place before and the
    // place after.
    pictureTransition.refit(shownBefore, contentRect(), animated);
    update();
}

void VideoPreviewEditorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF content = pictureTransition.shownRect(contentRect());
    painter.fillRect(content, Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (movie) {
        const auto& item = movie->avPlayer().currentItem();
        const auto frame = item ? item->currentFrame() : nullptr;
        // Until the player has a frame, the black rectangle filled above stays, not the frame
        // image.
        if (!frame)
            return;
        // The QImage below uses the buffer's memory without copying it, so the lock has to last
        // until drawing is done.
        frame->lockBaseAddress(platform::PixelBufferLockFlags::readOnly);
        // Movie frames are opaque: the fourth byte is not read, whatever the decoder left there.
        const QImage picture(frame->baseAddress(), frame->width(), frame->height(), static_cast<qsizetype>(frame->bytesPerRow()),
                             QImage::Format_RGB32);
        // The movie fills the frame's rectangle, cropped rather than letterboxed.
        QRectF source(QPointF(), content.size().scaled(QSizeF(picture.size()), Qt::KeepAspectRatio));
        // For a content of 400 by 300 and a frame of 1920 by 1080, the source is 1440 by 1080.
        // Centring it puts its left edge at 240, so 240 columns are cut on each side.
        source.moveCenter(QRectF(picture.rect()).center());
        painter.drawImage(content, picture, source);
        frame->unlockBaseAddress(platform::PixelBufferLockFlags::readOnly);
        return;
    }
    pictureTransition.draw(painter, content, [&] {
        if (!frameQImage.isNull())
            painter.drawImage(content, frameQImage);
    });
}

void VideoPreviewEditorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A running glide aims at a rectangle of the old view size, so it is ended here.
    pictureTransition.endRefit();
}

void VideoPreviewEditorView::mousePressEvent(QMouseEvent* event)
{
    // An ignored press would go on to the parent widget.
    event->accept();
}

void VideoPreviewEditorView::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    // Asks the previewer and not the movie member, so a movie that has just gone out of date is
    // not started.
    VideoPreviewerAsset* upToDate = privateVideoPreviewer ? privateVideoPreviewer->asset() : nullptr;
    if (!upToDate)
        return;
    if (upToDate->isPaused())
        upToDate->play();
    else
        upToDate->pause();
}

} // namespace vellora
