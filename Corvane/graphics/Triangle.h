#pragma once

#include "Platform/foundation/Point.h"

namespace corvane {

// Three vertices in order. With y up, a positive signed area is a
// counter-clockwise turn a -> b -> c.
struct Triangle {
    enum class CollinearityState { point, line, clockwiseTurn, counterClockwiseTurn };

    platform::Point a;
    platform::Point b;
    platform::Point c;

    static constexpr Triangle zero() { return {}; }

    double signedArea() const;
    // b and c both equal a after rounding to `places` decimals.
    bool isPoint(int places) const;
    // The signed area rounds to 0 at `places` decimals.
    bool isLine(int places) const;
    CollinearityState collinearity(int places) const;
    // Each of the six coordinates within `tolerance` of the other's.
    bool overlap(const Triangle& other, double tolerance) const;
    // Each of the six coordinates equal to the other's after rounding to `places` decimals.
    bool isSimilarTo(const Triangle& other, int places) const;

    bool operator==(const Triangle&) const = default;
};

// Vertex-wise arithmetic; a scalar applies to all six coordinates.
constexpr Triangle operator+(const Triangle& t) { return t; }
constexpr Triangle operator-(const Triangle& t) { return {-t.a, -t.b, -t.c}; }
constexpr Triangle operator+(const Triangle& l, const Triangle& r) { return {l.a + r.a, l.b + r.b, l.c + r.c}; }
constexpr Triangle operator-(const Triangle& l, const Triangle& r) { return {l.a - r.a, l.b - r.b, l.c - r.c}; }
constexpr Triangle operator+(const Triangle& t, double s) { return {t.a + s, t.b + s, t.c + s}; }
constexpr Triangle operator+(double s, const Triangle& t) { return t + s; }
constexpr Triangle operator-(const Triangle& t, double s) { return {t.a - s, t.b - s, t.c - s}; }
constexpr Triangle operator-(double s, const Triangle& t) { return {s - t.a, s - t.b, s - t.c}; }
constexpr Triangle operator*(const Triangle& t, double s) { return {t.a * s, t.b * s, t.c * s}; }
constexpr Triangle operator*(double s, const Triangle& t) { return t * s; }
constexpr Triangle operator/(const Triangle& t, double s) { return {t.a / s, t.b / s, t.c / s}; }
constexpr Triangle& operator+=(Triangle& l, const Triangle& r) { return l = l + r; }
constexpr Triangle& operator-=(Triangle& l, const Triangle& r) { return l = l - r; }
constexpr Triangle& operator+=(Triangle& t, double s) { return t = t + s; }
constexpr Triangle& operator-=(Triangle& t, double s) { return t = t - s; }
constexpr Triangle& operator*=(Triangle& t, double s) { return t = t * s; }
constexpr Triangle& operator/=(Triangle& t, double s) { return t = t / s; }

} // namespace corvane
