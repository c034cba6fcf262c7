/*
 * Measures a value against its range, with the slider overloads passing their integers on as
 * doubles so that the divisions keep their fractions.
 */
#include "Corvane/controls/SliderFractions.h"

namespace corvane {

double relativePercentValue(double minimum, double maximum, double value)
{
    const double range = maximum - minimum;
    if (range == 0)
        return 0;
    // For 0 to 10, 7.5 gives (7.5 - 5) / 5 = 0.5, and 12 gives 1.4.
    return (value - (minimum + range * 0.5)) / (range * 0.5);
}

double naturalPercentValue(double minimum, double maximum, double value)
{
    const double range = maximum - minimum;
    if (range == 0)
        return 0;
    return (value - minimum) / range;
}

double relativePercentValue(const QAbstractSlider& slider)
{
    return relativePercentValue(slider.minimum(), slider.maximum(), slider.value());
}

double naturalPercentValue(const QAbstractSlider& slider)
{
    return naturalPercentValue(slider.minimum(), slider.maximum(), slider.value());
}

} // namespace corvane
