/*
 * Steps through a fixed number of evenly spaced times by repeated addition.
 */
#include "Corvane/graphics/MediaTimeSplitIterator.h"

namespace corvane {

MediaTimeSplitIterator::MediaTimeSplitIterator(std::int32_t count_, platform::MediaTime step_, platform::MediaTime firstMinusStep)
    : count(count_), step(step_), current(firstMinusStep)
{
}

std::optional<platform::MediaTime> MediaTimeSplitIterator::next()
{
    if (counter >= count)
        return std::nullopt;
    ++counter;
    // Adding before returning is why the constructor takes a time one step early.
    current = current + step;
    return current;
}

} // namespace corvane
