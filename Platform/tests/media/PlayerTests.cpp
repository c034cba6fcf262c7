#include "Platform/foundation/NotificationCenter.h"
#include "Platform/media/Asset.h"
#include "Platform/media/MediaError.h"
#include "Platform/media/Player.h"
#include "Platform/media/PlayerItem.h"
#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestMovies.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

using platform::MediaTime;
using platform::Player;
using platform::PlayerItem;
using vellora_testing::processEventsUntil;

namespace {

class PlayerTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new vellora_testing::TemporaryFolder;
        TestMovie movie;
        movie.settings.codec = platform::VideoCodecType::h264;
        movie.settings.width = 64;
        movie.settings.height = 48;
        movie.frameCount = 30;
        movie.metadata = {commonText(platform::MetadataItem::commonKeyTitle, "Colours")};
        ASSERT_EQ(writeTestMovie(path(), movie), "");
    }
    static void TearDownTestSuite() { delete folder; }
    static std::filesystem::path path() { return folder->path() / "colours.mov"; }

    static std::shared_ptr<PlayerItem> makeItem() { return std::make_shared<PlayerItem>(platform::Asset::load(path())); }

    // The index of the test colour nearest to the centre pixel of the frame shown.
    static int shownFrame(const PlayerItem& item)
    {
        const auto frame = item.currentFrame();
        if (!frame)
            return -1;
        return nearestFrameColour(frame->baseAddress() + frame->bytesPerRow() * static_cast<std::size_t>(frame->height() / 2)
                                  + static_cast<std::size_t>(frame->width() / 2) * 4);
    }

    static MediaTime frameTime(int index) { return MediaTime::make(index, 30); }

    static void waitForFirstFrame(const PlayerItem& item)
    {
        ASSERT_TRUE(processEventsUntil([&item] { return item.status() != PlayerItem::Status::unknown; }));
    }

    // Seeks and runs the event loop until the seek has landed; gives its outcome.
    static std::optional<bool> seekAndWait(Player& player, const MediaTime& time, const MediaTime& tolerance = MediaTime::zero())
    {
        std::optional<bool> finished;
        player.seek(time, tolerance, tolerance, [&finished](bool outcome) { finished = outcome; });
        processEventsUntil([&finished] { return finished.has_value(); });
        return finished;
    }

    // Steps and runs the event loop until the frame of the step has been shown.
    static bool stepAndWait(Player& player, int count)
    {
        bool shown = false;
        const auto connection = QObject::connect(&player, &Player::currentFrameChanged, [&shown] { shown = true; });
        player.stepByCount(count);
        processEventsUntil([&shown] { return shown; });
        QObject::disconnect(connection);
        return shown;
    }

    static void runEventLoop(int milliseconds, Player* until = nullptr)
    {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        if (until)
            QObject::connect(until, &Player::rateChanged, &loop, &QEventLoop::quit);
        loop.exec();
    }

    static inline vellora_testing::TemporaryFolder* folder = nullptr;
};

// A 1080p movie whose frames cost what real ones do, with a keyframe only at
// the start, so a seek near its end decodes the whole movie.
class LargeMoviePlayerTest : public PlayerTest {
protected:
    static void SetUpTestSuite()
    {
        PlayerTest::SetUpTestSuite();
        TestMovie movie;
        movie.settings.codec = platform::VideoCodecType::h264;
        movie.settings.width = 1920;
        movie.settings.height = 1080;
        movie.frameCount = frameCount;
        movie.textured = true;
        ASSERT_EQ(writeTestMovie(largePath(), movie), "");
    }
    static std::filesystem::path largePath() { return folder->path() / "large.mov"; }
    static std::shared_ptr<PlayerItem> makeLargeItem()
    {
        return std::make_shared<PlayerItem>(platform::Asset::load(largePath()));
    }

    static constexpr int frameCount = 32;
};

} // namespace

