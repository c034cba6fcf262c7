#pragma once

#include "Platform/foundation/AffineTransform.h"

namespace platform {

// A layer's 4x4 transform, row-vector convention like the affine transform
// (m41, m42, m43 hold the translation).
struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static constexpr Transform3D identity() { return {}; }
    // The affine transform acting in the z = 0 plane, z passed through.
    static constexpr Transform3D makeAffineTransform(const AffineTransform& t)
    {
        Transform3D result;
        result.m11 = t.a;
        result.m12 = t.b;
        result.m21 = t.c;
        result.m22 = t.d;
        result.m41 = t.tx;
        result.m42 = t.ty;
        return result;
    }

    bool operator==(const Transform3D&) const = default;
};

} // namespace platform
