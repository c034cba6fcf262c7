/*
 * Maps a real-valued range onto the integer positions of a Qt slider and back. A value set by code
 * is stored first and then placed on the knob, with isSettingValue blocking the way back; a knob
 * move by the user runs the other way, from position to value to doubleValueChanged. Painting adds
 * tick marks under the base slider, and the mouse handlers borrow the keyboard focus for the
 * length of a drag.
 */
#include "Vellora/app/views/adjustments/AdjustmentSlider.h"

#include "Corvane/controls/SliderFractions.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

constexpr int tickLength = 4;

} // namespace

AdjustmentSlider::AdjustmentSlider(QWidget* parent)
    : corvane::TrackingSlider(Qt::Horizontal, parent)
{
    setRange(0, positionCount);
    setSingleStep(positionCount / 100);
    setPageStep(positionCount / 10);
    setMinimumWidth(120);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QSlider::valueChanged, this, &AdjustmentSlider::positionChanged);
}

void AdjustmentSlider::setDoubleRange(double minimum, double maximum)
{
    rangeMinimum = minimum;
    rangeMaximum = maximum;
    // The value stays as it is, but its place in the new range differs, so the knob has to be
    // moved.
    setDoubleValue(currentValue);
}

void AdjustmentSlider::setDoubleValue(double newValue)
{
    currentValue = newValue;
    // setValue() sends valueChanged before it returns. Without this flag positionChanged() would
    // replace the exact value with the nearest step and report a user move.
    isSettingValue = true;
    setValue(positionOf(newValue));
    isSettingValue = false;
}

void AdjustmentSlider::setTickMarkCount(int count)
{
    tickMarks = std::max(count, 0);
    // Leaves room below the slider for the marks and a gap of 2; a count of 0 lifts the minimum
    // height again.
    setMinimumHeight(tickMarks > 0 ? sizeHint().height() + tickLength + 2 : 0);
    update();
}

double AdjustmentSlider::relativePercentValue() const
{
    return corvane::relativePercentValue(rangeMinimum, rangeMaximum, currentValue);
}

double AdjustmentSlider::naturalPercentValue() const
{
    return corvane::naturalPercentValue(rangeMinimum, rangeMaximum, currentValue);
}

int AdjustmentSlider::positionOf(double newValue) const
{
    const double fraction = corvane::naturalPercentValue(rangeMinimum, rangeMaximum, newValue);
    // std::clamp lets a NaN through, and std::lround has no defined result for one.
    if (!std::isfinite(fraction))
        return 0;
    // A value outside the range puts the knob at the nearer end while currentValue keeps it
    // unclamped. In a range of -1 to 1, 0.5 has the fraction 0.75 and so the position 7500.
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * positionCount));
}

double AdjustmentSlider::valueAt(int position) const
{
    // The last step returns the maximum itself, free of the rounding the formula below could add.
    if (position >= positionCount)
        return rangeMaximum;
    return rangeMinimum + (rangeMaximum - rangeMinimum) * position / positionCount;
}

void AdjustmentSlider::positionChanged(int position)
{
    if (isSettingValue)
        return;
    currentValue = valueAt(position);
    Q_EMIT doubleValueChanged(currentValue);
}

void AdjustmentSlider::paintEvent(QPaintEvent* event)
{
    corvane::TrackingSlider::paintEvent(event);
    if (tickMarks == 0)
        return;
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The knob's centre travels from half a handle inside one end of the groove to half a handle
    // inside the other, so the marks are spread over that span to line up with it.
    const double start = groove.left() + handle.width() / 2.0;
    const double span = groove.width() - handle.width();
    QPainter painter(this);
    painter.setPen(QPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText), 1));
    const int bottom = height() - 1;
    for (int tick = 0; tick < tickMarks; ++tick) {
        // A lone mark goes to the middle, which also avoids dividing by zero; 5 marks give 0,
        // 0.25, 0.5, 0.75 and 1.
        const double fraction = tickMarks == 1 ? 0.5 : static_cast<double>(tick) / (tickMarks - 1);
        const double x = std::round(start + fraction * span) + 0.5;
        painter.drawLine(QPointF(x, bottom - tickLength), QPointF(x, bottom));
    }
}

void AdjustmentSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // If the slider already has the keys, a drag must not take them away at its end.
        holdsKeysForDrag = !hasFocus();
        if (holdsKeysForDrag) {
            keysBeforeDrag = QApplication::focusWidget();
            setFocus(Qt::MouseFocusReason);
        }
    }
    corvane::TrackingSlider::mousePressEvent(event);
}

void AdjustmentSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class finishes the drag before the focus moves elsewhere.
    corvane::TrackingSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && holdsKeysForDrag)
        giveKeysBack();
}

void AdjustmentSlider::giveKeysBack()
{
    holdsKeysForDrag = false;
    QWidget* previous = keysBeforeDrag;
    keysBeforeDrag = nullptr;
    // The focus moved on during the drag, so it is left where it is now.
    if (!hasFocus())
        return;
    if (previous && previous->window() == window() && previous->isVisible() && previous->isEnabled())
        previous->setFocus(Qt::OtherFocusReason);
    else
        clearFocus();
}

} // namespace vellora
