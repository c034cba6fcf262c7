#pragma once

#include "Corvane/foundation/defaults/DoubleUDC.h"

namespace corvane {

// A drawing-system real: a double on this platform, stored and read exactly as
// DoubleUDC does.
struct CGFloatUDC : DoubleUDC { };

} // namespace corvane
