/*
 * Checks how a frame player turns requests into renderings, from plain index arithmetic up to real
 * pictures on disk. The request tests need no player: they compare normalised and stepped values
 * with tables. The fixture tests give the player a recording render step, so a test can read which
 * indexes were rendered and can hold a rendering while it sends more requests. Renderings and
 * changes of the time-lapse come back through the event loop, so most checks on them follow
 * settle(), which lets that loop run. The last test uses the player's own render step on files it
 * writes itself.
 */
#include "Vellora/output/FramePlayer.h"
#include "Vellora/output/FramePlayerQueue.h"
#include "Vellora/output/FramePlayerRequest.h"

#include "Platform/foundation/NotificationCenter.h"
#include "testing/EventLoop.h"
#include "Vellora/tests/output/OutputTestFixtures.h"

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <gtest/gtest.h>

#include <condition_variable>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

using namespace vellora;
using vellora_testing::processEventsUntil;

namespace {

using Index = std::optional<std::int64_t>;

// Equal names give equal URLs, so a test can make several indexes share one file by repeating a
// name. The recording step never opens these paths, so no such files need to exist.
std::vector<TimelapseFrame> framesNamed(const std::vector<int>& names)
{
    std::vector<TimelapseFrame> frames;
    for (int name : names)
        frames.emplace_back(QUrl::fromLocalFile(QString("/frames/%1.jpg").arg(name)));
    return frames;
}

// Each file is named after its position, 0.jpg to 9.jpg for a count of 10, so every index has a
// file of its own.
std::vector<TimelapseFrame> distinctFrames(int count)
{
    std::vector<int> names;
    for (int name = 0; name < count; ++name)
        names.push_back(name);
    return framesNamed(names);
}

// The render step of the tests: records what it is asked to render, gives a
// 1 x 1 image and, while held, waits before it renders. The step holds the
// records itself, so a render that runs on after its test has ended touches
// nothing freed.
class RecordingRenderer {
public:
    FramePlayerQueue::RenderStep step()
    {
        return [records = records](ImageRenderer& rendering) {
            std::unique_lock lock(records->mutex);
            // The index is recorded before the wait and the size after it, so while a rendering is
            // held the list of indexes is one longer than the list of sizes. This lets
            // waitUntilStarted() return during a hold.
            records->started.push_back(rendering.index);
            records->changed.notify_all();
            // Waiting gives up the mutex, so the test can still read the records and call
            // release() while this rendering is held.
            records->changed.wait(lock, [&] { return !records->held; });
            records->sizes.push_back(rendering.imageSize);
            rendering.renderedImage = platform::Image(platform::Bitmap(1, 1));
        };
    }

