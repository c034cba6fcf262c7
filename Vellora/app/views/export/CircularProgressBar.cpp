/*
 * Turns a value into an angle for drawing and a pointer position back into a value, both along the
 * same 270-degree track. Mouse events pass through updateValue(), which stores the new value
 * through setValue() and then emits the signal. Painting reads the stored numbers each time, so a
 * setter needs only to ask for a repaint. The limits are not enforced when stored; they are
 * applied when the fraction is worked out.
 */
#include "Vellora/app/views/export/CircularProgressBar.h"

#include "Vellora/app/views/common/NamedColors.h"
#include "Vellora/app/views/common/SystemColors.h"

#include "Corvane/graphics/ColorHelpers.h"

#include <QtCore/QEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellora {

namespace {

// With y pointing down, 3π/4 is the lower left. Drawing and updateValue() both measure from here,
// so the knob lands under the pointer's direction only while they share these two constants.
constexpr double trackStart = 3 * std::numbers::pi / 4;
constexpr double trackSweep = 3 * std::numbers::pi / 2;

double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

QPointF pointOnCircle(const QPointF& center, double radius, double angle)
{
    return {center.x() + radius * std::cos(angle), center.y() + radius * std::sin(angle)};
}

// The arc from `start` through growing angles (clockwise on screen) over `sweep`.
QPainterPath arcPath(const QPointF& center, double radius, double start, double sweep)
{
    const QRectF circle(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    // Qt's angles grow anticlockwise on screen.
    path.arcMoveTo(circle, -degrees(start));
    path.arcTo(circle, -degrees(start), -degrees(sweep));
    return path;
}

// Turns the line into an area with round ends, which can serve as a clip for the gradient.
QPainterPath strokedOutline(const QPainterPath& path, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(path);
}

QPen roundPen(const QColor& color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

} // namespace

CircularProgressBar::CircularProgressBar(QWidget* parent) : QWidget(parent) {}

void CircularProgressBar::setValue(double value)
{
    privateValue = value;
    update();
}

void CircularProgressBar::setMinValue(double value)
{
    privateMinValue = value;
    update();
}

void CircularProgressBar::setMaxValue(double value)
{
    privateMaxValue = value;
    update();
}

void CircularProgressBar::setArcWidth(double width)
{
    privateArcWidth = width;
    update();
}

// A reversed range works too: 5 between 10 and 0 gives -5 / -10 = 0.5. With equal limits, a value
// equal to them divides 0 by 0 and counts as 0, while another value gives an infinity that is
// limited to 0 or 1.
double CircularProgressBar::progress() const
{
    const double fraction = (privateValue - privateMinValue) / (privateMaxValue - privateMinValue);
    return std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
}

void CircularProgressBar::updateValue(const QPointF& location, bool rounded)
{
    if (!isEnabled())
        return;
    const QPointF center(width() / 2.0, height() / 2.0);
    const QPointF direction = location - center;
    const double distance = std::hypot(direction.x(), direction.y());
    double fraction = 1;
    // A press on the centre has no direction: it counts as the end of the track.
    if (distance > 0) {
        const double radius = std::min(width(), height()) / 2.0 - privateArcWidth / 2;
        // Moves the pointer onto the track's circle, so its distance from the centre does not
        // affect the value.
        const QPointF onCircle = center + direction * (radius / distance);
        const double angle = std::atan2(onCircle.y() - center.y(), onCircle.x() - center.x());
        // atan2 jumps from π to -π at the left, in the middle of the track's lower left part.
        // Angles past the jump get a full turn added: the top, -π/2, gives -5π/4 + 2π = 3π/4, half
        // of the track. The right half of the bottom opening comes out longer than the track and
        // is limited to the maximum.
        const double fromStart = angle - trackStart;
        double along = 0;
        if (fromStart >= 0)
            along = fromStart;
        else if (fromStart <= -std::numbers::pi / 4)
            along = fromStart + 2 * std::numbers::pi;
        // Else the half of the bottom opening next to the start: the minimum.
        fraction = std::clamp(along / trackSweep, 0.0, 1.0);
    }
    // std::clamp needs its lower bound first, and the minimum may be the larger of the two limits.
    const double low = std::min(privateMinValue, privateMaxValue);
    const double high = std::max(privateMinValue, privateMaxValue);
    setValue(std::clamp(privateMinValue + fraction * (privateMaxValue - privateMinValue), low, high));
    // Pointing straight left is π/4 along the track, a sixth of it: 1.67 in a range of 0 to 10,
    // rounded to 2.
    if (rounded)
        setValue(std::round(privateValue));
    // Emitted after rounding, so a receiver reads the final value.
    Q_EMIT actionTriggered();
}

void CircularProgressBar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    updateValue(event->position(), true);
}

// Mouse tracking is off by default in a widget, so moves arrive only while a button is held.
void CircularProgressBar::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    updateValue(event->position(), true);
}

void CircularProgressBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    updateValue(event->position(), true);
}

void CircularProgressBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void CircularProgressBar::paintEvent(QPaintEvent*)
{
    const QColor startColor = NamedColors::deruvDefaultButtonColor();
    const QColor endColor = NamedColors::deruvPressedButtonColor();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : 0.5);

    const double fraction = (privateValue - privateMinValue) / (privateMaxValue - privateMinValue);
    const double sweep = std::min(std::max(std::isnan(fraction) ? 0.0 : fraction, 0.0), 1.0) * trackSweep;
    const QRectF bounds = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Taken from the size alone, as the pointer's direction is (2 points apart from it).
    const QPointF center(bounds.width() / 2, bounds.height() / 2);
    const double side = std::min(bounds.width(), bounds.height());
    const QRectF square(bounds.center().x() - side / 2, bounds.center().y() - side / 2, side, side);
    const double radius = side / 2 - privateArcWidth / 2;

    const QColor separator = SystemColors::separator(palette());
    const QPainterPath track = arcPath(center, radius, trackStart, trackSweep);
    // The wider stroke below leaves a rim 1 wide on each side of the track.
    painter.strokePath(track, roundPen(separator, privateArcWidth + 2));
    painter.strokePath(track, roundPen(corvane::withAlphaBlending(separator, 0.6), privateArcWidth));

    // At half progress this angle is 3π/4 + 3π/4 = 3π/2, the top of the dial.
    const QPointF end = pointOnCircle(center, radius, trackStart + sweep);
    painter.save();
    QPainterPath filled;
    if (sweep > 0) {
        filled = strokedOutline(arcPath(center, radius, trackStart, sweep), privateArcWidth);
    } else {
        // Nothing done yet: a round dot at the start of the track.
        filled.addEllipse(end, privateArcWidth / 2, privateArcWidth / 2);
    }
    painter.setClipPath(filled);
    // The gradient spans the whole dial rather than the filled part, so a point keeps its colour
    // as the value grows.
    QLinearGradient gradient(square.topLeft(), square.bottomRight());
    gradient.setColorAt(0, startColor);
    gradient.setColorAt(1, endColor);
    painter.fillRect(rect(), gradient);
    // Drops the clip but keeps the opacity, which was set before save(), so the knob of a disabled
    // dial is dimmed as well.
    painter.restore();

    painter.setPen(Qt::NoPen);
    painter.setBrush(SystemColors::label(palette()));
    painter.drawEllipse(end, privateArcWidth / 2, privateArcWidth / 2);
}

} // namespace vellora
