#pragma once

namespace corvane {

struct LAB;
struct RGB;

// CIE tristimulus values on the scale where the reference white has Y = 100.
struct XYZ {
    double x = 0;
    double y = 0;
    double z = 0;

    // The D65 white of the 2 degree observer.
    static constexpr double referenceX = 95.047;
    static constexpr double referenceY = 100.0;
    static constexpr double referenceZ = 108.883;

    // sRGB (D65): the bytes linearised, then the sRGB matrix.
    static XYZ fromRGB(const RGB& rgb);
    static XYZ fromLAB(const LAB& lab);

    RGB rgb() const;
    LAB lab() const;

    bool operator==(const XYZ&) const = default;
};

} // namespace corvane