    void hold()
    {
        const std::lock_guard lock(records->mutex);
        records->held = true;
    }
    void release()
    {
        const std::lock_guard lock(records->mutex);
        records->held = false;
        records->changed.notify_all();
    }
    // Blocks the calling thread without running the event loop and without a time limit: if too
    // few renderings start, the test hangs here instead of failing. The count runs from the last
    // forget().
    void waitUntilStarted(std::size_t count)
    {
        std::unique_lock lock(records->mutex);
        records->changed.wait(lock, [&] { return records->started.size() >= count; });
    }
    std::vector<std::int64_t> renderedIndexes()
    {
        const std::lock_guard lock(records->mutex);
        return records->started;
    }
    std::vector<platform::Size> renderedSizes()
    {
        const std::lock_guard lock(records->mutex);
        return records->sizes;
    }
    // Call this after settle(). A rendering still held would add its size after the lists were
    // cleared, and the two would no longer match. The hold itself is left as it is.
    void forget()
    {
        const std::lock_guard lock(records->mutex);
        records->started.clear();
        records->sizes.clear();
    }

private:
    // The mutex guards all the other members. The test and the render step wait on the same
    // condition variable for different things, which is why each change wakes all waiters.
    struct Records {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        std::vector<std::int64_t> started;
        std::vector<platform::Size> sizes;
    };
    std::shared_ptr<Records> records = std::make_shared<Records>();
};

// Gives each test a player on ten distinct frames that has already delivered frame 0, with the
// records and the notification count back at nothing.
class FramePlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        timelapse->setFrames(distinctFrames(10));
        player = FramePlayer::make(timelapse, renderer.step());
        observer = platform::NotificationCenter::defaultCenter().addObserver(
            FramePlayerQueue::didChangeStateNotification(), player.get(), [this](const platform::Notification&) {
                ++notifications;
                const char local = 0;
                // The address of a local variable stands for how deep the stack is when the
                // notification arrives. Notifications posted from inside one another would show
                // addresses that drift further and further apart.
                stackDepths.push_back(reinterpret_cast<std::uintptr_t>(&local));
            });
        // Creating the player already asks for frame 0. That rendering is waited for and then
        // forgotten, so that tests count just what they cause themselves. The stack depths are not
        // cleared here.
        settle();
        renderer.forget();
        notifications = 0;
    }

    void TearDown() override
    {
        // The observer goes first because its callback uses this fixture. The release lets a
        // rendering finish that a test left held, and the closing event loop run lets late
        // hand-overs pass while the fixture still exists.
        platform::NotificationCenter::defaultCenter().removeObserver(observer);
        renderer.release();
        player.reset();
        processEventsUntil([] { return false; }, 20);
    }

    FramePlayerQueue& queue() { return player->playerQueue(); }

    // Until nothing renders or waits and the last hand-over has run. A
    // change of the time-lapse reaches the player as a queued notification:
    // it is let in first, so that the rendering it asks for is waited for too.
    void settle()
    {
        processEventsUntil([] { return false; }, 20);
        // A failed assertion here leaves settle() but not the test that called it, which then goes
        // on with its own checks.
        ASSERT_TRUE(processEventsUntil([&] { return !queue().isProcessing(); }));
        processEventsUntil([] { return false; }, 20);
    }

    FramePlayerRequest requestWith(std::int64_t index, bool isPlaying = false, Index clipStart = {}, Index clipEnd = {})
    {
        // Starts from the current request, so the image size and steps are kept. The clip is
        // always overwritten: leaving out the last two arguments clears it.
        FramePlayerRequest request = queue().request();
        request.index = index;
        request.isPlaying = isPlaying;
        request.clipStart = clipStart;
        request.clipEnd = clipEnd;
        return request;
    }

    // Plays until `count` frames have been rendered, then pauses.
    std::vector<std::int64_t> playedIndexes(std::size_t count)
    {
        EXPECT_TRUE(processEventsUntil([&] { return renderer.renderedIndexes().size() >= count; }));
        player->pause();
        settle();
        auto indexes = renderer.renderedIndexes();
        // Playing may render further frames before the pause takes effect. With 7 rendered and 5
        // asked for, the first 5 are kept; the minimum stops resize() from padding a short list
        // with zeros.
        indexes.resize(std::min(indexes.size(), count));
        return indexes;
    }

    std::shared_ptr<Timelapse> timelapse = std::make_shared<Timelapse>();
    RecordingRenderer renderer;
    std::shared_ptr<FramePlayer> player;
    platform::NotificationCenter::ObserverToken observer = 0;
    int notifications = 0;
    std::vector<std::uintptr_t> stackDepths;
};

} // namespace

