/*
 * Plays mouse and key gestures on a timeline bound to a real player and checks what the player is
 * then asked for. A pointer position becomes a fraction of the track, the fraction a frame index,
 * and the index a request; the cursor's position is worked out back from the frame. A gesture also
 * pauses playback at the press and takes it up again at the release, so the tests follow the order
 * press, drag, release.
 */
#include "Vellora/tests/app/views/adjustments/AdjustmentPanelFixture.h"

#include "Vellora/app/views/player/FramePlayerSliderView.h"

#include "testing/EventLoop.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace vellora;
using vellora_testing::PlayerFixture;

namespace {

// A timeline 328 points wide: the cursor track spans x 18...310 (292
// points), so frame j of 11 stands at x 18 + 29.2 j.
class FramePlayerSliderTest : public ::testing::Test {
protected:
    // Eleven frames make ten steps, so each frame is 0.1 of the track. A derived fixture can pass
    // another count.
    explicit FramePlayerSliderTest(int frameCount = 11)
        : fixture(frameCount)
    {
        timeline.resize(328, 40);
        timeline.setFramePlayer(fixture.player);
        timeline.show();
    }

    // Reads what was asked of the player, not what it has rendered, so the checks need no wait for
    // a frame.
    FramePlayerRequest request() const { return fixture.player->playerQueue().request(); }
    // Pixels are whole, so the position is cut down: 18 + 0.8 * 292 = 251.6 lands on 251. That is
    // fraction 0.798, which still rounds to frame 8.
    void press(double x) { QTest::mousePress(&timeline, Qt::LeftButton, {}, QPoint(int(x), 20)); }
    void drag(double x) { QTest::mouseMove(&timeline, QPoint(int(x), 20)); }
    void release(double x) { QTest::mouseRelease(&timeline, Qt::LeftButton, {}, QPoint(int(x), 20)); }

