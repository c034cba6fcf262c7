/*
 * Drives a real player over a short generated movie and checks the helpers for playing, seeking,
 * stepping and timed observation. The fixture writes the movie to a temporary folder and opens it
 * anew for each test. Frames are recognized by the colour at their centre, which repeats after 12
 * frames. Decoding and playback need the Qt event loop to run, so the tests wait through it
 * instead of checking frames at once.
 */
#include "Corvane/graphics/MediaTimeExtensions.h"
#include "Corvane/graphics/PlayerExtensions.h"
#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestMovies.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace corvane;
using platform::MediaTime;
using platform::Player;
using vellora_testing::processEventsUntil;

namespace {

class PlayerExtensionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestMovie movie;
        movie.settings.width = 64;
        movie.settings.height = 48;
        movie.frameCount = 30;
        ASSERT_EQ(writeTestMovie(folder.path() / "colours.mov", movie), "");
        player = std::make_unique<Player>(
            std::make_shared<platform::PlayerItem>(platform::Asset::load(folder.path() / "colours.mov")));
    }

    // The frame index (mod 12) told by the colour of the frame shown.
    int shownFrame() const
    {
        const auto frame = player->currentItem()->currentFrame();
        // Row 24 and column 32 are the centre of the 64 by 48 picture, at 4 bytes a pixel. With no
        // frame yet the result is -1, which matches no index, so waiting simply goes on.
        return frame ? nearestFrameColour(frame->baseAddress() + frame->bytesPerRow() * 24 + 32 * 4) : -1;
    }

    // Plays to the end with an observer at `fps` calls per second, or at the default rate when none is given.
    std::vector<MediaTime> observePlaying(std::optional<std::int32_t> fps)
    {
        std::vector<MediaTime> times;
        const auto record = [&times](const MediaTime& time) { times.push_back(time); };
        const auto token = fps ? addTimeObserver(*player, *fps, record) : addTimeObserver(*player, record);
        player->play();
        QEventLoop loop;
        // Limits the wait to five seconds, so playback that never stops cannot hang the test.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        // Connected after play(), so a rate change signalled inside that call does not end the
        // loop early.
        QObject::connect(player.get(), &Player::rateChanged, &loop, &QEventLoop::quit);
        loop.exec();
        // The observer writes to the local vector by reference, so it has to go before this
        // function returns.
        player->removeTimeObserver(token);
        return times;
    }

    // Declared before the player so that it is destroyed after it, while the movie file is no
    // longer in use.
    vellora_testing::TemporaryFolder folder;
    std::unique_ptr<Player> player;
};

// Every report falls in a later slot of 1/fps seconds than the one before.
void expectOnePerSlot(const std::vector<MediaTime>& times, int fps)
{
    EXPECT_GE(times.size(), static_cast<std::size_t>(fps / 5));
    EXPECT_LE(times.size(), static_cast<std::size_t>(fps));
    // The 1e-9 keeps a time that falls on a slot boundary from being floored into the slot before
    // through rounding error.
    for (std::size_t index = 1; index < times.size(); ++index)
        EXPECT_GT(std::floor(times[index].seconds() * fps + 1e-9), std::floor(times[index - 1].seconds() * fps + 1e-9));
}

} // namespace

TEST_F(PlayerExtensionsTest, AnyRateButZeroIsPlayingAndPlayPauseToggles)
{
    player->setRate(0.5f);
    EXPECT_TRUE(isPlaying(*player));
    playPause(*player);
    EXPECT_EQ(player->rate(), 0);
    // Resuming goes to normal speed; the earlier 0.5 is not remembered.
    playPause(*player);
    EXPECT_EQ(player->rate(), 1);
    EXPECT_NEAR(duration(*player)->seconds(), 1.0, 1e-6);
    player->pause();

    Player empty;
    EXPECT_FALSE(duration(empty).has_value());
    seekNextFrame(empty);
    EXPECT_EQ(empty.currentTime(), MediaTime::zero());
}

// The player's thread decodes: each frame is waited for through the event loop.
TEST_F(PlayerExtensionsTest, SeeksAndSteps)
{
    const auto shows = [this](int frame) { return processEventsUntil([this, frame] { return shownFrame() == frame; }); };
    // At 30 frames a second, 0.35 s is position 10.5, which lies within frame 10.
    seekAccurately(*player, timeWithSeconds(0.35));
    EXPECT_EQ(player->currentTime(), timeWithSeconds(0.35));
    EXPECT_TRUE(shows(10));
    seekNextFrame(*player);
    EXPECT_TRUE(shows(11));
    seekPreviousFrame(*player);
    seekPreviousFrame(*player);
    EXPECT_TRUE(shows(9));
    step(*player, 3);
    EXPECT_TRUE(shows(0));  // frame 12
    seekInaccurately(*player, timeWithSeconds(0.5));
    EXPECT_TRUE(processEventsUntil([this] { return player->currentTime() == MediaTime::zero(); }));
}

TEST_F(PlayerExtensionsTest, TimeObserversReportAtTheirRate)
{
    expectOnePerSlot(observePlaying(10), 10);
    // The first run left the player at the end, so it must be rewound before it can play again.
    seekAccurately(*player, MediaTime::zero());
    expectOnePerSlot(observePlaying(std::nullopt), 25);
}