TEST(FramePlayerRequestTest, NormalisationWrapsTheIndexAndClampsTheClip)
{
    struct Case {
        std::int64_t count;
        std::int64_t index;
        Index clipStart;
        Index clipEnd;
        std::int64_t expectedIndex;
        Index expectedStart;
        Index expectedEnd;
    };
    // Clip bounds wrap as the index does, and an end before the start is raised to it: 15 and 3 of
    // ten frames become 5 and 5. Missing bounds stay missing. With no frames an index of 7 is
    // kept, while bounds that are set become 0.
    const std::vector<Case> cases = {
        {10, 12, {}, {}, 2, {}, {}},
        {10, -1, {}, {}, 9, {}, {}},
        {10, 10, {}, {}, 0, {}, {}},
        {0, 7, {}, {}, 7, {}, {}},
        {10, 4, 15, 3, 4, 5, 5},
        {10, 4, -1, {}, 4, 9, {}},
        {10, 4, {}, 2, 4, {}, 2},
        {10, 12, 3, 5, 2, 3, 5},
        {0, 0, 3, 5, 0, 0, 0},
    };
    for (const Case& testCase : cases) {
        FramePlayerRequest request;
        request.index = testCase.index;
        request.clipStart = testCase.clipStart;
        request.clipEnd = testCase.clipEnd;
        request.imageSize = {1080, 720};
        request.isPlaying = true;
        const FramePlayerRequest normalized = request.normalized(testCase.count);
        EXPECT_EQ(normalized.index, testCase.expectedIndex) << testCase.index << " of " << testCase.count;
        EXPECT_EQ(normalized.clipStart, testCase.expectedStart) << testCase.index << " of " << testCase.count;
        EXPECT_EQ(normalized.clipEnd, testCase.expectedEnd) << testCase.index << " of " << testCase.count;
        EXPECT_EQ(normalized.imageSize, request.imageSize);
        EXPECT_TRUE(normalized.isPlaying);
    }
}

// An index outside the clip enters it at one of its edges: with a clip from 3 to 5, both 8 and 1
// go to 5 for the previous frame and to 3 for the next.
TEST(FramePlayerRequestTest, PreviousAndNextWrapInsideTheClip)
{
    struct Case {
        std::int64_t index;
        Index clipStart;
        Index clipEnd;
        std::int64_t previous;
        std::int64_t next;
    };
    // Ten frames; without a clip end, the end is 10, which normalisation folds to 0.
    const std::vector<Case> cases = {
        {0, {}, {}, 10, 1},
        {9, {}, {}, 8, 10},
        {3, 3, 5, 5, 4},
        {5, 3, 5, 4, 3},
        {8, 3, 5, 5, 3},
        {1, 3, 5, 5, 3},
        {0, 2, {}, 10, 2},
    };
    for (const Case& testCase : cases) {
        FramePlayerRequest request;
        request.index = testCase.index;
        request.clipStart = testCase.clipStart;
        request.clipEnd = testCase.clipEnd;
        FramePlayerRequest previous = request;
        previous.seekPreviousFrame(10);
        FramePlayerRequest next = request;
        next.seekNextFrame(10);
        EXPECT_EQ(previous.index, testCase.previous) << "from " << testCase.index;
        EXPECT_EQ(next.index, testCase.next) << "from " << testCase.index;
    }
    FramePlayerRequest request;
    request.seekLastFrame(10);
    EXPECT_EQ(request.index, 9);
    // A new request is not playing, so one toggle starts it, and a request that plays already
    // cannot be started again.
    request.playPause();
    EXPECT_FALSE(request.canPlay());
}

TEST_F(FramePlayerTest, TheFirstFrameIsRenderedAtCreationAndAnEqualRequestDoesNothing)
{
    ASSERT_TRUE(player->displayedImage().has_value());
    EXPECT_EQ(player->displayedFrame()->url(), timelapse->frames()[0].url());
    EXPECT_FALSE(player->isChangingTarget());

    queue().update(queue().request());
    settle();
    EXPECT_EQ(notifications, 0);
    EXPECT_TRUE(renderer.renderedIndexes().empty());
}

