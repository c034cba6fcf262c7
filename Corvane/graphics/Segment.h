#pragma once

#include "Platform/foundation/Point.h"
#include "Platform/foundation/Rect.h"

#include <optional>

namespace corvane {

// The directed segment from start to end.
struct Segment {
    // The distance from a point to the segment's line, and the parameter of
    // the nearest point on that line (not limited to 0...1).
    struct Distance {
        double value = 0;
        double param = 0;
        bool operator==(const Distance&) const = default;
    };

    // A crossing point with its distance ratios along both segments.
    struct Intersection {
        platform::Point point;
        double param1 = 0;
        double param2 = 0;
    };

    platform::Point start;
    platform::Point end;

    static constexpr Segment zero() { return {}; }

    double deltaX() const { return end.x - start.x; }
    double deltaY() const { return end.y - start.y; }
    double length() const;
    platform::Point midpoint() const;
    platform::Rect boundingRect() const;
    platform::Rect bounds() const { return boundingRect(); }
    // The unit normal a quarter turn counter-clockwise from the direction;
    // (0, 0) for a zero-length segment.
    platform::Point normal() const;
    Segment reversed() const { return {end, start}; }
    Segment withStart(platform::Point point) const { return {point, end}; }
    Segment withEnd(platform::Point point) const { return {start, point}; }

    bool isEqualTo(const Segment& other) const;
    bool isEqualToReversed(const Segment& other) const;
    bool overlap(const Segment& other, double tolerance) const;
    bool overlapReversed(const Segment& other, double tolerance) const;
    bool isSimilarTo(const Segment& other, int places) const;
    bool isSimilarToReversed(const Segment& other, int places) const;
    // Start and end equal after rounding to `places` decimals.
    bool isPoint(int places) const;
    // The directions are parallel: the sine of the angle between them is at
    // most `tolerance` (a zero-length segment is parallel to any).
    bool isColinearTo(const Segment& other, double tolerance) const;
    // The point lies on the segment, end points included, to about 1e-6.
    bool contains(platform::Point point) const;

    Distance distance(platform::Point point) const;
    platform::Point point(double t) const;
    // |point - start| / length: a ratio of distances, never negative.
    double parameter(platform::Point point) const;
    // The crossing point, end points included whichever segment comes first;
    // none for segments closer to parallel than 1e-5.
    std::optional<platform::Point> intersects(const Segment& other) const;
    // Where the segment meets the horizontal line at `y` (with 1e-5 slack at
    // the ends); none when it does not reach it, or when a horizontal segment
    // lies along it.
    std::optional<platform::Point> intersectsHorizontal(double y) const;
    std::optional<Intersection> findIntersection(const Segment& other) const;
};

} // namespace corvane
