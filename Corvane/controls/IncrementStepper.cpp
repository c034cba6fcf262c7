/*
 * Steps another control's number from two stacked arrow buttons. Both arrows end in
 * performIncrement, which reads the control's current value afresh on each click, so edits made
 * elsewhere in between are kept.
 */
#include "Corvane/controls/IncrementStepper.h"

#include "Corvane/controls/ControlHelpers.h"
#include "Corvane/controls/NumberRange.h"

#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace corvane {

namespace {

QToolButton* makeArrow(Qt::ArrowType arrow, QWidget& parent)
{
    auto* button = new QToolButton(&parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFixedSize(19, 11);
    return button;
}

} // namespace

IncrementStepper::IncrementStepper(QWidget* parent)
    : QWidget(parent), up(makeArrow(Qt::UpArrow, *this)), down(makeArrow(Qt::DownArrow, *this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(up);
    column->addWidget(down);
    connect(up, &QToolButton::clicked, this, &IncrementStepper::stepUp);
    connect(down, &QToolButton::clicked, this, &IncrementStepper::stepDown);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IncrementStepper::performIncrement(bool upwards)
{
    // The QPointer turns null when the control is destroyed, so the stepper may outlive it.
    if (!control || !control->isEnabled())
        return;
    const double scale = std::pow(10.0, places);
    // Only the old value is rounded, not the sum: with 2 places and a step of 0.1, 1.234 becomes
    // 1.23 and then 1.33.
    double value = std::round(float64Value(*control) * scale) / scale;
    value += upwards ? incrementValue : -incrementValue;
    if (const auto range = NumberRange::of(*control))
        value = range->clamped(value);
    // Written before the action is sent, so that its receiver finds the new value.
    setDoubleBindingValue(*control, value);
    performAction(*control);
}

} // namespace corvane
