/*
 * Wraps the stock slider's mouse handling to announce drag phases through one callback. A left
 * press opens a drag and puts the knob under the mouse, moves report before the slider handles
 * them, and the release reports after it. The dragging flag ties the three handlers together.
 */
#include "Corvane/controls/TrackingSlider.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

namespace corvane {

TrackingSlider::TrackingSlider(Qt::Orientation orientation, QWidget* parent)
    : QSlider(orientation, parent)
{
}

void TrackingSlider::enter(TrackingState phase)
{
    // Stored before the callback runs, so trackingState() already gives the new phase there.
    state = phase;
    if (trackingAction)
        trackingAction(*this);
}

void TrackingSlider::moveKnobUnder(const QPoint& position)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // A press on the knob leaves it in place, so it does not jump to centre on the mouse.
    if (handle.contains(position))
        return;
    const bool horizontal = orientation() == Qt::Horizontal;
    const int handleLength = horizontal ? handle.width() : handle.height();
    const int start = horizontal ? groove.left() : groove.top();
    // The handle's leading edge can travel the groove less one handle: a groove from 0 to 99 and a
    // handle of 10 give 90, and a click at 50 gives 45, the middle of the range.
    const int span = (horizontal ? groove.right() : groove.bottom()) - handleLength + 1 - start;
    const int at = (horizontal ? position.x() : position.y()) - handleLength / 2 - start;
    setSliderPosition(QStyle::sliderValueFromPosition(minimum(), maximum(), at, span, option.upsideDown));
}

void TrackingSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || dragging) {
        QSlider::mousePressEvent(event);
        return;
    }
    dragging = true;
    enter(TrackingState::willStart);
    // A click on the track puts the knob under the mouse, so the press drags it from there.
    moveKnobUnder(event->position().toPoint());
    QSlider::mousePressEvent(event);
}

void TrackingSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging)
        enter(TrackingState::isTracking);
    QSlider::mouseMoveEvent(event);
}

void TrackingSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    if (dragging && event->button() == Qt::LeftButton) {
        dragging = false;
        enter(TrackingState::didStop);
    }
}

} // namespace corvane
