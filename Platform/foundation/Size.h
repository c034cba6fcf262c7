/*
 * Gives sizes plain value arithmetic, usable in constant expressions. The compound assignments go
 * through the binary operators, so both forms agree. Nothing here clamps a result or drops a sign,
 * so subtracting a larger size leaves negative components.
 */
#pragma once

namespace platform {

// A width and a height; either may be negative (see Rect).
struct Size {
    double width = 0;
    double height = 0;
    static constexpr Size zero() { return {}; }
    // Exact comparison with no tolerance, so sizes that differ by a rounding error are unequal.
    bool operator==(const Size&) const = default;
};

// Component-wise arithmetic; a scalar operand applies to both components.
constexpr Size operator+(Size size) { return size; }
constexpr Size operator-(Size size) { return {-size.width, -size.height}; }
constexpr Size operator+(Size lhs, Size rhs) { return {lhs.width + rhs.width, lhs.height + rhs.height}; }
constexpr Size operator-(Size lhs, Size rhs) { return {lhs.width - rhs.width, lhs.height - rhs.height}; }
constexpr Size operator+(Size size, double scalar) { return {size.width + scalar, size.height + scalar}; }
constexpr Size operator+(double scalar, Size size) { return size + scalar; }
constexpr Size operator-(Size size, double scalar) { return {size.width - scalar, size.height - scalar}; }
// Written out because the operands cannot be swapped as for addition: 10 - {3, 4} is {7, 6}, while
// {3, 4} - 10 is {-7, -6}.
constexpr Size operator-(double scalar, Size size) { return {scalar - size.width, scalar - size.height}; }
constexpr Size operator*(Size size, double scalar) { return {size.width * scalar, size.height * scalar}; }
constexpr Size operator*(double scalar, Size size) { return size * scalar; }
// A zero scalar is not caught here; the caller has to rule it out.
constexpr Size operator/(Size size, double scalar) { return {size.width / scalar, size.height / scalar}; }
constexpr Size& operator+=(Size& lhs, Size rhs) { return lhs = lhs + rhs; }
constexpr Size& operator-=(Size& lhs, Size rhs) { return lhs = lhs - rhs; }
constexpr Size& operator+=(Size& lhs, double scalar) { return lhs = lhs + scalar; }
constexpr Size& operator-=(Size& lhs, double scalar) { return lhs = lhs - scalar; }
constexpr Size& operator*=(Size& lhs, double scalar) { return lhs = lhs * scalar; }
constexpr Size& operator/=(Size& lhs, double scalar) { return lhs = lhs / scalar; }

} // namespace platform
