#pragma once

#include "Platform/foundation/Point.h"
#include "Platform/foundation/Size.h"

namespace platform {

// The platform's 2-D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
// `translatedBy`, `scaledBy` and `rotatedBy` apply the new step first, then this
// transform; `concatenating(t)` applies this transform first, then t.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(double radians);

    bool isIdentity() const { return *this == identity(); }
    AffineTransform concatenating(const AffineTransform& then) const;
    AffineTransform translatedBy(double x, double y) const;
    AffineTransform scaledBy(double sx, double sy) const;
    AffineTransform rotatedBy(double radians) const;
    // The inverse, or this transform unchanged when it cannot be inverted.
    AffineTransform inverted() const;

    Point apply(Point point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    Size apply(Size size) const { return {a * size.width + c * size.height, b * size.width + d * size.height}; }

    bool operator==(const AffineTransform&) const = default;
};

} // namespace platform
