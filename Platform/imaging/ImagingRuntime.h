#pragma once

#include <cstdint>

namespace platform {

// The image library's process-wide set-up. Every entry point of the imaging
// layer calls `ensureStarted()` first; the first call does the work.
class ImagingRuntime {
public:
    // Images with more pixels than this are refused as unreadable.
    static constexpr std::int64_t maximumPixelCount = 250'000'000;

    static void ensureStarted();
};

} // namespace platform
