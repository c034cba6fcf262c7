/*
 * Lets a transform be changed in place: each void function computes a new transform from the old
 * one and assigns it back, so the order of calls matters.
 */
#include "Corvane/graphics/AffineTransformShortcuts.h"

namespace corvane {

using platform::AffineTransform;

AffineTransform scaleTransform(double scale)
{
    return AffineTransform::scale(scale, scale);
}

platform::Transform3D caTransform3D(const AffineTransform& transform)
{
    return platform::Transform3D::makeAffineTransform(transform);
}

void concate(AffineTransform& transform, const AffineTransform& then)
{
    transform = transform.concatenating(then);
}

void rotate(AffineTransform& transform, double radians)
{
    transform = transform.rotatedBy(radians);
}

void scaleBy(AffineTransform& transform, double scale)
{
    transform = transform.scaledBy(scale, scale);
}

void scaleBy(AffineTransform& transform, double sx, double sy)
{
    transform = transform.scaledBy(sx, sy);
}

void translateBy(AffineTransform& transform, double x, double y)
{
    // The offset is measured before the existing transform applies: on a scale by 2, moving by
    // (10, 0) shifts results by 20.
    transform = transform.translatedBy(x, y);
}

} // namespace corvane
