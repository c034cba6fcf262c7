/*
 * Draws a round button and limits its clicks to the circle. The circle is centred in the widget
 * and follows its shorter side, so painting and hit testing agree when a layout makes the widget
 * oblong. The icon, if there is one, and the title are centred in it as one block.
 */
#include "Vellora/app/views/buttons/CircularButton.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace vellora {

namespace {

constexpr int diameter = 132;
constexpr int imageSide = 28;

} // namespace

CircularButton::CircularButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Only Tab gives it the keys: after a click Space still drives the player.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(imageSide, imageSide));
}

QSize CircularButton::sizeHint() const
{
    return {diameter, diameter};
}

// Leaves the corners of the widget dead. At 132 by 132 the radius is 66: a click at (10, 10) lies
// 56 off the centre each way, and 6272 exceeds 4356, so it misses.
bool CircularButton::hitButton(const QPoint& position) const
{
    const QPointF centre = QRectF(rect()).center();
    const double radius = std::min(width(), height()) / 2.0;
    const QPointF offset = QPointF(position) - centre;
    return offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius;
}

void CircularButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the disc's edge; one pixel less keeps a 1-pixel ring inside the widget.
    const double side = std::min(width(), height()) - 1.0;
    QRectF disc(0, 0, side, side);
    disc.moveCenter(QRectF(rect()).center());

    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(isDown() ? 0.95f : 0.8f);
    painter.setBrush(fill);
    QPen ring(palette().color(QPalette::WindowText), hasFocus() ? 2 : 1);
    painter.setPen(ring);
    painter.drawEllipse(disc);

    const QFontMetrics metrics(font());
    const bool hasImage = !icon().isNull();
    // The 6 is the gap between image and title, and it drops out together with the image. A
    // 28-high icon over a 16-high line makes 50, so the block starts 25 above the centre.
    const int contentHeight = (hasImage ? iconSize().height() + 6 : 0) + metrics.height();
    int top = static_cast<int>(disc.center().y()) - contentHeight / 2;
    if (hasImage) {
        const QRect imageRect(static_cast<int>(disc.center().x()) - iconSize().width() / 2, top, iconSize().width(), iconSize().height());
        icon().paint(&painter, imageRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        top += iconSize().height() + 6;
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRectF textRect(disc.left() + 8, top, disc.width() - 16, metrics.height());
    // A title too long for the disc less 8 on each side is cut with an ellipsis instead of
    // crossing the ring.
    painter.drawText(textRect, Qt::AlignCenter, metrics.elidedText(text(), Qt::ElideRight, static_cast<int>(textRect.width())));
}

} // namespace vellora