TEST_F(PlayerTest, AssetDescribesTheMovie)
{
    const auto asset = platform::Asset::load(path());
    EXPECT_NEAR(asset->duration().seconds(), 1.0, 1e-6);
    const auto video = asset->tracksWithMediaType(platform::MediaType::video);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].naturalSize, (platform::Size{64, 48}));
    EXPECT_NEAR(video[0].nominalFrameRate, 30.0, 0.01);
    EXPECT_TRUE(video[0].preferredTransform.isIdentity());
    const auto title = std::find_if(asset->metadata().begin(), asset->metadata().end(),
                                    [](const platform::MetadataItem& item) { return item.identifier() == "mdta/title"; });
    ASSERT_NE(title, asset->metadata().end());
    EXPECT_EQ(title->stringValue, "Colours");
    EXPECT_THROW(platform::Asset::load(folder->write("not-a-movie.mov", "text")), platform::MediaError);
}

// Frames only ever arrive through the event loop, never within the call that asks for them.
TEST_F(PlayerTest, FramesArriveThroughTheEventLoop)
{
    const auto item = makeItem();
    EXPECT_EQ(item->status(), PlayerItem::Status::unknown);
    EXPECT_EQ(item->currentFrame(), nullptr);
    EXPECT_FALSE(item->currentFrameTime().isNumeric());
    Player player(item);
    int frameChanges = 0;
    QObject::connect(&player, &Player::currentFrameChanged, [&frameChanges] { ++frameChanges; });
    waitForFirstFrame(*item);
    EXPECT_EQ(item->status(), PlayerItem::Status::readyToPlay);
    EXPECT_EQ(shownFrame(*item), 0);
    EXPECT_EQ(frameChanges, 1);

    player.seek(frameTime(7));
    EXPECT_EQ(player.currentTime(), frameTime(7));
    EXPECT_EQ(shownFrame(*item), 0);
    EXPECT_TRUE(processEventsUntil([&] { return shownFrame(*item) == 7; }));
    EXPECT_EQ(frameChanges, 2);
}

TEST_F(PlayerTest, AccurateSeeksShowTheFrameOfTheTime)
{
    Player player(makeItem());
    const PlayerItem& item = *player.currentItem();
    waitForFirstFrame(item);
    for (const int index : {7, 2, 11, 0, 5, 6, 29}) {
        const MediaTime time = frameTime(index) + MediaTime::make(1, 1000);
        EXPECT_EQ(seekAndWait(player, time), true) << index;
        EXPECT_EQ(shownFrame(item), index % 12) << index;
        EXPECT_EQ(item.currentTime(), time);
        EXPECT_NEAR(item.currentFrameTime().seconds(), frameTime(index).seconds(), 1e-6) << index;
    }
}

// The time moves to the keyframe once its frame is there, and the observers hear of it then.
TEST_F(PlayerTest, TolerantSeekLandsOnTheKeyframeBefore)
{
    Player player(makeItem());
    waitForFirstFrame(*player.currentItem());
    ASSERT_EQ(seekAndWait(player, frameTime(20)), true);
    std::vector<MediaTime> reported;
    player.addPeriodicTimeObserver(MediaTime::make(1, 25), [&reported](const MediaTime& time) { reported.push_back(time); });
    std::optional<bool> finished;
    player.seek(frameTime(8), MediaTime::positiveInfinity(), MediaTime::positiveInfinity(), [&](bool outcome) { finished = outcome; });
    EXPECT_TRUE(reported.empty());
    ASSERT_TRUE(processEventsUntil([&] { return finished.has_value(); }));
    EXPECT_TRUE(*finished);
    EXPECT_EQ(player.currentTime(), MediaTime::zero());
    EXPECT_EQ(shownFrame(*player.currentItem()), 0);
    EXPECT_EQ(reported, std::vector<MediaTime>{MediaTime::zero()});
}

TEST_F(PlayerTest, StepsOneFrameForwardAndBack)
{
    Player player(makeItem());
    const PlayerItem& item = *player.currentItem();
    waitForFirstFrame(item);
    ASSERT_EQ(seekAndWait(player, frameTime(5)), true);
    struct Step {
        int count;
        int expectedFrame;
    };
    for (const Step step : {Step{1, 6}, Step{-1, 5}, Step{-3, 2}, Step{-10, 0}}) {
        ASSERT_TRUE(stepAndWait(player, step.count)) << step.count;
        EXPECT_EQ(shownFrame(item), step.expectedFrame % 12) << step.count;
        EXPECT_EQ(item.currentTime(), frameTime(step.expectedFrame)) << step.count;
        EXPECT_NEAR(item.currentFrameTime().seconds(), frameTime(step.expectedFrame).seconds(), 1e-6) << step.count;
    }
    ASSERT_EQ(seekAndWait(player, frameTime(29)), true);
    ASSERT_TRUE(stepAndWait(player, 1));
    EXPECT_EQ(item.currentTime(), frameTime(29));
}