TEST_F(FramePlayerTest, OnlyAnotherFileOrOtherStepsNeedARendering)
{
    player->setImageSize({1080, 1080});
    settle();
    EXPECT_TRUE(renderer.renderedIndexes().empty());
    EXPECT_EQ(player->imageSize(), (platform::Size{1080, 1080}));
    // The new size is announced once even though nothing is rendered for it.
    EXPECT_EQ(notifications, 1);

    player->setClipStart(2);
    player->setClipEnd(6);
    settle();
    EXPECT_TRUE(renderer.renderedIndexes().empty());

    // The new size takes effect with the next rendering.
    player->setIndex(3);
    settle();
    EXPECT_EQ(renderer.renderedIndexes(), std::vector<std::int64_t>{3});
    EXPECT_EQ(renderer.renderedSizes(), std::vector<platform::Size>{(platform::Size{1080, 1080})});

    // The index stays at 3, so the second rendering of 3 comes from the changed steps alone.
    player->setSteps(RenderingSteps::forImageTransform());
    EXPECT_TRUE(player->isChangingTarget());
    settle();
    EXPECT_FALSE(player->isChangingTarget());
    EXPECT_EQ(renderer.renderedIndexes(), (std::vector<std::int64_t>{3, 3}));

    // Another index on the same file shows the same picture.
    timelapse->setFrames(framesNamed({0, 1, 2, 3, 3, 3, 4}));
    // Index 3 still names 3.jpg, and so do 4 and 5. Clearing the records here means that the check
    // below sees just the move from 3 to 5.
    settle();
    renderer.forget();
    player->setIndex(5);
    settle();
    EXPECT_TRUE(renderer.renderedIndexes().empty());
    EXPECT_EQ(player->index(), 5);
}

TEST_F(FramePlayerTest, ASettingsChangeRendersOnlyWhenItMeetsARequestedStep)
{
    const auto rotateLeft = [this] {
        ImageTransform transform = timelapse->imageTransform();
        transform.rotation = transform.rotation.toggledLeft();
        timelapse->setImageTransform(transform);
        settle();
    };
    // Changing the steps may cause a rendering of its own, so it is settled and forgotten before
    // the change under test is made.
    player->setSteps(RenderingSteps::forImageBrowsing());
    settle();
    renderer.forget();
    rotateLeft();
    EXPECT_TRUE(renderer.renderedIndexes().empty());
    // The displayed edition describes the picture on screen, so it keeps the old transform as long
    // as no new rendering is delivered.
    EXPECT_NE(player->displayedEdition().imageTransform, timelapse->imageTransform());

    player->setSteps(RenderingSteps::forImageTransform());
    settle();
    renderer.forget();
    rotateLeft();
    EXPECT_EQ(renderer.renderedIndexes(), std::vector<std::int64_t>{0});
    EXPECT_EQ(player->displayedEdition().imageTransform, timelapse->imageTransform());

    // A colour change meets no step of a transform-only request.
    renderer.forget();
    TimelapseEdition edition = timelapse->edition();
    ExposureAdjustFilter brighter;
    brighter.ev = 1.5;
    edition.colorAdjustment.exposureAdjust.filters.insert_or_assign(0, brighter);
    timelapse->setEdition(edition);
    settle();
    EXPECT_TRUE(renderer.renderedIndexes().empty());

    player->setSteps(RenderingSteps::forColorAdjustment());
    settle();
    renderer.forget();
    // The value must differ from the 1.5 already set, or the edition would not change and there
    // would be nothing to render.
    brighter.ev = 2;
    edition.colorAdjustment.exposureAdjust.filters.insert_or_assign(0, brighter);
    timelapse->setEdition(edition);
    settle();
    EXPECT_EQ(renderer.renderedIndexes(), std::vector<std::int64_t>{0});
}

TEST_F(FramePlayerTest, ABurstOfRequestsRendersTheRunningOneAndTheLatestOnly)
{
    renderer.hold();
    player->setIndex(1);
    // Frame 1 must be running before the next requests arrive. If it were still waiting, a newer
    // request could replace it and it would never be rendered.
    renderer.waitUntilStarted(1);
    for (int index = 2; index <= 9; ++index)
        player->setIndex(index);
    EXPECT_TRUE(player->isProcessing());
    // The frame on screen stays the last one delivered until the next hand-over.
    EXPECT_EQ(player->displayedFrame()->url(), timelapse->frames()[0].url());
    renderer.release();
    settle();

    // The rendering that had started is still delivered, then replaced; the
    // waiting ones a newer request replaced were never rendered.
    EXPECT_EQ(renderer.renderedIndexes(), (std::vector<std::int64_t>{1, 9}));
    EXPECT_EQ(player->displayedFrame()->url(), timelapse->frames()[9].url());
    EXPECT_FALSE(player->isProcessing());
}

