/*
 * Converts byte colours to and from XYZ, YUV and QColor. Both incoming conversions compute real
 * channels and finish in fromUnit, where they become bytes.
 */
#include "Corvane/graphics/RGB.h"

#include "Corvane/graphics/ColorComponents.h"
#include "Corvane/graphics/XYZ.h"
#include "Corvane/graphics/YUV.h"

#include <cmath>

namespace corvane {

namespace {

// The sRGB transfer curve applied to a linear unit value.
double encoded(double linear)
{
    // Negative values, which XYZ colours outside sRGB can produce, take the linear branch;
    // std::pow would give NaN for them.
    return linear > 0.0031308 ? 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055 : 12.92 * linear;
}

} // namespace

RGB RGB::fromXYZ(const XYZ& xyz)
{
    // Brings white from Y = 100 to 1, the scale the matrix below works on.
    const double x = xyz.x / 100.0;
    const double y = xyz.y / 100.0;
    const double z = xyz.z / 100.0;
    return fromUnit(encoded(3.2406 * x - 1.5372 * y - 0.4986 * z),
                    encoded(-0.9689 * x + 1.8758 * y + 0.0415 * z),
                    encoded(0.0557 * x - 0.2040 * y + 1.0570 * z));
}

RGB RGB::fromYUV(const YUV& yuv)
{
    return fromUnit(yuv.y + 1.13983 * yuv.v, yuv.y - 0.39465 * yuv.u - 0.5806 * yuv.v, yuv.y + 2.03211 * yuv.u);
}

RGB RGB::fromUnit(double unitR, double unitG, double unitB)
{
    return {unitToByte(unitR), unitToByte(unitG), unitToByte(unitB)};
}

RGB RGB::fromBytes(const std::uint8_t* bytes, std::size_t at)
{
    // No length is passed, so the caller must guarantee three readable bytes from `at`.
    return {bytes[at], bytes[at + 1], bytes[at + 2]};
}

XYZ RGB::xyz() const
{
    return XYZ::fromRGB(*this);
}

YUV RGB::yuv() const
{
    return YUV::fromRGB(*this);
}

QColor RGB::color() const
{
    return QColor(r, g, b);
}

} // namespace corvane
