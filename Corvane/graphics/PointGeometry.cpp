/*
 * Coordinate-wise and vector arithmetic on points passed by value, so a caller's point is never
 * changed. The tolerance and rounding tests go to the scalar overloads for x and then y, and both
 * must pass.
 */
#include "Corvane/graphics/PointGeometry.h"

#include "Corvane/foundation/text/RealNumber.h"

#include <cmath>

namespace corvane {

using platform::Point;
using platform::Size;

Point squarePoint(double value) { return {value, value}; }
Size size(Point point) { return {point.x, point.y}; }
Point inversed(Point point) { return {point.y, point.x}; }
Point inverted(Point point) { return point; }
Point middle(Point point) { return {point.x / 2, point.y / 2}; }

// With y = 0 the floating-point division gives an infinity, or NaN when x is 0 too.
double xyRatio(Point point) { return point.x / point.y; }
double yxRatio(Point point) { return point.y / point.x; }

double min(Point point)
{
    // Equal coordinates and NaN both fail the comparison, so y is returned.
    return point.x < point.y ? point.x : point.y;
}

double max(Point point)
{
    // A comparison with NaN is false, so without the two extra tests a NaN would fall through to
    // x.
    if (point.x < point.y || std::isnan(point.x) || std::isnan(point.y))
        return point.y;
    return point.x;
}

// std::hypot avoids the overflow that squaring large coordinates could cause.
double length(Point point) { return std::hypot(point.x, point.y); }
double distance(Point point, Point other) { return std::hypot(other.x - point.x, other.y - point.y); }
double dotMult(Point point, Point other) { return point.x * other.x + point.y * other.y; }

bool overlap(Point point, Point other, double tolerance)
{
    return overlap(point.x, other.x, tolerance) && overlap(point.y, other.y, tolerance);
}

bool isSimilarTo(Point point, Point other, int places)
{
    return isSimilarTo(point.x, other.x, places) && isSimilarTo(point.y, other.y, places);
}

Point with(Point point, std::optional<double> x, std::optional<double> y)
{
    return {x.value_or(point.x), y.value_or(point.y)};
}

Point adding(Point point, std::optional<double> x, std::optional<double> y)
{
    return {point.x + x.value_or(0), point.y + y.value_or(0)};
}

Point unitScale(Point point, double scaledLength)
{
    const double current = length(point);
    // A zero vector has no direction, and the division below would turn it into NaN.
    if (current == 0)
        return point;
    // For (3, 4) scaled to 10 the length is 5, giving (30, 40) / 5 = (6, 8).
    return point * scaledLength / current;
}

Point abs(Point point) { return {std::abs(point.x), std::abs(point.y)}; }
Point floor(Point point) { return {std::floor(point.x), std::floor(point.y)}; }
Point ceil(Point point) { return {std::ceil(point.x), std::ceil(point.y)}; }
// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
Point round(Point point) { return {std::round(point.x), std::round(point.y)}; }
Point round(Point point, int places) { return {round(point.x, places), round(point.y, places)}; }

} // namespace corvane
