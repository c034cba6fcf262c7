#pragma once

#include "Platform/media/MediaTime.h"

namespace platform {

// A span of media time: a start and a duration (which may be negative).
struct MediaTimeRange {
    MediaTime start = MediaTime::zero();
    MediaTime duration = MediaTime::zero();

    static constexpr MediaTimeRange zero() { return {}; }

    MediaTime end() const { return start + duration; }
    bool isValid() const { return start.isValid() && duration.isValid(); }
    // start <= time < end.
    bool containsTime(const MediaTime& time) const;
    bool containsTimeRange(const MediaTimeRange& other) const;
    // The overlap of the two ranges; the zero range when they do not overlap.
    MediaTimeRange intersection(const MediaTimeRange& other) const;
    // The smallest range that covers both.
    MediaTimeRange unionWith(const MediaTimeRange& other) const;
    // The time moved into [start, end].
    MediaTime clamp(const MediaTime& time) const;

    friend bool operator==(const MediaTimeRange& lhs, const MediaTimeRange& rhs)
    {
        return lhs.start == rhs.start && lhs.duration == rhs.duration;
    }
};

} // namespace platform
