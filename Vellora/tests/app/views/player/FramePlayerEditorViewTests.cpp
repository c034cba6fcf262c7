/*
 * Drives frame players through the editor view and checks what ends up on screen: where the image
 * is fitted, how often it is scaled, which tool lies over it and how one frame gives way to the
 * next. A frame asked of the player is rendered first and then passes to the view, whose
 * transition cross-fades the pictures and glides the image rectangle. The tests therefore wait on
 * conditions through the event loop, and set an animation's time by hand to look at a moment
 * half-way. The toolbar's background is checked in the same manner.
 */
#include "Vellora/tests/app/views/adjustments/AdjustmentPanelFixture.h"
#include "Vellora/tests/app/views/player/GreyFramePlayer.h"

#include "Vellora/app/views/player/CropFramePlayerEditorToolView.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/app/views/player/FramePlayerSliderView.h"
#include "Vellora/app/views/player/PlayerToolbarView.h"

#include "Corvane/controls/VisualEffectView.h"
#include "testing/EventLoop.h"
#include "testing/WindowGrab.h"

#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace vellora;
using vellora_testing::GreyFramePlayer;
using vellora_testing::PlayerFixture;
using vellora_testing::processEventsUntil;

namespace {

TEST(FramePlayerEditorViewTest, WithoutAFrameTheBlackAreaFillsTheInsetBounds)
{
    FramePlayerEditorView editor;
    editor.resize(500, 400);
    // The inset is 24 points on each side: 500 - 48 = 452 and 400 - 48 = 352. With no frame there
    // is no shape to fit, so the whole inset area counts as the image.
    EXPECT_EQ(editor.imageRect(), platform::Rect(24, 24, 452, 352));
    EXPECT_EQ(editor.sizeHint(), QSize(100, 100));
}

TEST(FramePlayerEditorViewTest, AFrameIsFittedAndScaledOncePerSize)
{
    PlayerFixture portrait(2, 100, 200);
    FramePlayerEditorView editor;
    editor.resize(500, 400);
    editor.setFramePlayer(portrait.player);
    editor.show();
    ASSERT_TRUE(processEventsUntil([&] { return editor.scaledPixmapCount() == 1; }));
    // The height limits the scale: 352 / 200 = 1.76 against 452 / 100 = 4.52. The image becomes
    // 176 x 352, and its left edge is 24 + (452 - 176) / 2 = 162.
    EXPECT_EQ(editor.imageRect(), platform::Rect(162, 24, 176, 352)) << "full inset height, centred across";
    EXPECT_EQ(editor.sizeHint(), QSize(100, 200));

    // The count must stay at 1 here, because scaling on each paint would make every repaint pay
    // for a full resample.
    for (int repaint = 0; repaint < 3; ++repaint)
        editor.repaint();
    EXPECT_EQ(editor.scaledPixmapCount(), 1) << "a repaint draws the pixmap made before";
    editor.resize(600, 400);
    ASSERT_TRUE(processEventsUntil([&] { return editor.width() == 600; }));
    editor.repaint();
    EXPECT_EQ(editor.scaledPixmapCount(), 1) << "wider but as high: the image keeps its size";
    // Now the inset height is 452, so the image grows to 226 x 452 and the pixmap of 176 x 352 no
    // longer fits. Two repaints follow to show that the new one is kept as well.
    editor.resize(600, 500);
    ASSERT_TRUE(processEventsUntil([&] { return editor.height() == 500; }));
    editor.repaint();
    editor.repaint();
    EXPECT_EQ(editor.scaledPixmapCount(), 2) << "a new size makes one new pixmap";

    // A new frame replaces the pixmap once.
    const std::optional<platform::Image> before = editor.shownImage();
    portrait.player->setIndex(1);
    // Waits on the identity of the image, not on its content. The held image stands for the old
    // frame, so any other object means that the new one has arrived.
    ASSERT_TRUE(processEventsUntil([&] { return !editor.shownImage()->isSameObject(*before); }));
    editor.repaint();
    editor.repaint();
    EXPECT_EQ(editor.scaledPixmapCount(), 3);
    // The counter tells how often the view has subscribed, so an unsubscribe followed by a new
    // subscribe would show up here even though the number of live subscriptions stayed the same.
    const std::size_t subscribed = editor.subscriptions().subscribeCount();
    editor.setFramePlayer(portrait.player);
    EXPECT_EQ(editor.subscriptions().subscribeCount(), subscribed) << "binding the same player again changes nothing";
}

TEST(FramePlayerEditorViewTest, ToolsAreInstalledOnceAndRemovedWhenNone)
{
    FramePlayerEditorView editor;
    editor.resize(300, 200);
    editor.setEditingTool(FramePlayerEditorTool::crop);
    // A QPointer turns null when its object is destroyed, which lets the test watch the tool after
    // the editor has let go of it.
    QPointer<FramePlayerEditorToolView> first = editor.toolView();
    ASSERT_NE(qobject_cast<CropFramePlayerEditorToolView*>(first), nullptr);
    EXPECT_EQ(first->editorView(), &editor);
    EXPECT_EQ(first->geometry(), editor.rect()) << "the tool fills the editor";
    editor.setEditingTool(FramePlayerEditorTool::crop);
    // Setting the tool already in place must keep the same view object, or whatever state it holds
    // would be lost.
    EXPECT_EQ(editor.toolView(), first);

    editor.setEditingTool(FramePlayerEditorTool::none);
    // The editor reports no tool at once, while the old view lives on until its fade-out ends.
    // Code that asks for the tool must not take a null answer to mean that the widget is gone.
    EXPECT_EQ(editor.toolView(), nullptr);
    EXPECT_TRUE(processEventsUntil([&] { return first.isNull(); })) << "the old tool goes once it has faded out";
    editor.setEditingTool(FramePlayerEditorTool::crop);
    EXPECT_NE(editor.toolView(), nullptr);
}

// An editor of 500 x 400 showing the grey frames, first frame 0.
class FramePlayerEditorTransitionTest : public ::testing::Test {
protected:
    FramePlayerEditorTransitionTest()
    {
        editor.resize(500, 400);
        editor.setFramePlayer(frames.player);
        editor.show();
        // Waiting for the first frame and then for its glide gives every test the same start:
        // frame 0 shown whole, with the re-fit at rest.
        deliver(0);
        // The first frame glides the empty area to its shape.
        processEventsUntil([&] { return refit().state() == QAbstractAnimation::Stopped; });
    }