    PlayerFixture fixture;
    FramePlayerSliderView timeline;
};

TEST_F(FramePlayerSliderTest, FractionsAndFramesMapOntoEachOther)
{
    // The fraction times 10 is rounded to the nearest frame, with halves going up: 0.25 gives 2.5
    // and so 3, 0.05 gives 0.5 and so 1, 0.04 gives 0.4 and so 0.
    const std::pair<double, std::int64_t> indexes[] = {{0.25, 3}, {0.04, 0}, {0.05, 1}, {0, 0}, {1, 10}, {0.999, 10}};
    for (const auto& [fraction, index] : indexes)
        EXPECT_EQ(timeline.index(fraction), index) << fraction;
    // Indexes outside the frames wrap around: 11 is one past the last and counts as frame 0, while
    // -1 counts as frame 10.
    const std::pair<std::int64_t, double> positions[] = {{0, 0}, {3, 0.3}, {10, 1}, {11, 0}, {-1, 1}};
    for (const auto& [index, fraction] : positions)
        EXPECT_DOUBLE_EQ(timeline.position(index), fraction) << index;
    EXPECT_EQ(timeline.keyframeRect(3), platform::Rect(18 + 0.3 * 292 - 1.5, 6, 3, 28));
}

TEST_F(FramePlayerSliderTest, AClickSeeksAndADragFollowsThePointer)
{
    press(18 + 0.25 * 292);
    EXPECT_EQ(request().index, 3);
    drag(18 + 0.8 * 292);
    EXPECT_EQ(request().index, 8);
    release(18 + 0.8 * 292);
    EXPECT_EQ(request().index, 8) << "the player stays where the user let go";
    // The cursor stands at the frame's own place, 0.8, and not at the 0.798 of the pointer.
    EXPECT_DOUBLE_EQ(timeline.position(), 0.8);
}

TEST_F(FramePlayerSliderTest, DraggingPausesAPlayingPlayerAndResumesAtMouseUp)
{
    fixture.player->play();
    press(18 + 0.5 * 292);
    EXPECT_FALSE(request().isPlaying);
    EXPECT_EQ(request().index, 5);
    drag(18 + 0.6 * 292);
    EXPECT_FALSE(request().isPlaying) << "no playback while the mouse is down";
    EXPECT_EQ(request().index, 6);
    release(18 + 0.6 * 292);
    EXPECT_TRUE(request().isPlaying) << "playback resumes from the frame let go";
    fixture.player->pause();

    // A player that was paused stays paused.
    press(18 + 0.5 * 292);
    release(18 + 0.5 * 292);
    EXPECT_FALSE(request().isPlaying);
}

TEST_F(FramePlayerSliderTest, AClipEndDragShowsTheEdgeAndReturnsToTheFrameShownBefore)
{
    fixture.player->setIndex(2);
    EXPECT_DOUBLE_EQ(timeline.clipStart(), 0) << "no clip: the bar spans the whole track";
    // With no clip the start edge is at x 14 and its grip spans x 0 to 14. The press at 7 is 7
    // points left of the edge, and the drag keeps that distance: (157 + 7 - 14) / 300 = 0.5, which
    // is frame 5.
    press(7);
    EXPECT_EQ(timeline.mouseMove(), TimelineGeometry::MouseMove::leftControl);
    drag(157);
    EXPECT_EQ(request().clipStart, 5);
    EXPECT_FALSE(request().clipEnd) << "only the dragged end is set";
    EXPECT_EQ(request().index, 5) << "the player shows the frame at the moving edge";
    EXPECT_DOUBLE_EQ(timeline.position(), 0.2) << "while the cursor stays where it was";
    release(157);
    // The frame at the edge was only a preview. Letting go brings back frame 2, while the new clip
    // start remains.
    EXPECT_EQ(request().index, 2);
    EXPECT_DOUBLE_EQ(timeline.clipStart(), 0.5);
}

TEST_F(FramePlayerSliderTest, AClickOnAKeyframeMarkJumpsWithoutADrag)
{
    ColorAdjustment keyed;
    keyed.exposureAdjust.filters[7] = ExposureAdjustFilter();
    fixture.timelapse->setColorAdjustment(keyed);
    fixture.player->play();

    const double markX = 18 + 0.7 * 292;
    // The mark is 3 points wide around x 222.4 and ends at 223.9. The press lands on 225, so the
    // area that takes a click is wider than the mark drawn.
    press(markX + 3);
    EXPECT_EQ(request().index, 7);
    EXPECT_FALSE(request().isPlaying);
    // Had a drag begun, x 40 would be fraction 0.075 and the request would move to frame 1.
    drag(40);
    EXPECT_EQ(request().index, 7) << "a click on a mark starts no drag";
    release(40);
    EXPECT_TRUE(request().isPlaying) << "and playback resumes from the keyframe";
    fixture.player->pause();
}

TEST_F(FramePlayerSliderTest, ArrowsStepTheFrameAndSpacePlaysOrPauses)
{
    fixture.player->setIndex(4);
    QTest::keyClick(&timeline, Qt::Key_Right);
    EXPECT_EQ(request().index, 5);
    QTest::keyClick(&timeline, Qt::Key_Left);
    QTest::keyClick(&timeline, Qt::Key_Left);
    EXPECT_EQ(request().index, 3);
    QTest::keyClick(&timeline, Qt::Key_Space);
    EXPECT_TRUE(request().isPlaying);
    QTest::keyClick(&timeline, Qt::Key_Space);
    EXPECT_FALSE(request().isPlaying);
}

TEST_F(FramePlayerSliderTest, BindingTheSamePlayerAgainChangesNothing)
{
    const std::size_t subscribed = timeline.subscriptions().subscribeCount();
    timeline.setFramePlayer(fixture.player);
    EXPECT_EQ(timeline.subscriptions().subscribeCount(), subscribed);
    // One number counts the subscriptions ever made, the other those alive. Unbinding must bring
    // the second to 0, or the old player would still reach the timeline.
    EXPECT_EQ(timeline.subscriptions().count(), 1u);

    timeline.setFramePlayer(nullptr);
    EXPECT_EQ(timeline.subscriptions().count(), 0u);
    EXPECT_FALSE(timeline.isActive());
    EXPECT_DOUBLE_EQ(timeline.position(), 0.5);
}

class SingleFrameSliderTest : public FramePlayerSliderTest {
protected:
    SingleFrameSliderTest() : FramePlayerSliderTest(1) {}
};

TEST_F(SingleFrameSliderTest, FewerThanTwoFramesCentreTheCursorAndEveryClickSeeksFrameZero)
{
    // With one frame, index / (count - 1) would be 0 / 0, so the position is fixed at the middle
    // and the clip spans the whole track.
    EXPECT_DOUBLE_EQ(timeline.position(), 0.5);
    EXPECT_DOUBLE_EQ(timeline.clipStart(), 0);
    EXPECT_DOUBLE_EQ(timeline.clipEnd(), 1);
    for (const double x : {30.0, 164.0, 300.0}) {
        press(x);
        release(x);
        EXPECT_EQ(request().index, 0) << x;
    }
}

} // namespace
