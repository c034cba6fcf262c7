#pragma once

#include <QtCore/QString>

#include <optional>
#include <utility>

namespace corvane {

// A closed range of reals, as a bisection search or a slider mapping needs it.
// The bounds are stored as given: nothing forces min <= max (see isValid).
struct Interval {
    double min = 0;
    double max = 0;

    static constexpr Interval zero() { return {0, 0}; }
    static constexpr Interval unit() { return {0, 1}; }
    // The bounds in order, whichever comes first.
    static Interval ordered(double value1, double value2);

    bool isValid() const { return min <= max; }
    // Both bounds finite.
    bool isClosed() const;
    double length() const { return max - min; }
    double middle() const { return min + (max - min) * 0.5; }

    Interval withMin(double value) const { return {value, max}; }
    Interval withMax(double value) const { return {min, value}; }

    // Each bound within `tolerance` of the other's, both ends included.
    bool overlap(const Interval& other, double tolerance) const;
    // Each bound equal to the other's after rounding to `places` decimals.
    bool isSimilarTo(const Interval& other, int places) const;
    // Either bound equal to the value after rounding to `places` decimals.
    bool oneEndPointIsSimilarTo(double value, int places) const;
    // min <= value <= max.
    bool contains(double value) const;
    // Touching intervals intersect.
    bool intersects(const Interval& other) const;
    std::optional<Interval> intersection(const Interval& other) const;
    static std::optional<Interval> intersection(const Interval& first, const Interval& second);
    Interval unionWith(const Interval& other) const;
    static Interval unionOf(const Interval& first, const Interval& second);
    void formUnion(const Interval& other);

    Interval expandingToValue(double value) const;
    void expandToValueInPlace(double value);
    // Tests max first, so an inverted interval gives max for values between.
    double restrictValue(double value) const;
    // min + (max - min) x t; t is not limited to 0...1.
    double scaleNormalizedValue(double t) const;
    // One of a hundred evenly spaced values from min toward max, max never reached.
    double randomValue() const;

    // The halves either side of the middle.
    std::pair<Interval, Interval> bissect() const;
    // The parts either side of the value; a value outside leaves one side empty.
    std::pair<std::optional<Interval>, std::optional<Interval>> bissectAtValue(double value) const;
    // Both bounds share their digits up to `places` decimals (floored, not rounded).
    bool hasConverged(int places) const;

    // "[0.0, 1.0]"
    QString description() const;

    bool operator==(const Interval&) const = default;
};

} // namespace corvane
