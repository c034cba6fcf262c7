#include "Platform/foundation/NotificationCenter.h"
#include "Platform/media/Asset.h"
#include "Platform/media/MediaError.h"
#include "Platform/media/Player.h"
#include "Platform/media/PlayerItem.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestMovies.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <gtest/gtest.h>

#include <cmath>

using platform::MediaTime;
using platform::Player;
using platform::PlayerItem;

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
        return frame ? nearestFrameColour(frame->baseAddress() + frame->bytesPerRow() * 24 + 32 * 4) : -1;
    }

    static MediaTime frameTime(int index) { return MediaTime::multiply(MediaTime::make(33'333, 1'000'000), index); }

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

} // namespace

TEST_F(PlayerTest, AssetDescribesTheMovie)
{
    const auto asset = platform::Asset::load(path());
    EXPECT_NEAR(asset->duration().seconds(), 30 * 0.033333, 1e-6);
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

TEST_F(PlayerTest, AccurateSeeksShowTheFrameOfTheTime)
{
    const auto item = makeItem();
    EXPECT_EQ(shownFrame(*item), 0);
    for (const int index : {7, 2, 11, 0, 5, 6, 29}) {
        item->seek(frameTime(index) + MediaTime::make(1, 1000), MediaTime::zero(), MediaTime::zero());
        EXPECT_EQ(shownFrame(*item), index % 12) << index;
        EXPECT_EQ(item->currentTime(), frameTime(index) + MediaTime::make(1, 1000));
    }
}

TEST_F(PlayerTest, TolerantSeekLandsOnTheKeyframeBefore)
{
    const auto item = makeItem();
    item->seek(frameTime(8), MediaTime::positiveInfinity(), MediaTime::positiveInfinity());
    EXPECT_EQ(item->currentTime(), MediaTime::zero());
    EXPECT_EQ(shownFrame(*item), 0);
}

TEST_F(PlayerTest, StepsOneFrameForwardAndBack)
{
    const auto item = makeItem();
    item->seek(frameTime(5), MediaTime::zero(), MediaTime::zero());
    item->stepByCount(1);
    EXPECT_EQ(shownFrame(*item), 6);
    EXPECT_EQ(item->currentTime(), frameTime(6));
    item->stepByCount(-1);
    EXPECT_EQ(shownFrame(*item), 5);
    item->stepByCount(-3);
    EXPECT_EQ(shownFrame(*item), 2);
    item->stepByCount(-10);
    EXPECT_EQ(item->currentTime(), MediaTime::zero());
    item->seek(frameTime(29), MediaTime::zero(), MediaTime::zero());
    item->stepByCount(1);
    EXPECT_EQ(item->currentTime(), frameTime(29));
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
    runEventLoop(600);
    centre.removeObserver(endObserver);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.rate(), 2);
    EXPECT_EQ(player.currentTime(), player.currentItem()->duration());
}
