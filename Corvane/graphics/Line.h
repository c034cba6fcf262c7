#pragma once

#include "Platform/foundation/Point.h"

#include <optional>

namespace corvane {

// The points (x, y) with a x + b y + c = 0. Built from two points, (a, b) is
// the unit normal, so `distance` is a signed distance.
struct Line {
    double a = 0;
    double b = 0;
    double c = 0;

    constexpr Line() = default;
    constexpr Line(double a_, double b_, double c_) : a(a_), b(b_), c(c_) {}
    // The line through both points; all coefficients 0 when they coincide.
    Line(platform::Point p1, platform::Point p2);

    Line withA(double value) const { return {value, b, c}; }
    Line withB(double value) const { return {a, value, c}; }
    Line withC(double value) const { return {a, b, value}; }

    // a x + b y + c: signed, not its magnitude.
    double distance(platform::Point point) const;
    // The crossing point; none for parallel lines.
    std::optional<platform::Point> intersects(const Line& other) const;
    void offsetBy(double delta) { c += delta; }

    bool operator==(const Line&) const = default;
};

} // namespace corvane
