/*
 * Tests, combines and clamps spans of time using MediaTime's ordering, each time from the start
 * and the computed end.
 */
#include "Platform/media/MediaTimeRange.h"

#include <algorithm>

namespace platform {

bool MediaTimeRange::containsTime(const MediaTime& time) const
{
    return time >= start && time < end();
}

bool MediaTimeRange::containsTimeRange(const MediaTimeRange& other) const
{
    return other.start >= start && other.end() <= end();
}

MediaTimeRange MediaTimeRange::intersection(const MediaTimeRange& other) const
{
    const MediaTime overlapStart = std::max(start, other.start);
    const MediaTime overlapEnd = std::min(end(), other.end());
    // Ranges that only touch get past this test: 0 to 2 s and 2 to 5 s give an empty range at 2 s,
    // whereas a gap between them gives zero().
    if (overlapEnd < overlapStart)
        return zero();
    return {overlapStart, overlapEnd - overlapStart};
}

MediaTimeRange MediaTimeRange::unionWith(const MediaTimeRange& other) const
{
    const MediaTime unionStart = std::min(start, other.start);
    return {unionStart, std::max(end(), other.end()) - unionStart};
}

MediaTime MediaTimeRange::clamp(const MediaTime& time) const
{
    if (time < start)
        return start;
    if (time > end())
        return end();
    return time;
}

} // namespace platform
