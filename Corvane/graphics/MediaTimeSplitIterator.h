#pragma once

#include "Platform/media/MediaTime.h"

#include <cstdint>
#include <optional>

namespace corvane {

// The sample times of a span cut into `count` equal parts: the middle of each
// part, in order, then nothing more.
class MediaTimeSplitIterator {
public:
    // `firstMinusStep` is the time one step before the first element.
    MediaTimeSplitIterator(std::int32_t count, platform::MediaTime step, platform::MediaTime firstMinusStep);

    std::optional<platform::MediaTime> next();

private:
    std::int32_t count;
    std::int32_t counter = 0;
    platform::MediaTime step;
    platform::MediaTime current;
};

} // namespace corvane
