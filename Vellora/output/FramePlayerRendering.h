#pragma once

#include "Vellora/model/RenderingSteps.h"
#include "Vellora/model/TimelapseEdition.h"
#include "Vellora/model/TimelapseFrame.h"

#include "Platform/foundation/Size.h"
#include "Platform/imaging/Bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vellora {

// One frame of the frame player, as prepared for a request and, once
// rendered, with its image: the frames and edit settings it was taken from,
// its index, the rendering steps and the size asked for. A value: each
// rendering works on a copy of its own.
struct FramePlayerRendering {
    std::vector<TimelapseFrame> frames;
    std::int64_t index = 0;
    RenderingSteps steps = RenderingSteps::forImageBrowsing();
    platform::Size imageSize = platform::Size::zero();
    TimelapseEdition edition;
    // None before rendering, or when the frame could not be rendered.
    std::shared_ptr<const platform::Bitmap> renderedImage;

    // The frame at `index`; none when the index is outside the frames.
    std::optional<TimelapseFrame> frame() const
    {
        if (index < 0 || index >= static_cast<std::int64_t>(frames.size()))
            return std::nullopt;
        return frames[static_cast<std::size_t>(index)];
    }
};

} // namespace vellora