    // The player having its frame is not enough, as the view may take it later. The condition
    // compares the two images by identity, and checks both for presence first, since either can
    // still be empty while the loop runs.
    bool deliver(int index)
    {
        return frames.deliver(index, [&] {
            const auto& delivered = frames.player->displayedImage();
            return delivered && editor.shownImage() && editor.shownImage()->isSameObject(*delivered);
        });
    }
    // Red alone is enough, because the channels of a grey are equal. The centre of the view lies
    // inside the image for lying and standing frames alike.
    int centreGrey() { return editor.grab().toImage().pixelColor(editor.rect().center()).red(); }
    QVariantAnimation& fade() { return editor.transition().fadeAnimation(); }
    QVariantAnimation& refit() { return editor.transition().refitAnimation(); }

    // Members are destroyed in reverse order, so the editor goes before the player it shows. Keep
    // the player declared first.
    GreyFramePlayer frames;
    FramePlayerEditorView editor;
};

TEST_F(FramePlayerEditorTransitionTest, ANewFrameFadesInOverTheOldAndFramesDuringAFadeShowAtOnce)
{
    EXPECT_FALSE(editor.transition().isFading()) << "the frame of a newly bound player shows at once";
    EXPECT_NEAR(centreGrey(), GreyFramePlayer::grey(0), 2);

    ASSERT_TRUE(deliver(1));
    ASSERT_TRUE(editor.transition().isFading());
    // Pausing stops the animation's clock, so the time set next holds still while the view is
    // grabbed.
    fade().pause();
    fade().setCurrentTime(fade().duration() / 2);
    // Grey 26 and grey 77 meet at 51. The tolerance of 3 leaves room for rounding in the blend,
    // yet stays far from either whole frame.
    EXPECT_NEAR(centreGrey(), (GreyFramePlayer::grey(0) + GreyFramePlayer::grey(1)) / 2, 3) << "half of each frame";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&editor, QStringLiteral("cross-fade-half-way")).isEmpty());

    // Frames coming while the fade runs replace it: only the newest shows, whole.
    for (const int index : {2, 3}) {
        ASSERT_TRUE(deliver(index));
        EXPECT_FALSE(editor.transition().isFading()) << index;
        EXPECT_NEAR(centreGrey(), GreyFramePlayer::grey(index), 2) << index;
    }
    // Jumping to the end of the fade's time closes the spell in which frames replace one another,
    // with no wait on the clock. Frame 3 must stay as it is through this.
    fade().setCurrentTime(fade().duration());
    EXPECT_NEAR(centreGrey(), GreyFramePlayer::grey(3), 2);

    // Once the quiet spell is over, the next frame fades in again, and ends whole.
    ASSERT_TRUE(deliver(0));
    EXPECT_TRUE(editor.transition().isFading());
    EXPECT_TRUE(processEventsUntil([&] { return !editor.transition().isFading(); }));
    EXPECT_NEAR(centreGrey(), GreyFramePlayer::grey(0), 2);
}

