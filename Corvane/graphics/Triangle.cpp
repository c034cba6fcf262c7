/*
 * Classifies three ordered points by the sign and rounded value of their signed area, and compares
 * triangles vertex by vertex.
 */
#include "Corvane/graphics/Triangle.h"

#include "Corvane/graphics/PointGeometry.h"

#include <cmath>

namespace corvane {

double Triangle::signedArea() const
{
    // Half the cross product of the edges from a: (0, 0), (4, 0), (0, 3) gives 6, and swapping b
    // and c gives -6.
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
}

bool Triangle::isPoint(int places) const
{
    return corvane::isSimilarTo(a, b, places) && corvane::isSimilarTo(a, c, places);
}

bool Triangle::isLine(int places) const
{
    return std::round(std::pow(10.0, places) * signedArea()) == 0;
}

Triangle::CollinearityState Triangle::collinearity(int places) const
{
    // Tested before the line, since coinciding points have no area either.
    if (isPoint(places))
        return CollinearityState::point;
    if (isLine(places))
        return CollinearityState::line;
    // A NaN area fails both comparisons and ends as counter-clockwise.
    return signedArea() < 0 ? CollinearityState::clockwiseTurn : CollinearityState::counterClockwiseTurn;
}

bool Triangle::overlap(const Triangle& other, double tolerance) const
{
    return corvane::overlap(a, other.a, tolerance) && corvane::overlap(b, other.b, tolerance)
        && corvane::overlap(c, other.c, tolerance);
}

bool Triangle::isSimilarTo(const Triangle& other, int places) const
{
    return corvane::isSimilarTo(a, other.a, places) && corvane::isSimilarTo(b, other.b, places)
        && corvane::isSimilarTo(c, other.c, places);
}

} // namespace corvane
