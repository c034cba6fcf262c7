#pragma once

#include "Platform/media/MediaTime.h"
#include "Platform/media/Player.h"
#include "Platform/media/TimeObserverToken.h"

#include <cstdint>
#include <functional>
#include <optional>

// Helpers on the player: its item's duration, playing and pausing, exact and
// quick seeks, frame steps, and periodic observers set as calls per second.
namespace corvane {

// None without a current item.
std::optional<platform::MediaTime> duration(const platform::Player& player);
// Any rate but 0 counts as playing.
bool isPlaying(const platform::Player& player);
void playPause(platform::Player& player);
// Lands exactly on the time.
void seekAccurately(platform::Player& player, const platform::MediaTime& time);
// May land on the nearest keyframe before the time, which is quicker.
void seekInaccurately(platform::Player& player, const platform::MediaTime& time);
// Nothing happens without a current item.
void step(platform::Player& player, int byCount);
void seekPreviousFrame(platform::Player& player);
void seekNextFrame(platform::Player& player);
// Calls `block` with the current time every 1/25 s of playing.
platform::TimeObserverToken addTimeObserver(platform::Player& player, std::function<void(const platform::MediaTime&)> block);
// Calls `block` `fps` times per second of playing.
platform::TimeObserverToken addTimeObserver(platform::Player& player, std::int32_t fps,
                                            std::function<void(const platform::MediaTime&)> block);

} // namespace corvane
