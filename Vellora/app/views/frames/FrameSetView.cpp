/*
 * Lays out one picture inside the view and paints it as the top of a stack of cards. The layout is
 * stored and redone only when the view's rectangle or the picture changes; painting just reads it.
 * The card's rectangle is derived from the picture's, so the two move together.
 */
#include "Vellora/app/views/frames/FrameSetView.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>
#include <numbers>

namespace vellora {

namespace {

QSizeF fitted(const QSizeF& content, const QSizeF& area)
{
    if (content.isEmpty())
        return {};
    return content.scaled(area, Qt::KeepAspectRatio);
}

void drawCard(QPainter& painter, const QRectF& card, double radians)
{
    painter.save();
    // Shifts the origin to the card's centre and back, so the card turns about its middle.
    painter.translate(card.center());
    painter.rotate(radians * 180 / std::numbers::pi);
    painter.translate(-card.center());
    painter.fillRect(card, Qt::white);
    painter.restore();
}

// A soft grey shadow all around the card: radius 2, opacity 0.6 of grey at 0.8 alpha.
void drawShadow(QPainter& painter, const QRectF& card)
{
    constexpr int radius = 2;
    // Two faint layers, each with alpha 40, overlap next to the card and make the shadow darker
    // there.
    for (int step = radius; step >= 1; --step) {
        QColor shade(0, 0, 0, static_cast<int>(255 * 0.8 * 0.6 / (radius + 1)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(card.adjusted(-step, -step, step, step), step, step);
    }
}

} // namespace

FrameSetView::FrameSetView(QWidget* parent)
    : QWidget(parent)
{
    // Layouts disregard the size hint, so a large picture cannot force the view to grow.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layoutCards();
}

void FrameSetView::setImage(std::optional<QImage> image)
{
    // Copies of an image that share their data have the same cache key; changing one gives it a
    // new key.
    const bool same = (!image && !shownImage) || (image && shownImage && image->cacheKey() == shownImage->cacheKey());
    if (same)
        return;
    shownImage = std::move(image);
    // The picture's rectangle follows its aspect ratio; the cards stay where they were without one.
    if (shownImage) {
        // Without this, layoutCards() would return early, as the view's rectangle has not changed.
        lastLayoutFrame.reset();
        layoutCards();
    }
    updateGeometry();
    update();
}

QSize FrameSetView::sizeHint() const
{
    if (shownImage)
        return shownImage->size() + QSize(8, 18);
    return QWidget::sizeHint();
}

void FrameSetView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCards();
}

void FrameSetView::layoutCards()
{
    if (lastLayoutFrame == geometry())
        return;
    lastLayoutFrame = geometry();
    const QRectF area = QRectF(rect()).adjusted(8, 18, -8, -18);
    const QSizeF content = shownImage ? QSizeF(shownImage->size()) : QSizeF(size());
    // A picture of 300 by 300 in a view of 416 by 236 has 400 by 200 to fit into, becomes 200 by
    // 200 and starts at 108, 18.
    const QSizeF fit = fitted(content, area.size());
    layoutImageRect = QRectF(area.center() - QPointF(fit.width() / 2, fit.height() / 2), fit);
}

void FrameSetView::paintEvent(QPaintEvent*)
{
    if (layoutImageRect.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card = cardRect();
    // Painted from back to front; the white card then covers the shadow's middle.
    drawCard(painter, card, leftCardAngle);
    drawCard(painter, card, rightCardAngle);
    drawShadow(painter, card);
    painter.fillRect(card, Qt::white);
    painter.fillRect(layoutImageRect, Qt::black);
    if (shownImage)
        painter.drawImage(layoutImageRect, *shownImage);
}

} // namespace vellora
