#pragma once

#include "Platform/foundation/Point.h"
#include "Platform/foundation/Size.h"

namespace platform {

struct AffineTransform;

// A rectangle whose size may be negative, which extends it towards
// smaller coordinates (minX/maxX normalise it), the null rectangle (infinite
// origin) is what a failed intersection gives, and the infinite rectangle
// contains everything.
struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point origin_, Size size_) : origin(origin_), size(size_) {}
    constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    static constexpr Rect zero() { return {}; }
    static Rect null();
    static Rect infinite();

    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    double width() const;
    double height() const;

    bool isNull() const;
    bool isEmpty() const;
    bool isInfinite() const;

    Rect standardized() const;
    Rect integral() const;
    Rect insetBy(double dx, double dy) const;
    Rect offsetBy(double dx, double dy) const;
    Rect united(const Rect& other) const;
    Rect intersection(const Rect& other) const;
    bool intersects(const Rect& other) const;
    bool contains(Point point) const;
    bool contains(const Rect& other) const;
    Rect applying(const AffineTransform& transform) const;

    // Same standardized rectangle (or both null).
    bool equalTo(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

constexpr Rect operator+(const Rect& rect) { return rect; }
constexpr Rect operator-(const Rect& rect)
{
    return {-rect.origin.x, -rect.origin.y, -rect.size.width, -rect.size.height};
}
// Scales the origin and the unsigned width and height, so a flipped rectangle
// comes out with a positive size.
inline Rect operator*(const Rect& rect, double scalar)
{
    return {rect.origin.x * scalar, rect.origin.y * scalar, rect.width() * scalar, rect.height() * scalar};
}
inline Rect operator*(double scalar, const Rect& rect) { return rect * scalar; }
// Scales the four stored components as they are.
constexpr Rect& operator*=(Rect& rect, double scalar)
{
    rect = {rect.origin.x * scalar, rect.origin.y * scalar, rect.size.width * scalar, rect.size.height * scalar};
    return rect;
}

} // namespace platform
