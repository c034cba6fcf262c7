#pragma once

#include "Platform/media/VideoCodecType.h"

#include <optional>

namespace platform {

// The output settings of a video writer input. Colour is always tagged BT.709.
struct VideoSettings {
    VideoCodecType codec = VideoCodecType::h264;
    int width = 0;
    int height = 0;
    // Guides the encoder's rate control; 30 when absent. Presentation times
    // still come from the appended frames.
    std::optional<double> expectedSourceFrameRate;
    // The frames have no transparent pixels. Only then can HEVC with alpha be
    // applied: it is written as plain HEVC, since this encoder has no alpha layer.
    bool framesAreOpaque = false;
    // Frame threads of the H.264 encoder; 0 for one per core. A writer fed by
    // frames made on the same machine leaves cores to their making.
    int encoderThreads = 0;

    bool operator==(const VideoSettings&) const = default;
};

} // namespace platform
