/*
 * Edits playback state by copy: each setter or seek changes one copy of the queue's request and
 * hands it back through one update, so two setters in a row cause two updates.
 */
#include "Vellora/output/FramePlayer.h"

#include <utility>

namespace vellora {

std::shared_ptr<FramePlayer> FramePlayer::make(std::shared_ptr<Timelapse> timelapse, FramePlayerQueue::RenderStep renderStep)
{
    // The constructor is private, out of reach of std::make_shared, hence the plain new.
    std::shared_ptr<FramePlayer> player(new FramePlayer(FramePlayerQueue::make(std::move(timelapse), std::move(renderStep))));
    // The queue has to exist before its player, so the link back is made only once a shared_ptr
    // owns the player.
    player->queue->setPlayer(player);
    return player;
}

FramePlayer::FramePlayer(std::shared_ptr<FramePlayerQueue> playerQueue)
    : queue(std::move(playerQueue))
{
}

void FramePlayer::setSteps(RenderingSteps steps)
{
    // Capturing by reference is sound because changeRequest runs the lambda before it returns.
    changeRequest([&](FramePlayerRequest& request) { request.steps = steps; });
}

void FramePlayer::setImageSize(platform::Size imageSize)
{
    changeRequest([&](FramePlayerRequest& request) { request.imageSize = imageSize; });
}

void FramePlayer::setPlaying(bool isPlaying)
{
    changeRequest([&](FramePlayerRequest& request) { request.isPlaying = isPlaying; });
}

void FramePlayer::setIndex(std::int64_t index)
{
    // The index goes in unchecked: seekLastFrame on an empty time-lapse passes 0 - 1 = -1.
    changeRequest([&](FramePlayerRequest& request) { request.index = index; });
}

void FramePlayer::setClipStart(std::optional<std::int64_t> clipStart)
{
    changeRequest([&](FramePlayerRequest& request) { request.clipStart = clipStart; });
}

void FramePlayer::setClipEnd(std::optional<std::int64_t> clipEnd)
{
    changeRequest([&](FramePlayerRequest& request) { request.clipEnd = clipEnd; });
}

void FramePlayer::seekPreviousFrame()
{
    // The frame count is read at the time of the seek, not stored in the player.
    changeRequest([this](FramePlayerRequest& request) { request.seekPreviousFrame(count()); });
}

void FramePlayer::seekNextFrame()
{
    changeRequest([this](FramePlayerRequest& request) { request.seekNextFrame(count()); });
}

} // namespace vellora
