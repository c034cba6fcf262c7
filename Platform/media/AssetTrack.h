#pragma once

#include "Platform/foundation/AffineTransform.h"
#include "Platform/foundation/Size.h"
#include "Platform/media/MediaType.h"

namespace platform {

// One track of a movie as its file describes it.
struct AssetTrack {
    MediaType mediaType = MediaType::video;
    // Frames per second; 0 when the file does not say.
    float nominalFrameRate = 0;
    // The stored picture size, before the preferred transform.
    Size naturalSize;
    // How the picture is turned for display (the file's display matrix).
    AffineTransform preferredTransform;
};

} // namespace platform
