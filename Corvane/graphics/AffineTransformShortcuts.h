#pragma once

#include "Platform/foundation/AffineTransform.h"
#include "Platform/foundation/Transform3D.h"

namespace corvane {

// Mutating shortcuts on affine transforms. rotate, scaleBy and translateBy
// prepend their step: a point is rotated, scaled or moved first, then mapped
// by the transform as it was.

// The same scale on both axes.
platform::AffineTransform scaleTransform(double scale);
// The transform as a layer's 3-D transform.
platform::Transform3D caTransform3D(const platform::AffineTransform& transform);
// Applies `then` after the transform.
void concate(platform::AffineTransform& transform, const platform::AffineTransform& then);
void rotate(platform::AffineTransform& transform, double radians);
void scaleBy(platform::AffineTransform& transform, double scale);
void scaleBy(platform::AffineTransform& transform, double sx, double sy);
void translateBy(platform::AffineTransform& transform, double x, double y);

} // namespace corvane
