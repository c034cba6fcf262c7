#pragma once

#include <QtCore/QString>

namespace vellora {

// A length of time in whole hours, minutes and seconds, each with its short
// unit in the current locale and the zero units left out ("1h 1m 1s", "4m",
// "10s"; no time at all reads "0s"). Seconds are rounded to the nearest.
QString abbreviatedDuration(double seconds);

} // namespace vellora
