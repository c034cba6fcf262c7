/*
 * Steps a frame index through an optional clip and fits a request to a frame count. A step may
 * leave the index equal to the count, so normalise before using it.
 */
#include "Vellora/output/FramePlayerRequest.h"

#include "Corvane/foundation/text/IntExtensions.h"

#include <algorithm>

namespace vellora {

void FramePlayerRequest::seekPreviousFrame(std::int64_t count)
{
    const std::int64_t end = clipEnd.value_or(count);
    // With clip 2 to 5, index 8 goes to 5, and index 2 gives 1, below the start, so it wraps to 5.
    const std::int64_t target = std::min(index - 1, end);
    index = target < clipStart.value_or(0) ? end : target;
}

void FramePlayerRequest::seekNextFrame(std::int64_t count)
{
    const std::int64_t start = clipStart.value_or(0);
    const std::int64_t target = std::max(index + 1, start);
    index = target > clipEnd.value_or(count) ? start : target;
}

FramePlayerRequest FramePlayerRequest::normalized(std::int64_t count) const
{
    FramePlayerRequest result = *this;
    result.index = corvane::positiveRemainder(index, count);
    // Without frames the upper limit is -1, and the outer max still gives 0.
    if (clipStart)
        result.clipStart = std::max<std::int64_t>(std::min(corvane::positiveRemainder(*clipStart, count), count - 1), 0);
    if (clipEnd)
        result.clipEnd = std::max(std::min(corvane::positiveRemainder(*clipEnd, count), count - 1), result.clipStart.value_or(0));
    return result;
}

} // namespace vellora
