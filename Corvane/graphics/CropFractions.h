#pragma once

namespace corvane {

// The part of the width (`px`) cut from the left and from the right, and of
// the height (`py`) cut from the top and from the bottom.
struct CropFractions {
    double px = 0;
    double py = 0;
};

} // namespace corvane