// A file gone bad after its asset was read: the item fails, shows nothing, and its time still moves.
TEST_F(PlayerTest, AMovieThatCannotBeDecodedGivesAFailedItem)
{
    const auto broken = folder->path() / "broken.mov";
    std::filesystem::copy_file(path(), broken, std::filesystem::copy_options::overwrite_existing);
    const auto asset = platform::Asset::load(broken);
    folder->write("broken.mov", "no longer a movie");
    Player player(std::make_shared<PlayerItem>(asset));
    waitForFirstFrame(*player.currentItem());
    EXPECT_EQ(player.currentItem()->status(), PlayerItem::Status::failed);
    EXPECT_EQ(seekAndWait(player, frameTime(3)), true);
    EXPECT_EQ(player.currentTime(), frameTime(3));
    EXPECT_EQ(player.currentItem()->currentFrame(), nullptr);
}

// One second of movie played in real time: about 25 reports, each in a new
// 1/25 s slot, the boundary at half a second, then the end notification.
TEST_F(PlayerTest, PlayingReportsTimeBoundariesAndTheEnd)
{
    Player player(makeItem());
    player.setActionAtItemEnd(Player::ActionAtItemEnd::pause);
    std::vector<MediaTime> reported;
    const auto periodic = player.addPeriodicTimeObserver(MediaTime::make(1, 25), [&](const MediaTime& time) { reported.push_back(time); });
    int boundaryCalls = 0;
    MediaTime boundaryTime;
    player.addBoundaryTimeObserver({MediaTime::make(1, 2)}, [&] {
        ++boundaryCalls;
        boundaryTime = player.currentTime();
    });
    int ends = 0;
    auto& centre = platform::NotificationCenter::defaultCenter();
    const auto endObserver = centre.addObserver(std::string(PlayerItem::didPlayToEndTimeNotification), player.currentItem().get(),
                                                [&](const platform::Notification&) { ++ends; });
    int frameChanges = 0;
    QObject::connect(&player, &Player::currentFrameChanged, [&] { ++frameChanges; });

    player.play();
    runEventLoop(10000, &player);
    centre.removeObserver(endObserver);

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.rate(), 0);
    EXPECT_EQ(player.currentTime(), player.currentItem()->duration());
    EXPECT_EQ(boundaryCalls, 1);
    EXPECT_GE(boundaryTime, MediaTime::make(1, 2));
    EXPECT_GT(frameChanges, 5);
    EXPECT_GE(reported.size(), 5u);
    EXPECT_LE(reported.size(), 25u);
    for (std::size_t index = 1; index < reported.size(); ++index)
        EXPECT_GT(std::floor(reported[index].seconds() * 25 + 1e-9), std::floor(reported[index - 1].seconds() * 25 + 1e-9));

    player.removeTimeObserver(periodic);
    reported.clear();
    player.seek(MediaTime::zero());
    EXPECT_TRUE(reported.empty());
}

// Played slowly enough for any machine to keep up (a third of a second per
// frame), every frame from the start point to the end is handed over once, in
// order, named by its own presentation time.
TEST_F(PlayerTest, PlayingHandsOverEveryFrameOnceInOrder)
{
    Player player(makeItem());
    const PlayerItem& item = *player.currentItem();
    waitForFirstFrame(item);
    constexpr int first = 25;
    ASSERT_EQ(seekAndWait(player, frameTime(first)), true);
    std::vector<int> handedOver;
    QObject::connect(&player, &Player::currentFrameChanged, [&] {
        handedOver.push_back(static_cast<int>(std::lround(item.currentFrameTime().seconds() * 30)));
        EXPECT_EQ(shownFrame(item), handedOver.back() % 12);
    });
    player.setRate(0.1F);
    runEventLoop(10000, &player);
    std::vector<int> expected;
    for (int index = first + 1; index < 30; ++index)
        expected.push_back(index);
    EXPECT_EQ(handedOver, expected);
}