TEST_F(FramePlayerTest, PlayingWrapsAtTheEndOfTheFrames)
{
    player->setIndex(7);
    settle();
    renderer.forget();
    player->play();
    // Frame 7 is on screen already, so the first one rendered by playing is 8. After 9 the index
    // wraps to 0.
    EXPECT_EQ(playedIndexes(5), (std::vector<std::int64_t>{8, 9, 0, 1, 2}));
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(FramePlayerTest, PlayingLoopsInsideTheClip)
{
    // Index and clip go in as one request. Frame 3 is then delivered before playing starts, so the
    // list begins at 4, and the clip end 5 is itself shown before the return to 3.
    queue().update(requestWith(3, false, 3, 5));
    settle();
    renderer.forget();
    player->play();
    EXPECT_EQ(playedIndexes(5), (std::vector<std::int64_t>{4, 5, 3, 4, 5}));
}

TEST_F(FramePlayerTest, PlayingARangeShorterThanTwoFramesStopsAtOnce)
{
    // The refusal shows right after the update, with no event loop run in between. Bounds one
    // apart do not play, while 3 and 5 in the test above do.
    queue().update(requestWith(3, true, 3, 4));
    EXPECT_FALSE(player->isPlaying());

    timelapse->setFrames(distinctFrames(1));
    settle();
    player->play();
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(FramePlayerTest, PlayingFramesThatShareOneFileAdvancesFromTheEventLoopWithoutRecursion)
{
    // The switch from 0.jpg to the shared 7.jpg needs a rendering of its own, which is settled and
    // forgotten before playing starts.
    timelapse->setFrames(framesNamed(std::vector<int>(1000, 7)));
    settle();
    renderer.forget();
    stackDepths.clear();

    player->play();
    // No rendering is needed for any step, so nothing waits in between: each
    // step must still come from the event loop, not from inside the last one.
    EXPECT_LE(stackDepths.size(), 2u);
    int wraps = 0;
    std::int64_t last = player->index();
    // The index falls only when playing passes from 999 back to 0, so two falls from a start at 0
    // mean 2000 steps, each expected to post at least one notification.
    ASSERT_TRUE(processEventsUntil([&] {
        if (player->index() < last)
            ++wraps;
        last = player->index();
        return wraps >= 2;
    }, 20000));
    player->pause();

    EXPECT_TRUE(renderer.renderedIndexes().empty());
    EXPECT_GE(stackDepths.size(), 2000u);
    const auto [lowest, highest] = std::minmax_element(stackDepths.begin(), stackDepths.end());
    // Two thousand nested steps would need 32000 bytes even at 16 bytes of stack each, well past
    // this limit of 16384. Steps from the event loop start at about the same depth.
    EXPECT_LT(*highest - *lowest, 16u * 1024u);
}

TEST_F(FramePlayerTest, AFrameEditRenormalisesTheIndexAndRendersWhenTheFileChanged)
{
    player->setIndex(8);
    settle();
    renderer.forget();
    notifications = 0;
    // Five frames remain, so index 8 wraps to 3. The file on screen changes from 8.jpg to 3.jpg,
    // which is why a rendering is needed.
    timelapse->removeFrames(platform::IndexSet{5, 6, 7, 8, 9});
    settle();
    EXPECT_EQ(player->index(), 3);
    EXPECT_EQ(renderer.renderedIndexes(), std::vector<std::int64_t>{3});
    EXPECT_GE(notifications, 3);

    // With no frames there is nothing to wrap by, so the index stays at 3 although no frame is
    // displayed.
    timelapse->removeAllFrames();
    settle();
    EXPECT_EQ(player->index(), 3);
    EXPECT_FALSE(player->displayedFrame().has_value());
}

TEST_F(FramePlayerTest, PlayerNavigationMovesInsideTheClipExceptFirstAndLast)
{
    // 25 wraps to 5 among ten frames. The index is read at once here and below, since it changes
    // with the call and not with the rendering.
    player->setIndex(25);
    EXPECT_EQ(player->index(), 5);
    player->setClipStart(3);
    player->setClipEnd(5);
    player->seekNextFrame();
    EXPECT_EQ(player->index(), 3);
    player->seekPreviousFrame();
    EXPECT_EQ(player->index(), 5);
    // First and last mean the whole time-lapse: 9 and 0 lie outside the clip from 3 to 5.
    player->seekLastFrame();
    EXPECT_EQ(player->index(), 9);
    player->seekFirstFrame();
    EXPECT_EQ(player->index(), 0);
    player->setClipStart(std::nullopt);
    EXPECT_FALSE(player->clipStart().has_value());
    EXPECT_EQ(player->count(), 10);
    EXPECT_TRUE(player->canPlayPause() && player->canSeekFirstFrame() && player->canSeekLastFrame());
    player->playPause();
    EXPECT_TRUE(player->isPlaying());
    player->playPause();
    EXPECT_TRUE(player->canPlay());

    // No settle() follows, so these answers must reflect the empty time-lapse at once, before its
    // queued change notification is let in.
    timelapse->removeAllFrames();
    EXPECT_FALSE(player->canPlayPause() || player->canSeekFirstFrame() || player->canSeekLastFrame());
    EXPECT_TRUE(player->canSeekPreviousFrame() && player->canSeekNextFrame());
}

TEST_F(FramePlayerTest, AHandOverAfterThePlayerHasGonePostsNothing)
{
    renderer.hold();
    player->setIndex(4);
    renderer.waitUntilStarted(1);
    std::weak_ptr<FramePlayer> gone = player;
    player.reset();
    // The held rendering must not keep the player alive, so dropping the test's pointer is enough
    // to destroy it.
    EXPECT_TRUE(gone.expired());
    renderer.release();
    processEventsUntil([] { return false; }, 50);
    // The single notification is the one for setIndex(4), posted while the player still existed.
    EXPECT_EQ(notifications, 1);
}

TEST(FramePlayerRenderingTest, TheFrameRendererDrawsTheFrameAtTheSizeAskedAndNothingForAnUnreadableFile)
{
    vellora_testing::TemporaryFolder folder;
    platform::Bitmap pixels(40, 20);
    std::fill(pixels.bytes.begin(), pixels.bytes.end(), std::uint8_t{200});
    const QUrl good = output_test::writtenFile(folder, "good.png", output_test::encoded(platform::Image(pixels), "public.png"));
    // Three bytes are not a complete PNG, so this file exists but cannot be decoded.
    const QUrl broken = output_test::writtenFile(folder, "broken.png", {1, 2, 3});
    auto timelapse = std::make_shared<Timelapse>();
    timelapse->setFrames({TimelapseFrame(good), TimelapseFrame(broken)});

    const auto player = FramePlayer::make(timelapse);
    ASSERT_TRUE(processEventsUntil([&] { return player->displayedImage().has_value(); }));
    EXPECT_EQ(player->displayedImage()->width(), 40);
    EXPECT_EQ(player->displayedImage()->height(), 20);

    // A new size alone renders nothing; the next frame is drawn at that size.
    player->setImageSize({10, 10});
    player->setIndex(1);
    // Waits for the frame and not for an image, because the unreadable file never gives one. The
    // frame changes at the hand-over, so the old image must be gone by then.
    ASSERT_TRUE(processEventsUntil([&] { return player->displayedFrame()->url() == broken; }));
    EXPECT_FALSE(player->displayedImage().has_value());

    player->setIndex(0);
    ASSERT_TRUE(processEventsUntil([&] { return player->displayedImage().has_value(); }));
    // The 40 x 20 picture is fitted into 10 x 10 with its proportions kept: a quarter of each side
    // gives 10 x 5.
    EXPECT_EQ(player->displayedImage()->width(), 10);
    EXPECT_EQ(player->displayedImage()->height(), 5);
}
