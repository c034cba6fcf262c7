/*
 * Converts colours into XYZ from RGB bytes and from LAB, and hands the opposite conversions to the
 * target types.
 */
#include "Corvane/graphics/XYZ.h"

#include "Corvane/graphics/LAB.h"
#include "Corvane/graphics/RGB.h"

#include <cmath>

namespace corvane {

namespace {

// The sRGB transfer curve undone, on the 0 ... 100 scale.
double linearised(std::uint8_t byte)
{
    const double c = byte / 255.0;
    // Byte 10 (0.0392) still takes the linear part, byte 11 (0.0431) the power curve.
    return (c > 0.04045 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92) * 100.0;
}

double labInverse(double f)
{
    const double cube = f * f * f;
    // The cutoff applies to the cube, not to `f`; lightness 0 gives f = 16/116 and so exactly the
    // linear part's 0.
    return cube > 0.008856 ? cube : (f - 16.0 / 116.0) / 7.787;
}

} // namespace

XYZ XYZ::fromRGB(const RGB& rgb)
{
    const double r = linearised(rgb.r);
    const double g = linearised(rgb.g);
    const double b = linearised(rgb.b);
    return {0.4124 * r + 0.3576 * g + 0.1805 * b,
            0.2126 * r + 0.7152 * g + 0.0722 * b,
            0.0193 * r + 0.1192 * g + 0.9505 * b};
}

XYZ XYZ::fromLAB(const LAB& lab)
{
    // L = 100 with a = b = 0 makes all three 1, which yields the reference white.
    const double fy = (lab.l + 16.0) / 116.0;
    const double fx = lab.a / 500.0 + fy;
    const double fz = fy - lab.b / 200.0;
    return {labInverse(fx) * referenceX, labInverse(fy) * referenceY, labInverse(fz) * referenceZ};
}

RGB XYZ::rgb() const
{
    return RGB::fromXYZ(*this);
}

LAB XYZ::lab() const
{
    return LAB::fromXYZ(*this);
}

} // namespace corvane
