#pragma once

#include <QtGui/QColor>

#include <cstdint>

namespace corvane {

struct XYZ;
struct YUV;

// A colour of three bytes, for the sRGB conversions.
struct RGB {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    static RGB black() { return {0, 0, 0}; }

    // sRGB (D65) from tristimulus values on the scale where white has Y = 100.
    static RGB fromXYZ(const XYZ& xyz);
    // Analogue YUV (BT.601).
    static RGB fromYUV(const YUV& yuv);
    // Each unit real times 255, clamped, rounded half away from zero.
    static RGB fromUnit(double unitR, double unitG, double unitB);
    // The bytes at `at`, `at` + 1 and `at` + 2 as r, g, b.
    static RGB fromBytes(const std::uint8_t* bytes, std::size_t at);

    XYZ xyz() const;
    YUV yuv() const;
    // The opaque colour of these bytes.
    QColor color() const;

    bool operator==(const RGB&) const = default;
};

} // namespace corvane
