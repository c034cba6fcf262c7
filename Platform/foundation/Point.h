/*
 * Supplies a two-component value type with arithmetic usable in constant expressions. The compound
 * assignments are written through the binary operators, so both forms give the same result.
 */
#pragma once

namespace platform {

// A point in the plane; y grows upwards as in the drawing system the model uses.
struct Point {
    double x = 0;
    double y = 0;
    static constexpr Point zero() { return {}; }
    // Compares exactly, without a tolerance: points that differ by a rounding error are unequal,
    // and a NaN component makes a point unequal to itself.
    bool operator==(const Point&) const = default;
};

// Component-wise arithmetic; a scalar operand applies to both components.
constexpr Point operator+(Point point) { return point; }
constexpr Point operator-(Point point) { return {-point.x, -point.y}; }
constexpr Point operator+(Point lhs, Point rhs) { return {lhs.x + rhs.x, lhs.y + rhs.y}; }
constexpr Point operator-(Point lhs, Point rhs) { return {lhs.x - rhs.x, lhs.y - rhs.y}; }
// Not a dot product: (2, 3) * (4, 5) is the point (8, 15).
constexpr Point operator*(Point lhs, Point rhs) { return {lhs.x * rhs.x, lhs.y * rhs.y}; }
constexpr Point operator/(Point lhs, Point rhs) { return {lhs.x / rhs.x, lhs.y / rhs.y}; }
constexpr Point operator+(Point point, double scalar) { return {point.x + scalar, point.y + scalar}; }
constexpr Point operator+(double scalar, Point point) { return point + scalar; }
constexpr Point operator-(Point point, double scalar) { return {point.x - scalar, point.y - scalar}; }
// Order matters, so this cannot forward as addition does: 10 - (3, 4) is (7, 6), while (3, 4) - 10
// is (-7, -6).
constexpr Point operator-(double scalar, Point point) { return {scalar - point.x, scalar - point.y}; }
constexpr Point operator*(Point point, double scalar) { return {point.x * scalar, point.y * scalar}; }
constexpr Point operator*(double scalar, Point point) { return point * scalar; }
constexpr Point operator/(Point point, double scalar) { return {point.x / scalar, point.y / scalar}; }
// Divides the scalar by each component: 12 / (3, 4) is (4, 3).
constexpr Point operator/(double scalar, Point point) { return {scalar / point.x, scalar / point.y}; }
constexpr Point& operator+=(Point& lhs, Point rhs) { return lhs = lhs + rhs; }
constexpr Point& operator-=(Point& lhs, Point rhs) { return lhs = lhs - rhs; }
constexpr Point& operator+=(Point& lhs, double scalar) { return lhs = lhs + scalar; }
constexpr Point& operator-=(Point& lhs, double scalar) { return lhs = lhs - scalar; }
constexpr Point& operator*=(Point& lhs, double scalar) { return lhs = lhs * scalar; }
constexpr Point& operator/=(Point& lhs, double scalar) { return lhs = lhs / scalar; }

} // namespace platform
