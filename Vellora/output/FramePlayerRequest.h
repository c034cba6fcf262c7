#pragma once

#include "Vellora/model/RenderingSteps.h"

#include "Platform/foundation/Size.h"

#include <cstdint>
#include <optional>

namespace vellora {

// What the frame player is asked to show: which frame, with which rendering
// steps, at what size, whether it plays, and an optional clip range (both
// bounds inclusive). Navigation works on a copy: the queue advances its
// current request with it while playing, the player steps with it.
struct FramePlayerRequest {
    RenderingSteps steps = RenderingSteps::all();
    // Only the larger side counts; 0 asks for the full size.
    platform::Size imageSize = platform::Size::zero();
    bool isPlaying = false;
    std::int64_t index = 0;
    std::optional<std::int64_t> clipStart;
    std::optional<std::int64_t> clipEnd;

    bool operator==(const FramePlayerRequest&) const = default;

    bool canPlay() const { return !isPlaying; }
    void play() { isPlaying = true; }
    void pause() { isPlaying = false; }
    void playPause() { isPlaying = !isPlaying; }
    void seekFrame(std::int64_t at) { index = at; }
    void seekFirstFrame() { index = 0; }
    void seekLastFrame(std::int64_t count) { index = count - 1; }
    // One frame back inside the clip, from its start to its end. Without a
    // clip end the end is `count`, one past the last frame, which
    // normalisation folds to 0.
    void seekPreviousFrame(std::int64_t count);
    // One frame on inside the clip, from its end back to its start (0
    // without one); without a clip end it runs up to `count`.
    void seekNextFrame(std::int64_t count);

    // The request fitted to `count` frames: the index wrapped into them (kept
    // as it is without frames), not limited to the clip; each clip bound
    // wrapped and then clamped into the frames, the end not before the start.
    FramePlayerRequest normalized(std::int64_t count) const;
};

} // namespace vellora
