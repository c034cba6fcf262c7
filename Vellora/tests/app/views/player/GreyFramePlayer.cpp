/*
 * Builds the five grey frames and their player, and waits for renders on behalf of the tests.
 */
#include "Vellora/tests/app/views/player/GreyFramePlayer.h"

#include "Vellora/tests/app/FrameImages.h"

#include "testing/EventLoop.h"

#include <cmath>

namespace vellora_testing {

namespace {

// Neighbouring frames differ by 0.2, about 51 of 255, so a tolerance of 2 or 3 cannot mix them up.
double level(int index)
{
    return 0.1 + 0.2 * index;
}

} // namespace

GreyFramePlayer::GreyFramePlayer()
{
    frames = greyFrames(files.path(), 0, count - 1, level, {480, 240});
    // Numbering goes on at 4, which keeps the levels rising across both shapes.
    const auto standing = greyFrames(files.path(), count - 1, 1, level, {240, 480});
    frames.insert(frames.end(), standing.begin(), standing.end());
    timelapse->setFrames(frames);
    player = vellora::FramePlayer::make(timelapse);
}

GreyFramePlayer::~GreyFramePlayer()
{
    // A render that ends after the application is gone could not hand its frame over.
    player->pause();
    processEventsUntil([&] { return !player->isProcessing(); });
}

int GreyFramePlayer::grey(int index)
{
    return static_cast<int>(std::lround(level(index) * 255));
}

bool GreyFramePlayer::deliver(int index, const std::function<bool()>& shown)
{
    player->setIndex(index);
    return processEventsUntil([&] {
        // `shown` comes last, so it is only asked once the player has the frame.
        return !player->isProcessing() && player->displayedFrame() == frames[static_cast<std::size_t>(index)] && shown();
    });
}

} // namespace vellora_testing
