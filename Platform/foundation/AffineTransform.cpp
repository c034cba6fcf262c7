/*
 * Computes rotations, products and inverses of 2-D transforms as new values, with concatenating()
 * as the one matrix product that the translate, scale and rotate steps go through.
 */
#include "Platform/foundation/AffineTransform.h"

#include <cmath>

namespace platform {

AffineTransform AffineTransform::rotation(double radians)
{
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

AffineTransform AffineTransform::concatenating(const AffineTransform& t) const
{
    return {
        a * t.a + b * t.c,
        a * t.b + b * t.d,
        c * t.a + d * t.c,
        c * t.b + d * t.d,
        tx * t.a + ty * t.c + t.tx,
        tx * t.b + ty * t.d + t.ty,
    };
}

AffineTransform AffineTransform::translatedBy(double x, double y) const
{
    // The new step is the left operand: scale(2, 2).translatedBy(5, 0) gives tx = 5 * 2 = 10.
    return translation(x, y).concatenating(*this);
}

AffineTransform AffineTransform::scaledBy(double sx, double sy) const
{
    return scale(sx, sy).concatenating(*this);
}

AffineTransform AffineTransform::rotatedBy(double radians) const
{
    return rotation(radians).concatenating(*this);
}

AffineTransform AffineTransform::inverted() const
{
    const double determinant = a * d - b * c;
    if (determinant == 0 || !std::isfinite(determinant))
        return *this;
    // For a = d = 2 and tx = 10 the determinant is 4, giving a = 0.5 and tx = -20 / 4 = -5.
    return {
        d / determinant,
        -b / determinant,
        -c / determinant,
        a / determinant,
        (c * ty - d * tx) / determinant,
        (b * tx - a * ty) / determinant,
    };
}

} // namespace platform
