#pragma once

#include <QtWidgets/QWidget>

#include <optional>

namespace corvane {

// The bounds a control's number input enforces, read from what formats its
// number: a spin box's minimum and maximum, or a line edit's number validator
// (an infinite bound counts as none).
struct NumberRange {
    std::optional<double> minimum;
    std::optional<double> maximum;

    // The range of `control`, or none when nothing formats its number.
    static std::optional<NumberRange> of(const QWidget& control);
    // `value` limited to the maximum first, then raised to the minimum, so a
    // minimum above the maximum wins.
    double clamped(double value) const;
};

} // namespace corvane
