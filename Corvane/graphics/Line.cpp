/*
 * Derives normalized coefficients from two points, then uses them for signed distances and
 * crossings.
 */
#include "Corvane/graphics/Line.h"

#include <cmath>

namespace corvane {

Line::Line(platform::Point p1, platform::Point p2)
{
    const double dx = p2.x - p1.x;
    const double dy = p1.y - p2.y;
    const double norm = std::sqrt(dx * dx + dy * dy);
    if (norm == 0)
        return;
    // From (0, 0) to (2, 0) this gives a = 0, b = 1, c = 0, so (1, 3) lies at 3; swapping the
    // points flips the sign.
    a = dy / norm;
    b = dx / norm;
    c = (p1.x * p2.y - p1.y * p2.x) / norm;
}

double Line::distance(platform::Point point) const
{
    return a * point.x + b * point.y + c;
}

std::optional<platform::Point> Line::intersects(const Line& other) const
{
    const double determinant = a * other.b - other.a * b;
    if (determinant == 0)
        return std::nullopt;
    return platform::Point{(b * other.c - other.b * c) / determinant, (other.a * c - a * other.c) / determinant};
}

} // namespace corvane
