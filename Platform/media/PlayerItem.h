#pragma once

#include "Platform/media/Asset.h"
#include "Platform/media/MediaTime.h"
#include "Platform/media/MovieDecodingThread.h"
#include "Platform/media/PixelBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// A movie being played: its asset, the current time and the frame shown for
// it. The item is used on the main thread; the movie is opened and decoded on
// a thread of the item, and each decoded frame comes back through the main
// event loop, so no call here waits for the file or the decoder.
class PlayerItem {
public:
    static constexpr const char* didPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

    enum class Status { unknown, readyToPlay, failed };

    // Returns at once; the first frame follows. A movie that cannot be
    // decoded gives a failed item with no frames: its time still moves,
    // nothing is shown.
    explicit PlayerItem(std::shared_ptr<Asset> asset);
    ~PlayerItem();
    PlayerItem(const PlayerItem&) = delete;
    PlayerItem& operator=(const PlayerItem&) = delete;

    const std::shared_ptr<Asset>& asset() const { return asset_; }
    MediaTime duration() const { return asset_->duration(); }
    MediaTime currentTime() const { return time; }
    // The time of one frame step.
    MediaTime frameDuration() const;
    // Unknown until the movie has been opened.
    Status status() const { return status_; }

    // The time becomes the target at once (within the movie) and the frame
    // follows. A seek with tolerances may land on a keyframe away from the
    // target: the time moves there when its frame arrives. `completion` runs
    // on the main thread: true once the seek has landed (its frame shown, when
    // the movie can be decoded), false when a later seek, step or playing
    // replaced the seek before that.
    void seek(const MediaTime& target, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter,
              std::function<void(bool finished)> completion = {});
    // Moves by whole frames from the frame last asked for, within the movie;
    // the time becomes that frame's time when it arrives. Steps asked for
    // before their frames arrive add up.
    void stepByCount(int count);
    // The frame decoded last; none before the first one or when nothing could be decoded.
    std::shared_ptr<const PixelBuffer> currentFrame() const { return frame; }
    // The presentation time of the frame decoded last (while playing, the
    // current time runs ahead of it within the frame); invalid without one.
    MediaTime currentFrameTime() const { return frameTime; }

private:
    friend class Player;

    // Playing: the time moves on and the frame follows.
    void advanceTo(const MediaTime& target);
    // A seek or step whose frame has not arrived yet.
    bool isSeeking() const { return seeking; }
    // Numbers a new request (`lastRequest`) and gives the completion it
    // replaces, to be told so once the request has been sent: the completion
    // may seek again or end the item.
    std::function<void(bool)> beginRequest(bool isSeek, bool takesFrameTime, std::function<void(bool)> completion);
    void receive(MovieDecodingThread::DecodedFrame decoded);

    std::shared_ptr<Asset> asset_;
    MediaTime time = MediaTime::zero();
    Status status_ = Status::unknown;
    std::shared_ptr<const PixelBuffer> frame;
    MediaTime frameTime = MediaTime::invalid();
    std::uint64_t lastRequest = 0;
    bool seeking = false;
    // The time becomes the time of the frame the last request lands on.
    bool takesFrameTime = false;
    std::function<void(bool)> completion;
    // Set by the player showing the item: called when a frame arrives, with
    // true when it is the frame of the last seek or step.
    std::function<void(bool seekLanded)> frameArrived;
    // Last, so that its thread stops before the rest of the item goes.
    std::unique_ptr<MovieDecodingThread> decoder;
};

} // namespace platform
