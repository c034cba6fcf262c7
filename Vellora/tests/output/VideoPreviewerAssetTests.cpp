/*
 * Plays, seeks and clips a one-second movie through a VideoPreviewerAsset and checks what its two
 * kinds of observer report. The fixture writes the movie to a temporary folder before a test
 * starts, and the asset opens it from there. Changes of rate, clip and volume are checked right
 * after the call, while seeks and playback are awaited by running the event loop until the
 * position meets a condition. Observers get the asset assigned first and then observe on behalf of
 * a view; the death test at the end breaks that order on purpose.
 */
#include "Vellora/output/VideoPreviewerAsset.h"
#include "Vellora/output/VideoPreviewerAssetStateObserver.h"
#include "Vellora/output/VideoPreviewerAssetTimeObserver.h"

#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestMovies.h"

#include <QtCore/QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>
#include <cmath>
#include <vector>

using namespace vellora;
using platform::MediaTime;
using vellora_testing::processEventsUntil;

namespace {

// At 600 units a second the times used here are whole numbers: 0.2 s is 120 units, 0.5 s is 300
// and 1/50 s is 12. That is why tests can compare them with EXPECT_EQ, as in 300 - 120 = 180 units
// for a clip of 0.3 s.
MediaTime seconds(double value)
{
    return MediaTime::makeWithSeconds(value, 600);
}

// Runs the event loop for about `milliseconds`.
void playFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // The timeout lies a second beyond the wanted time, so the timer ends the wait and not the
    // timeout.
    processEventsUntil([&] { return timer.elapsed() >= milliseconds; }, milliseconds + 1000);
}

// A second of movie: 30 frames at 30 frames per second.
class VideoPreviewerAssetTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestMovie movie;
        movie.settings.width = 64;
        movie.settings.height = 48;
        movie.frameCount = 30;
        // A failed write ends SetUp here, and googletest then skips the test body, so no test
        // dereferences a null asset.
        ASSERT_EQ(writeTestMovie(folder.path() / "preview.mov", movie), "");
        asset = std::make_unique<VideoPreviewerAsset>(folder.path() / "preview.mov");
    }

    // Declared before the asset and so destroyed after it: the movie file outlives the player that
    // reads it. The asset sits in a unique_ptr so that a test can destroy it early.
    vellora_testing::TemporaryFolder folder;
    std::unique_ptr<VideoPreviewerAsset> asset;
};

// Stands for the preview controls that own the observers.
class ObservingView : public QObject {
public:
    int timeCalls = 0;
    int stateCalls = 0;
};

} // namespace

TEST_F(VideoPreviewerAssetTest, StartsPausedAtZeroWithTheWholeMovieAsClip)
{
    EXPECT_EQ(asset->videoURL(), folder.path() / "preview.mov");
    EXPECT_NEAR(asset->duration().seconds(), 1.0, 1e-3);
    EXPECT_EQ(asset->clipStart(), MediaTime::zero());
    EXPECT_EQ(asset->clipEnd(), asset->duration());
    EXPECT_EQ(asset->clipDuration(), asset->duration());
    EXPECT_EQ(asset->userRate(), 1.0f);
    EXPECT_TRUE(asset->isPaused());
    EXPECT_FALSE(asset->isPlaying());
    EXPECT_EQ(asset->currentTime(), MediaTime::zero());
    // With none, the player does not stop by itself at the end of the movie, which leaves room for
    // the jump back to the clip start.
    EXPECT_EQ(asset->avPlayer().actionAtItemEnd(), platform::Player::ActionAtItemEnd::none);
    EXPECT_TRUE(asset->canPlayPause() && asset->canSeekFirstFrame() && asset->canSeekPreviousFrame()
                && asset->canSeekNextFrame() && asset->canSeekLastFrame());
}

