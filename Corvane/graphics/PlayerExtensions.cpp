/*
 * Small free functions over a platform player that keep no state of their own: what they read or
 * change lives in the player passed in. The two seeks differ only in the tolerances they hand
 * over, and the shorter observer form forwards to the one that takes a rate.
 */
#include "Corvane/graphics/PlayerExtensions.h"

namespace corvane {

using platform::MediaTime;

namespace {

constexpr std::int32_t defaultObservationsPerSecond = 25;

} // namespace

std::optional<MediaTime> duration(const platform::Player& player)
{
    // Tested first because the return below goes through the item.
    if (!player.currentItem())
        return std::nullopt;
    return player.currentItem()->duration();
}

bool isPlaying(const platform::Player& player)
{
    return player.rate() != 0;
}

void playPause(platform::Player& player)
{
    // The same test as isPlaying, so a player running slowly or backwards is paused, not
    // restarted.
    if (player.rate() == 0)
        player.play();
    else
        player.pause();
}

void seekAccurately(platform::Player& player, const MediaTime& time)
{
    player.seek(time, MediaTime::zero(), MediaTime::zero());
}

void seekInaccurately(platform::Player& player, const MediaTime& time)
{
    player.seek(time, MediaTime::positiveInfinity(), MediaTime::positiveInfinity());
}

void step(platform::Player& player, int byCount)
{
    player.stepByCount(byCount);
}

void seekPreviousFrame(platform::Player& player)
{
    player.stepByCount(-1);
}

void seekNextFrame(platform::Player& player)
{
    player.stepByCount(1);
}

platform::TimeObserverToken addTimeObserver(platform::Player& player, std::function<void(const MediaTime&)> block)
{
    return addTimeObserver(player, defaultObservationsPerSecond, std::move(block));
}

platform::TimeObserverToken addTimeObserver(platform::Player& player, std::int32_t fps, std::function<void(const MediaTime&)> block)
{
    // The rate becomes an interval of 1/fps seconds, so fps must be above 0.
    return player.addPeriodicTimeObserver(MediaTime::make(1, fps), std::move(block));
}

} // namespace corvane
