#pragma once

#include "Platform/media/Asset.h"
#include "Platform/media/MediaTime.h"
#include "Platform/media/MovieReader.h"
#include "Platform/media/PixelBuffer.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

// A movie being played: its asset, the current time and the frame decoded for
// it. A player drives it on the main thread.
class PlayerItem {
public:
    static constexpr const char* didPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

    // A movie that cannot be decoded gives an item with no frames: its time
    // still moves, nothing is shown.
    explicit PlayerItem(std::shared_ptr<Asset> asset);

    const std::shared_ptr<Asset>& asset() const { return asset_; }
    MediaTime duration() const { return asset_->duration(); }
    MediaTime currentTime() const { return time; }
    // The time of one frame step.
    MediaTime frameDuration() const;

    void seek(const MediaTime& target, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter);
    // Moves by whole frames from the frame shown, within the movie.
    void stepByCount(int count);
    // The frame for the current time; none when nothing could be decoded.
    std::shared_ptr<const PixelBuffer> currentFrame() const;

private:
    friend class Player;
    // Playing: the time moves on and the frame follows.
    void advanceTo(const MediaTime& target);

    std::shared_ptr<Asset> asset_;
    std::unique_ptr<MovieReader> reader;
    MediaTime time = MediaTime::zero();
};

} // namespace platform