TEST_F(VideoPreviewerAssetTest, UserRateIsThePlayingRateAndReachesAPlayingPlayerAtOnce)
{
    asset->setUserRate(0.5f);
    // Setting a user rate must not start a paused player; the value waits until playPause() or
    // play() applies it.
    EXPECT_TRUE(asset->isPaused());
    asset->playPause();
    EXPECT_EQ(asset->rate(), 0.5f);
    asset->setUserRate(2);
    EXPECT_EQ(asset->rate(), 2.0f);
    asset->playPause();
    EXPECT_TRUE(asset->isPaused());
    asset->play();
    EXPECT_EQ(asset->rate(), 2.0f);
    asset->pause();
    EXPECT_EQ(asset->rate(), 0.0f);
}

// A bound that would put the start after the end is dropped whole, not clamped, and the position
// stays where it was.
TEST_F(VideoPreviewerAssetTest, ClipBoundsThatWouldCrossAreRefusedAndNoneSeeks)
{
    asset->setClipEnd(seconds(0.5));
    asset->setClipStart(seconds(0.2));
    EXPECT_EQ(asset->clipStart(), seconds(0.2));
    EXPECT_EQ(asset->clipEnd(), seconds(0.5));
    EXPECT_EQ(asset->clipDuration(), seconds(0.3));

    // An end of 0.1 lies before the start of 0.2, and a start of 0.6 lies after the end of 0.5, so
    // both calls leave the clip at 0.2 to 0.5.
    asset->setClipEnd(seconds(0.1));
    asset->setClipStart(seconds(0.6));
    EXPECT_EQ(asset->clipStart(), seconds(0.2));
    EXPECT_EQ(asset->clipEnd(), seconds(0.5));

    // A clip of one instant is allowed.
    asset->setClipStart(seconds(0.5));
    EXPECT_EQ(asset->clipDuration(), MediaTime::zero());
    // The position is still 0 although the clip is now the instant 0.5, which shows that the
    // setters did not seek.
    EXPECT_EQ(asset->currentTime(), MediaTime::zero());
}

