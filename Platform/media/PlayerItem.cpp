/*
 * Turns seeks, steps and clock advances into numbered requests to the decoding thread and matches
 * the decoded frames against the latest number. The time may be set at once when a request is
 * made, while the frame follows later through receive(). A request that supersedes another ends
 * the earlier completion with false.
 */
#include "Platform/media/PlayerItem.h"

#include <algorithm>

namespace platform {

PlayerItem::PlayerItem(std::shared_ptr<Asset> asset) : asset_(std::move(asset))
{
    decoder = std::make_unique<MovieDecodingThread>(asset_->url(),
                                                    [this](MovieDecodingThread::DecodedFrame decoded) { receive(std::move(decoded)); });
    // The first frame counts as a seek, so playing starts once it is there.
    beginRequest(true, false, {});
    decoder->requestSeek(lastRequest, {MediaTime::zero()});
}

PlayerItem::~PlayerItem() = default;

MediaTime PlayerItem::frameDuration() const
{
    const auto video = asset_->tracksWithMediaType(MediaType::video);
    const double rate = video.empty() ? 0.0 : video.front().nominalFrameRate;
    // A rate of 25 gives 0.04 s; a missing track or rate falls back to 1/30 s.
    return MediaTime::makeWithSeconds(1.0 / (rate > 0 ? rate : 30.0), 1'000'000);
}

void PlayerItem::seek(const MediaTime& target, const MediaTime& toleranceBefore, const MediaTime& toleranceAfter,
                      std::function<void(bool finished)> completion_)
{
    // The target becomes the current time before its frame is decoded; a tolerant seek corrects it
    // on landing.
    time = std::clamp(target, MediaTime::zero(), duration());
    const bool exact = toleranceBefore == MediaTime::zero() && toleranceAfter == MediaTime::zero();
    const auto replaced = beginRequest(true, !exact, std::move(completion_));
    decoder->requestSeek(lastRequest, {time, toleranceBefore, toleranceAfter});
    // Called last, when the new request is fully in place, because the callback may start another
    // seek.
    if (replaced)
        replaced(false);
}

void PlayerItem::stepByCount(int count)
{
    if (count == 0)
        return;
    const auto replaced = beginRequest(true, true, {});
    decoder->requestStep(lastRequest, count);
    if (replaced)
        replaced(false);
}

void PlayerItem::advanceTo(const MediaTime& target)
{
    time = std::clamp(target, MediaTime::zero(), duration());
    // Neither a seek nor bound to the frame's time: the clock's time stands even though the frame
    // shown usually starts a little earlier.
    const auto replaced = beginRequest(false, false, {});
    decoder->requestSeek(lastRequest, {time});
    if (replaced)
        replaced(false);
}

std::function<void(bool)> PlayerItem::beginRequest(bool isSeek, bool takesFrameTime_, std::function<void(bool)> completion_)
{
    ++lastRequest;
    seeking = isSeek;
    // A step joins the request still waiting, so the time it lands on is a frame's time either way.
    takesFrameTime = takesFrameTime_;
    // Hands the superseded completion to the caller, who must run it.
    return std::exchange(completion, std::move(completion_));
}

void PlayerItem::receive(MovieDecodingThread::DecodedFrame decoded)
{
    status_ = decoded.movieIsReadable ? Status::readyToPlay : Status::failed;
    // Compared before the move below; the same buffer arriving again is no new frame.
    const bool newFrame = decoded.pixels && decoded.pixels != frame;
    if (decoded.pixels) {
        frame = std::move(decoded.pixels);
        frameTime = decoded.time;
    }
    // A frame for an older request is still shown, but leaves the time, the seeking state and the
    // completion alone.
    const bool landed = decoded.request == lastRequest;
    std::function<void(bool)> finished;
    const bool seekLanded = landed && seeking;
    if (landed) {
        if (takesFrameTime && decoded.time.isNumeric())
            time = std::clamp(decoded.time, MediaTime::zero(), duration());
        seeking = false;
        finished = std::exchange(completion, nullptr);
    }
    // Either call may end this item: nothing of it is touched afterwards.
    const std::function<void(bool)> handler = frameArrived;
    if (handler && (newFrame || seekLanded))
        handler(seekLanded);
    if (finished)
        finished(true);
}

} // namespace platform