TEST_F(PlayerTest, WithNoActionAtTheEndPlayingKeepsItsRate)
{
    Player player(makeItem());
    player.setActionAtItemEnd(Player::ActionAtItemEnd::none);
    player.seek(frameTime(27));
    int ends = 0;
    auto& centre = platform::NotificationCenter::defaultCenter();
    const auto endObserver = centre.addObserver(std::string(PlayerItem::didPlayToEndTimeNotification), player.currentItem().get(),
                                                [&](const platform::Notification&) { ++ends; });
    player.setRate(2);
    // The end is due after 0.05 s; a loaded machine may take far longer to
    // get there. Once there, the player must stay put without ending again.
    EXPECT_TRUE(processEventsUntil([&ends] { return ends > 0; }, 10000));
    runEventLoop(300);
    centre.removeObserver(endObserver);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.rate(), 2);
    EXPECT_EQ(player.currentTime(), player.currentItem()->duration());
}

// While the asset is read, the item opens the movie and seeks far into it, a
// 1 ms timer of the main loop keeps firing: its longest pause stays well below
// the time the item's thread spends on any of these seeks. A loaded machine
// may stall the main loop once at any moment, while work done on it stalls it
// every time, so a round with a stall is tried again, up to three rounds.
TEST_F(LargeMoviePlayerTest, MainLoopKeepsTurningWhileTheMovieOpensAndSeeks)
{
    const auto measureRound = [this] {
        QElapsedTimer sinceTick;
        qint64 longestPause = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestPause = std::max(longestPause, sinceTick.restart());
        });
        sinceTick.start();
        ticker.start(1);

        QElapsedTimer busy;
        busy.start();
        Player player(makeLargeItem());
        waitForFirstFrame(*player.currentItem());
        qint64 longestWait = busy.elapsed();
        for (const int index : {frameCount - 1, 1, frameCount - 2, 2}) {
            busy.restart();
            EXPECT_EQ(seekAndWait(player, frameTime(index)), true) << index;
            longestWait = std::max(longestWait, busy.elapsed());
            EXPECT_EQ(shownFrame(*player.currentItem()), index % 12) << index;
        }
        return std::pair{longestPause, longestWait};
    };
    std::pair<qint64, qint64> pauseAndWait;
    for (int round = 0; round < 3; ++round) {
        pauseAndWait = measureRound();
        if (pauseAndWait.first * 3 < pauseAndWait.second)
            break;
    }
    EXPECT_LT(pauseAndWait.first * 3, pauseAndWait.second)
        << "the main loop paused for " << pauseAndWait.first << " ms at most, the item took up to " << pauseAndWait.second << " ms";
}

// Seeks asked for faster than they can be decoded: only the one under way and
// the latest are decoded and shown; every seek replaced first hears so.
TEST_F(LargeMoviePlayerTest, StaleSeeksAreDroppedAndStepsAddUp)
{
    Player player(makeLargeItem());
    const PlayerItem& item = *player.currentItem();
    waitForFirstFrame(item);
    int framesShown = 0;
    QObject::connect(&player, &Player::currentFrameChanged, [&framesShown] { ++framesShown; });
    constexpr int seekCount = 16;
    std::vector<std::optional<bool>> outcomes(seekCount);
    for (int index = 0; index < seekCount; ++index)
        player.seek(frameTime(frameCount - 1 - index), [&outcomes, index](bool finished) { outcomes[static_cast<std::size_t>(index)] = finished; });
    for (int index = 0; index + 1 < seekCount; ++index)
        EXPECT_EQ(outcomes[static_cast<std::size_t>(index)], false) << index;
    ASSERT_TRUE(processEventsUntil([&] { return outcomes.back().has_value(); }));
    EXPECT_EQ(outcomes.back(), true);
    EXPECT_LE(framesShown, 2);
    const int last = frameCount - seekCount;
    EXPECT_EQ(shownFrame(item), last % 12);
    EXPECT_EQ(player.currentTime(), frameTime(last));

    framesShown = 0;
    for (int step = 0; step < 5; ++step)
        player.stepByCount(1);
    ASSERT_TRUE(processEventsUntil([&] { return shownFrame(item) == (last + 5) % 12; }));
    EXPECT_EQ(player.currentTime(), frameTime(last + 5));
    EXPECT_LE(framesShown, 2);
}