TEST_F(FramePlayerEditorTransitionTest, AFrameOfAnotherShapeGlidesTheImageAndTheToolToTheirPlace)
{
    // The tool shows the middle quarter of the frame, which the frames keep whole, as the transforms section does.
    TimelapseEdition edition = frames.timelapse->edition();
    // The region is given in fractions of the frame: it starts a quarter in from the left and top
    // and takes half of each side.
    edition.imageTransform.cropRegion = platform::Rect(0.25, 0.25, 0.5, 0.5);
    frames.timelapse->setEdition(edition);
    frames.player->setSteps(RenderingSteps::forImageTransform());
    editor.setEditingTool(FramePlayerEditorTool::crop);
    const auto* crop = qobject_cast<CropFramePlayerEditorToolView*>(editor.toolView());
    ASSERT_NE(crop, nullptr);
    // Applies the same region to a rectangle on screen. For the standing image (162, 24, 176, 352)
    // it gives (206, 112, 88, 176).
    const auto middleQuarter = [](const platform::Rect& image) {
        return platform::Rect(image.minX() + image.width() / 4, image.minY() + image.height() / 4, image.width() / 2, image.height() / 2);
    };
    // A frame of 480 x 240 is limited by the width: 452 wide and 226 high, with its top at 24 +
    // (352 - 226) / 2 = 87. One of 240 x 480 is limited by the height and becomes 176 x 352.
    const platform::Rect lying(24, 87, 452, 226);
    const platform::Rect standing(162, 24, 176, 352);
    // Both the edition and the steps have just changed, so the frame on show may come from the old
    // settings. The glide may only be measured once the player displays the present edition.
    ASSERT_TRUE(processEventsUntil([&] { return !frames.player->isProcessing() && frames.player->displayedEdition() == frames.timelapse->edition(); }));
    ASSERT_EQ(editor.shownImageRect(), lying);

    ASSERT_TRUE(deliver(4));
    EXPECT_EQ(editor.imageRect(), standing) << "the image rectangle is the new one at once";
    // Ending the fade early shows that the re-fit runs on its own clock: it must still be running
    // afterwards.
    fade().setCurrentTime(fade().duration());
    ASSERT_EQ(refit().state(), QAbstractAnimation::Running);
    refit().pause();
    refit().setCurrentTime(refit().duration() / 2);
    const platform::Rect halfWay = editor.shownImageRect();
    // Only bounds are checked, so the test holds for any easing curve that stays between the ends.
    // Width shrinks from 452 to 176 while height grows from 226 to 352.
    EXPECT_GT(halfWay.width(), standing.width());
    EXPECT_LT(halfWay.width(), lying.width());
    EXPECT_GT(halfWay.height(), lying.height());
    EXPECT_LT(halfWay.height(), standing.height());
    EXPECT_EQ(crop->displayedCropRect(), middleQuarter(halfWay)) << "the tool glides with the image";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&editor, QStringLiteral("re-fit-half-way")).isEmpty());

    refit().setCurrentTime(refit().duration());
    EXPECT_EQ(editor.shownImageRect(), standing);
    EXPECT_EQ(crop->displayedCropRect(), middleQuarter(standing));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&editor, QStringLiteral("re-fit-ended")).isEmpty());

    // A new view size is not animated, even while a re-fit runs.
    ASSERT_TRUE(deliver(0));
    ASSERT_NE(refit().state(), QAbstractAnimation::Stopped);
    editor.resize(600, 400);
    // No events are processed between the resize and this check, so the view must stop the glide
    // within the resize itself. The image then stands at once at its place for 600 x 400, which is
    // (24, 62, 552, 276).
    EXPECT_EQ(refit().state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(editor.shownImageRect(), editor.imageRect());
    EXPECT_EQ(crop->cropGeometry().imageRect, editor.imageRect());
}