TEST_F(VideoPreviewerAssetTest, PlayingLoopsInsideTheClipAndKeepsItsRate)
{
    // The position stays at 0, before the new clip start: playing goes on to
    // the clip end and then jumps to the clip start.
    asset->setClipStart(seconds(0.2));
    asset->setClipEnd(seconds(0.5));
    std::vector<MediaTime> times;
    int jumpsSeen = 0;
    // A sample smaller than the one before it is a jump back. The check for an empty vector comes
    // first because back() needs an element.
    const auto token = asset->avPlayer().addPeriodicTimeObserver(seconds(1.0 / 50), [&](const MediaTime& time) {
        jumpsSeen += !times.empty() && time < times.back();
        times.push_back(time);
    });
    asset->play();
    // However slowly the machine plays, two loops come; the timeout only catches a hang.
    EXPECT_TRUE(processEventsUntil([&] { return jumpsSeen >= 2; }, 60'000));
    // The callback refers to locals of this test while the asset belongs to the fixture, so it has
    // to be removed before the test returns.
    asset->avPlayer().removeTimeObserver(token);

    EXPECT_EQ(asset->rate(), 1.0f);
    ASSERT_FALSE(times.empty());
    EXPECT_LT(times.front(), seconds(0.2));
    int jumps = 0;
    // Samples before the first jump may lie under 0.2, so the lower bound is checked just where
    // the position falls; the upper bound holds for all samples.
    for (std::size_t index = 0; index < times.size(); ++index) {
        EXPECT_LE(times[index], seconds(0.5));
        if (index > 0 && times[index] < times[index - 1]) {
            ++jumps;
            EXPECT_GE(times[index], seconds(0.2));
        }
    }
    EXPECT_GE(jumps, 2);
}

TEST_F(VideoPreviewerAssetTest, TheEndOfTheMovieJumpsBackToTheClipStart)
{
    asset->setClipStart(seconds(0.7));
    // From 0.8 at double rate the movie end is about 0.1 s of wall time away.
    asset->setUserRate(2);
    asset->seekAccurately(seconds(0.8));
    ASSERT_TRUE(processEventsUntil([&] { return asset->currentTime() == seconds(0.8); }));
    asset->play();
    // Playing forward from 0.8 can't give a smaller position, so one below 0.8 means the jump to
    // 0.7 has happened.
    ASSERT_TRUE(processEventsUntil([&] { return asset->currentTime() < seconds(0.8); }, 3000));
    EXPECT_GE(asset->currentTime(), seconds(0.7));
    EXPECT_EQ(asset->rate(), 2.0f);
}

TEST_F(VideoPreviewerAssetTest, FirstAndLastFrameIgnoreTheClipAndStepsMoveOneFrame)
{
    asset->setClipStart(seconds(0.2));
    asset->setClipEnd(seconds(0.5));
    asset->seekLastFrame();
    EXPECT_TRUE(processEventsUntil([&] { return asset->currentTime() == asset->duration(); }));
    asset->seekFirstFrame();
    EXPECT_TRUE(processEventsUntil([&] { return asset->currentTime() == MediaTime::zero(); }));
    // Both steps are requested without running the event loop in between and must still add up to
    // 2/30 s. The tolerance of 1 ms is far below the frame spacing of 33 ms, so a neighbouring
    // frame can't pass.
    asset->seekNextFrame();
    asset->seekNextFrame();
    EXPECT_TRUE(processEventsUntil([&] { return std::abs(asset->currentTime().seconds() - 2.0 / 30) < 1e-3; }));
    asset->seekPreviousFrame();
    EXPECT_TRUE(processEventsUntil([&] { return std::abs(asset->currentTime().seconds() - 1.0 / 30) < 1e-3; }));
}

TEST_F(VideoPreviewerAssetTest, TimeObserverCallsAbout25TimesASecondUntilUnobserved)
{
    ObservingView view;
    VideoPreviewerAssetTimeObserver observer;
    observer.asset = asset.get();
    EXPECT_EQ(observer.observationFPS, 25);
    std::vector<double> callTimes;
    observer.observe<ObservingView>(&view, [&](ObservingView& target) {
        ++target.timeCalls;
        callTimes.push_back(asset->currentTime().seconds());
    });
    asset->play();
    // Movie time, not wall time: a loaded machine plays more slowly.
    ASSERT_TRUE(processEventsUntil([&] { return asset->currentTime() >= seconds(0.4); }, 60'000));
    asset->pause();
    // At most one call for each 1/25 s of movie time played; a main loop held
    // up by a loaded machine may skip some, never add any.
    const double played = asset->currentTime().seconds();
    // The loop below compares neighbours and would check nothing with fewer than two calls.
    ASSERT_GE(callTimes.size(), 2U);
    // For 0.4 s played the limit is 0.4 * 25 + 1.5 = 11.5, so 11 calls pass: one at the start and
    // ten at the steps of 0.04 s.
    EXPECT_LE(view.timeCalls, played * 25 + 1.5);
    // Each call comes in a 1/25 s of movie time of its own.
    for (std::size_t index = 1; index < callTimes.size(); ++index)
        EXPECT_GT(std::floor(callTimes[index] * 25 + 1e-6), std::floor(callTimes[index - 1] * 25 + 1e-6)) << "call " << index;

    observer.unobserve();
    const int calls = view.timeCalls;
    asset->play();
    // The absolute difference also accepts a position that reached the movie end and jumped back,
    // where it would be smaller than before.
    ASSERT_TRUE(processEventsUntil([&] { return std::abs(asset->currentTime().seconds() - played) >= 0.2; }, 60'000));
    EXPECT_EQ(view.timeCalls, calls);
    // Observing again after unobserve is allowed.
    observer.observe<ObservingView>(&view, [](ObservingView& target) { ++target.timeCalls; });
    EXPECT_TRUE(observer.isObserving());
}

TEST_F(VideoPreviewerAssetTest, StateObserverHearsRateVolumeUserRateAndClipChangesOnly)
{
    ObservingView view;
    VideoPreviewerAssetStateObserver observer;
    observer.asset = asset.get();
    observer.observe<ObservingView>(&view, [](ObservingView& target) { ++target.stateCalls; });
    EXPECT_EQ(view.stateCalls, 0);

    asset->setVolume(0.5f);
    EXPECT_EQ(view.stateCalls, 1);
    asset->play();
    EXPECT_EQ(view.stateCalls, 2);
    asset->pause();
    asset->setUserRate(0.5f);
    // Pausing is one call and the new user rate another, although the player is paused and its
    // rate stays 0.
    EXPECT_EQ(view.stateCalls, 4);
    asset->setClipEnd(seconds(0.5));
    EXPECT_EQ(view.stateCalls, 5);
    // A refused bound changes nothing and tells nothing.
    asset->setClipStart(seconds(0.9));
    EXPECT_EQ(view.stateCalls, 5);

    observer.unobserve();
    asset->setVolume(1);
    EXPECT_EQ(view.stateCalls, 5);
}

TEST_F(VideoPreviewerAssetTest, ObserversHoldTheirOwnersAndTheAssetWeakly)
{
    auto view = std::make_unique<ObservingView>();
    VideoPreviewerAssetStateObserver stateObserver;
    VideoPreviewerAssetTimeObserver timeObserver;
    stateObserver.asset = asset.get();
    timeObserver.asset = asset.get();
    stateObserver.observe<ObservingView>(view.get(), [](ObservingView& target) { ++target.stateCalls; });
    timeObserver.observe<ObservingView>(view.get(), [](ObservingView& target) { ++target.timeCalls; });
    // Both observers are still active when their view dies. The volume change, the start and 100
    // ms of playing then give them reasons to call, and none may touch the dead view.
    view.reset();
    asset->setVolume(0.5f);
    asset->play();
    playFor(100);

    // The asset goes first; unobserving afterwards is harmless.
    asset.reset();
    timeObserver.unobserve();
    stateObserver.unobserve();
    EXPECT_FALSE(timeObserver.isObserving());
    EXPECT_FALSE(stateObserver.isObserving());
}

TEST_F(VideoPreviewerAssetTest, AnUnreadableMovieGivesAnEmptyAssetThatStillAnswers)
{
    const auto path = folder.write("broken.mov", "not a movie");
    VideoPreviewerAsset broken(path);
    EXPECT_EQ(broken.duration(), MediaTime::zero());
    EXPECT_EQ(broken.clipEnd(), MediaTime::zero());
    broken.playPause();
    // Clip start and end are both zero here, so there is nothing to loop over; the event loop
    // still has to come back from playing.
    playFor(50);
    broken.seekLastFrame();
    // The first playPause() started playing, so this second one has to end in the paused state.
    broken.playPause();
    EXPECT_TRUE(broken.isPaused());
}

using VideoPreviewerAssetDeathTest = VideoPreviewerAssetTest;

// The suite name ends in DeathTest because googletest runs such suites before the others. Each
// statement runs in a child process, so the observers and the asset of this process are untouched,
// and the expected message is a regular expression, hence the escaped full stop.
TEST_F(VideoPreviewerAssetDeathTest, ObserverMisuseStopsTheProgram)
{
    ObservingView view;
    const auto count = [](ObservingView&) {};
    EXPECT_DEATH(
        {
            VideoPreviewerAssetTimeObserver observer;
            observer.observe<ObservingView>(&view, count);
        },
        "Player has not been set\\.");
    EXPECT_DEATH(
        {
            VideoPreviewerAssetStateObserver observer;
            observer.observe<ObservingView>(&view, count);
        },
        "Asset has not been set\\.");
    EXPECT_DEATH(
        {
            VideoPreviewerAssetTimeObserver observer;
            observer.asset = asset.get();
            observer.observe<ObservingView>(&view, count);
            observer.observe<ObservingView>(&view, count);
        },
        "Observer is already observing\\.");
    EXPECT_DEATH(
        {
            VideoPreviewerAssetStateObserver observer;
            observer.asset = asset.get();
            observer.observe<ObservingView>(&view, count);
            observer.observe<ObservingView>(&view, count);
        },
        "Observer is already observing\\.");
}
