#pragma once

namespace corvane {

// Pixels cut from each side: `dx` from the left and the right, `dy` from the
// top and the bottom.
struct CropInsets {
    double dx = 0;
    double dy = 0;
};

} // namespace corvane