TEST_F(FramePlayerEditorTransitionTest, ADragOnTheTimelineEndsShowingTheFrameAtTheReleasePosition)
{
    // The cursor track of a timeline 328 points wide spans x 18...310: frame j of 5 stands at x 18 + 73 j.
    FramePlayerSliderView timeline;
    timeline.resize(328, 40);
    timeline.setFramePlayer(frames.player);
    timeline.show();
    // Frames 0 to 4 stand at x 18, 91, 164, 237 and 310.
    const auto at = [](int index) { return QPoint(18 + 73 * index, 20); };

    QTest::mousePress(&timeline, Qt::LeftButton, {}, at(0));
    for (const int index : {1, 2, 4}) {
        QTest::mouseMove(&timeline, at(index));
        ASSERT_TRUE(deliver(index)) << index;
    }
    // The drag turns back from frame 4, which stands, to frame 3, which lies. The end of the
    // gesture thus needs both a new picture and a glide back to the lying shape.
    QTest::mouseMove(&timeline, at(3));
    QTest::mouseRelease(&timeline, Qt::LeftButton, {}, at(3));
    ASSERT_TRUE(deliver(3));
    // Both animations must be at rest before the grab, or the grey and the rectangle would be read
    // from a moment in between.
    ASSERT_TRUE(processEventsUntil([&] { return !editor.transition().isFading() && refit().state() == QAbstractAnimation::Stopped; }));
    EXPECT_EQ(frames.player->displayedFrame(), frames.frames[3]);
    EXPECT_EQ(editor.shownImageRect(), platform::Rect(24, 87, 452, 226));
    EXPECT_NEAR(centreGrey(), GreyFramePlayer::grey(3), 2);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&editor, QStringLiteral("after-a-drag")).isEmpty());
}

TEST(PlayerToolbarViewTest, TheBackgroundStaysBehindTheControlsAndFollowsTheSize)
{
    PlayerToolbarView bar;
    auto* early = new QToolButton(&bar);
    auto* late = new QToolButton(&bar);
    bar.resize(400, 44);
    bar.show();
    ASSERT_TRUE(processEventsUntil([&] { return bar.backgroundBox().width() == 400; }));
    const QObjectList& children = bar.children();
    // Qt paints sibling widgets in the order of the children list, so a lower index means further
    // back.
    EXPECT_LT(children.indexOf(&bar.backgroundBox()), children.indexOf(early));
    EXPECT_LT(children.indexOf(&bar.backgroundBox()), children.indexOf(late)) << "a control added later is drawn over it too";
    EXPECT_EQ(bar.backgroundBox().geometry(), QRect(0, 0, 400, 44));
    bar.resize(200, 30);
    // The box may follow only when events are processed, so its geometry is waited for rather than
    // read straight after the resize.
    EXPECT_TRUE(processEventsUntil([&] { return bar.backgroundBox().geometry() == QRect(0, 0, 200, 30); }));
}

} // namespace
