#pragma once

#include "Platform/foundation/ValueLimits.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The image library's process-wide set-up. Every entry point of the imaging
// layer calls `ensureStarted()` first; the first call does the work.
class ImagingRuntime {
public:
    // Whether a picture of that size is not empty and within the pixel limit.
    static bool withinPixelLimit(std::int64_t width, std::int64_t height)
    {
        return width > 0 && height > 0 && width <= ValueLimits::pixelCount.upper && height <= ValueLimits::pixelCount.upper
            && ValueLimits::pixelCount.contains(width * height);
    }

    static void ensureStarted();

    // Why the last reading or rendering on the calling thread that gave none
    // failed: the image library's message ("Premature end of JPEG file", ...)
    // or what our own checks refused. Meaningful right after a failure; each
    // image source, recipe file and rendering call starts afresh.
    static std::string lastFailureReason();

    // Whether frames may be decoded by the image library's loader of that
    // nickname ("jpegload", "pngload_buffer", ...): only the formats the
    // importer accepts, never a general-purpose converter.
    static bool acceptsLoader(std::string_view nickname);
};

} // namespace platform
