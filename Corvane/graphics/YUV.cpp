/*
 * Weights RGB bytes scaled to 0 ... 1 into luma and two colour differences; greys give u and v of
 * nearly 0.
 */
#include "Corvane/graphics/YUV.h"

#include "Corvane/graphics/RGB.h"

namespace corvane {

YUV YUV::fromRGB(const RGB& rgb)
{
    const double r = rgb.r / 255.0;
    const double g = rgb.g / 255.0;
    const double b = rgb.b / 255.0;
    return {0.299 * r + 0.587 * g + 0.114 * b,
            -0.14713 * r - 0.28886 * g + 0.436 * b,
            0.615 * r - 0.51499 * g - 0.10001 * b};
}

RGB YUV::rgb() const
{
    return RGB::fromYUV(*this);
}

} // namespace corvane
