/*
 * Converts XYZ to L*a*b* by scaling each component to the reference white and bending it with
 * labForward; the way back is left to XYZ.
 */
#include "Corvane/graphics/LAB.h"

#include "Corvane/graphics/XYZ.h"

#include <cmath>

namespace corvane {

namespace {

double labForward(double value)
{
    // Small values use a straight line instead of the cube root, which is too steep near zero. A
    // value of 0 gives 16/116, which makes l exactly 0.
    return value > 0.008856 ? std::pow(value, 1.0 / 3.0) : 7.787 * value + 16.0 / 116.0;
}

} // namespace

LAB LAB::fromXYZ(const XYZ& xyz)
{
    const double fx = labForward(xyz.x / XYZ::referenceX);
    const double fy = labForward(xyz.y / XYZ::referenceY);
    const double fz = labForward(xyz.z / XYZ::referenceZ);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

XYZ LAB::xyz() const
{
    return XYZ::fromLAB(*this);
}

} // namespace corvane
