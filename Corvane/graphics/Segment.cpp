/*
 * Measures a directed segment and relates it to points and to other segments. Equality and
 * tolerance tests go end point by end point, and their reversed forms swap the other segment's
 * ends and reuse the plain test. The parallel and crossing tests share a 2D cross product, and
 * findIntersection adds the two distance ratios to what intersects finds.
 */
#include "Corvane/graphics/Segment.h"

#include "Corvane/graphics/PointGeometry.h"
#include "Corvane/graphics/RectGeometry.h"
#include "Corvane/graphics/Triangle.h"

#include <algorithm>
#include <cmath>

namespace corvane {

using platform::Point;

namespace {

constexpr double parallelLimit = 0.00001;
constexpr double horizontalSlack = 0.00001;
// Matches the 6-place rounding of the collinearity test.
constexpr double containmentSlack = 0.000001;

double cross(Point u, Point v)
{
    return u.x * v.y - u.y * v.x;
}

} // namespace

double Segment::length() const
{
    return std::sqrt(deltaX() * deltaX() + deltaY() * deltaY());
}

Point Segment::midpoint() const
{
    return start + (end - start) * 0.5;
}

platform::Rect Segment::boundingRect() const
{
    return rectSpanning(start, end);
}

Point Segment::normal() const
{
    const double size = length();
    if (size == 0)
        return Point::zero();
    // Direction (3, 4) has length 5 and gives (-0.8, 0.6).
    return Point{-deltaY(), deltaX()} / size;
}

bool Segment::isEqualTo(const Segment& other) const
{
    return start == other.start && end == other.end;
}

bool Segment::isEqualToReversed(const Segment& other) const
{
    return isEqualTo(other.reversed());
}

bool Segment::overlap(const Segment& other, double tolerance) const
{
    return corvane::overlap(start, other.start, tolerance) && corvane::overlap(end, other.end, tolerance);
}

bool Segment::overlapReversed(const Segment& other, double tolerance) const
{
    return overlap(other.reversed(), tolerance);
}

bool Segment::isSimilarTo(const Segment& other, int places) const
{
    return corvane::isSimilarTo(start, other.start, places) && corvane::isSimilarTo(end, other.end, places);
}

bool Segment::isSimilarToReversed(const Segment& other, int places) const
{
    return isSimilarTo(other.reversed(), places);
}

bool Segment::isPoint(int places) const
{
    return corvane::isSimilarTo(start, end, places);
}

bool Segment::isColinearTo(const Segment& other, double tolerance) const
{
    // |r x s| = |r| |s| sin(angle): unlike comparing slopes, this holds for
    // vertical segments too.
    const Point direction = end - start;
    const Point otherDirection = other.end - other.start;
    // Scaling the tolerance by both lengths avoids a division, so a zero-length segment compares 0
    // with 0 and passes.
    return std::abs(cross(direction, otherDirection)) <= tolerance * length() * other.length();
}

bool Segment::contains(Point point) const
{
    // This tests only the infinite line; the box below limits the match to the stretch between the
    // ends. Its slack matters for horizontal and vertical segments, whose box has no height or
    // width.
    if (!Triangle{start, point, end}.isLine(6))
        return false;
    const platform::Rect box = boundingRect();
    return point.x >= box.minX() - containmentSlack && point.x <= box.maxX() + containmentSlack
        && point.y >= box.minY() - containmentSlack && point.y <= box.maxY() + containmentSlack;
}

Segment::Distance Segment::distance(Point point) const
{
    const double size = length();
    if (size == 0)
        return {};
    // Projects the point onto the direction: for (0, 0) to (10, 0) and point (4, 3), t is 40 / 100
    // = 0.4, the foot is (4, 0) and the distance 3.
    const double t = ((point.x - start.x) * deltaX() + (point.y - start.y) * deltaY()) / (size * size);
    const Point foot = start + (end - start) * t;
    return {corvane::length(point - foot), t};
}

Point Segment::point(double t) const
{
    return start + (end - start) * t;
}

double Segment::parameter(Point point) const
{
    return corvane::length(point - start) / length();
}

std::optional<Point> Segment::intersects(const Segment& other) const
{
    const Point r = end - start;
    const Point s = other.end - other.start;
    const Point d = start - other.start;
    const double denominator = cross(r, s);
    if (std::abs(denominator) <= parallelLimit)
        return std::nullopt;
    // Q / D and P / D are the parameters along this and the other segment;
    // both must lie in 0...1, tested without dividing.
    const double p = cross(r, d);
    const double q = cross(s, d);
    // The denominator may be negative, so the bounds 0 and D are sorted first.
    const double low = std::min(0.0, denominator);
    const double high = std::max(0.0, denominator);
    if (p < low || p > high || q < low || q > high)
        return std::nullopt;
    // For (0, 0) to (10, 0) crossed by (4, -5) to (4, 5), D is 100 and q is 40, giving (4, 0).
    return start + r * (q / denominator);
}

std::optional<Point> Segment::intersectsHorizontal(double y) const
{
    const double low = std::min(start.y, end.y);
    const double high = std::max(start.y, end.y);
    if (low - y > horizontalSlack || y - high > horizontalSlack)
        return std::nullopt;
    // A vertical segment has no finite slope, so it is answered before the division below.
    if (start.x == end.x)
        return Point{start.x, y};
    if (deltaY() == 0)
        return std::nullopt;
    const double slope = deltaY() / deltaX();
    return Point{start.x + (y - start.y) / slope, y};
}

std::optional<Segment::Intersection> Segment::findIntersection(const Segment& other) const
{
    const std::optional<Point> crossing = intersects(other);
    if (!crossing)
        return std::nullopt;
    // The ratios divide by each length, which cannot be zero here: a zero-length segment has a
    // zero cross product and intersects returns none.
    return Intersection{*crossing, parameter(*crossing), other.parameter(*crossing)};
}

} // namespace corvane
