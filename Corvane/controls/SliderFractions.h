#pragma once

#include <QtWidgets/QAbstractSlider>

namespace corvane {

// Where a slider's value stands in its range, unclamped; both are 0 for an
// empty range. Relative: -1 at the minimum, 0 in the middle, 1 at the maximum.
// Natural: 0 at the minimum, 1 at the maximum.
double relativePercentValue(double minimum, double maximum, double value);
double naturalPercentValue(double minimum, double maximum, double value);
double relativePercentValue(const QAbstractSlider& slider);
double naturalPercentValue(const QAbstractSlider& slider);

} // namespace corvane
