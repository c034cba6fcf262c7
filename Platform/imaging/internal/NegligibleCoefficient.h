#pragma once

#include <cmath>

namespace platform {

// Whether a transform's coefficient is this small next to the others
// (`scale`), as those that come from cos(pi / 2) and the like.
inline bool negligibleCoefficient(double value, double scale)
{
    return std::abs(value) <= 1e-12 * scale;
}

} // namespace platform
