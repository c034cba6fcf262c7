/*
 * Works on a range of doubles held as min and max, with both ends belonging to it. Queries compare
 * the bounds directly; the combining methods return new intervals, while formUnion and
 * expandToValueInPlace change the object. Nothing here reorders the bounds except ordered(), so
 * values that may come in either order should enter through it. The static and copying variants
 * delegate to one member each, which keeps their results the same.
 */
#include "Corvane/foundation/text/Interval.h"

#include "Corvane/foundation/text/RealNumber.h"
#include "Corvane/foundation/text/ShortestDecimalText.h"

#include <algorithm>
#include <cmath>

namespace corvane {

Interval Interval::ordered(double value1, double value2)
{
    return value1 > value2 ? Interval{value2, value1} : Interval{value1, value2};
}

// False when either bound is infinite or NaN.
bool Interval::isClosed() const
{
    return std::isfinite(min) && std::isfinite(max);
}

// Compares min with min and max with max, so it is about matching bounds; whether two ranges share
// a point is answered by intersects().
bool Interval::overlap(const Interval& other, double tolerance) const
{
    return corvane::overlap(min, other.min, tolerance) && corvane::overlap(max, other.max, tolerance);
}

bool Interval::isSimilarTo(const Interval& other, int places) const
{
    return corvane::isSimilarTo(min, other.min, places) && corvane::isSimilarTo(max, other.max, places);
}

bool Interval::oneEndPointIsSimilarTo(double value, int places) const
{
    return corvane::isSimilarTo(min, value, places) || corvane::isSimilarTo(max, value, places);
}

bool Interval::contains(double value) const
{
    return min <= value && value <= max;
}

bool Interval::intersects(const Interval& other) const
{
    // Touching ends count: [0, 1] and [1, 2] intersect, and their intersection is [1, 1].
    return std::max(min, other.min) <= std::min(max, other.max);
}

std::optional<Interval> Interval::intersection(const Interval& other) const
{
    const Interval common{std::max(min, other.min), std::min(max, other.max)};
    if (common.min > common.max)
        return std::nullopt;
    return common;
}

std::optional<Interval> Interval::intersection(const Interval& first, const Interval& second)
{
    return first.intersection(second);
}

Interval Interval::unionWith(const Interval& other) const
{
    // The result also covers any gap between the two: [0, 1] and [4, 5] give [0, 5].
    return {std::min(min, other.min), std::max(max, other.max)};
}

Interval Interval::unionOf(const Interval& first, const Interval& second)
{
    return first.unionWith(second);
}

void Interval::formUnion(const Interval& other)
{
    *this = unionWith(other);
}

Interval Interval::expandingToValue(double value) const
{
    Interval copy = *this;
    copy.expandToValueInPlace(value);
    return copy;
}

void Interval::expandToValueInPlace(double value)
{
    // Two independent tests rather than an either-or: an interval that starts as [inf, -inf] must
    // take both bounds from its first value.
    if (value < min)
        min = value;
    if (value > max)
        max = value;
}

double Interval::restrictValue(double value) const
{
    if (value > max)
        return max;
    if (value < min)
        return min;
    return value;
}

double Interval::scaleNormalizedValue(double t) const
{
    // t is not limited to 0...1: in [10, 20], 0.25 gives 12.5 and 1.5 gives 25, outside the
    // interval.
    return min + (max - min) * t;
}

double Interval::randomValue() const
{
    return scaleNormalizedValue(randomUnitValue<double>());
}

std::pair<Interval, Interval> Interval::bissect() const
{
    const double half = middle();
    // The halves share the middle value, so it is contained in both.
    return {{min, half}, {half, max}};
}

std::pair<std::optional<Interval>, std::optional<Interval>> Interval::bissectAtValue(double value) const
{
    // A value outside leaves the interval whole, on the side where it lies relative to the value:
    // [0, 10] at -1 is only a second part, at 11 only a first. A value equal to a bound gives one
    // part of zero length.
    if (value < min)
        return {std::nullopt, *this};
    if (value > max)
        return {*this, std::nullopt};
    return {Interval{min, value}, Interval{value, max}};
}

bool Interval::hasConverged(int places) const
{
    const double factor = std::pow(10.0, places);
    // Compares the bounds cut down to the given decimals, not their distance. With 2 places, 1.231
    // and 1.239 both give 123 and have converged; 1.239 and 1.241 give 123 and 124 and have not,
    // though they are closer.
    return std::floor(min * factor) == std::floor(max * factor);
}

QString Interval::description() const
{
    return u'[' + shortestDecimalText(min) + QStringLiteral(", ") + shortestDecimalText(max) + u']';
}

} // namespace corvane
