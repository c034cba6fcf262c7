#pragma once

namespace corvane {

struct XYZ;

// CIE L*a*b* against the D65 white of XYZ.
struct LAB {
    double l = 0;
    double a = 0;
    double b = 0;

    static LAB fromXYZ(const XYZ& xyz);

    XYZ xyz() const;
    LAB withL(double value) const { return {value, a, b}; }
    LAB withA(double value) const { return {l, value, b}; }
    LAB withB(double value) const { return {l, a, value}; }

    bool operator==(const LAB&) const = default;
};

} // namespace corvane
