/*
 * Checks how the editor view fits a picture into its bounds, how its PictureTransition fades and
 * glides when the player's frame changes, and when it shows a movie instead of the frame image.
 * Known greys from a GreyFramePlayer let one grabbed pixel tell which picture is on screen. The
 * movie comes from the ten-second previewer, and the event loop has to turn before the view takes
 * that movie up or goes back to the frame image.
 */
#include "Vellora/app/views/preview/VideoPreviewEditorView.h"
#include "Vellora/tests/app/views/player/GreyFramePlayer.h"
#include "Vellora/tests/app/views/preview/PreviewMovieFixture.h"

#include "testing/WindowGrab.h"

#include <QtTest/QTest>

using namespace vellora;
using vellora_testing::GreyFramePlayer;
using vellora_testing::processEventsUntil;

namespace {

TEST(VideoPreviewEditorView, FitsTheFrameShapeInsideTheMargin)
{
    struct Case {
        const char* name;
        QSize image;
        QRectF expected;
    };
    // The margin of 24 leaves 452 x 352 of the 500 x 400 view. The wide frame fills the width: its
    // height is 452 * 1080 / 1920 = 254.25, and half of the remaining 97.75 puts its top at 24 +
    // 48.875. The tall frame fills the height: its width is 352 / 2 = 176 and its left edge 24 +
    // 138 = 162.
    const std::vector<Case> cases{
        {"no image", {}, {24, 24, 452, 352}},
        {"a wide frame", {1920, 1080}, {24, 72.875, 452, 254.25}},
        {"a tall frame", {1000, 2000}, {162, 24, 176, 352}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoPreviewEditorView::contentRect(QRectF(0, 0, 500, 400), c.image), c.expected) << c.name;

    VideoPreviewEditorView unbound;
    unbound.resize(500, 400);
    EXPECT_EQ(unbound.sizeHint(), QSize(100, 100));
    EXPECT_EQ(unbound.contentRect(), QRectF(24, 24, 452, 352));
    EXPECT_TRUE(unbound.showsFrameImage());
}

TEST(VideoPreviewEditorView, ANewFrameImageFadesInAndANewShapeGlidesWhileBindingShowsAtOnce)
{
    GreyFramePlayer frames;
    VideoPreviewEditorView view;
    view.resize(500, 400);
    view.show();
    ASSERT_TRUE(frames.deliver(0, [] { return true; }));
    view.setFramePlayer(frames.player);
    PictureTransition& transition = view.transition();
    EXPECT_FALSE(transition.isFading()) << "a bound player's frame shows at once";
    EXPECT_EQ(transition.refitAnimation().state(), QAbstractAnimation::Stopped);
    const auto centreGrey = [&] { return view.grab().toImage().pixelColor(view.rect().center()).red(); };

    ASSERT_TRUE(frames.deliver(1, [&] { return transition.isFading(); }));
    // Paused before its time is set, the fade cannot run on during the grab, so the pixel belongs
    // to the half-way point: the mean of both greys, give or take 3.
    transition.fadeAnimation().pause();
    transition.fadeAnimation().setCurrentTime(transition.fadeAnimation().duration() / 2);
    EXPECT_NEAR(centreGrey(), (GreyFramePlayer::grey(0) + GreyFramePlayer::grey(1)) / 2, 3);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&view, QStringLiteral("cross-fade-half-way")).isEmpty());

    // The standing frame comes during the fade: it shows whole at once, and its shape glides in.
    ASSERT_TRUE(frames.deliver(4, [&] { return view.sizeHint() == QSize(240, 480); }));
    ASSERT_EQ(transition.refitAnimation().state(), QAbstractAnimation::Running);
    EXPECT_FALSE(transition.isFading());
    EXPECT_NEAR(centreGrey(), GreyFramePlayer::grey(4), 2);
    transition.refitAnimation().pause();
    transition.refitAnimation().setCurrentTime(transition.refitAnimation().duration() / 2);
    // At 240 x 480 the new frame ends up 176 wide, like the tall frame above. Half-way the width
    // must lie between that and the full 452, while the centre stays in the middle of the view.
    const QRectF halfWay = transition.shownRect(view.contentRect());
    EXPECT_GT(halfWay.width(), 176);
    EXPECT_LT(halfWay.width(), 452);
    EXPECT_EQ(halfWay.center(), QPointF(250, 200));
    transition.refitAnimation().setCurrentTime(transition.refitAnimation().duration());
    EXPECT_EQ(transition.shownRect(view.contentRect()), QRectF(162, 24, 176, 352));

    view.setFramePlayer(nullptr);
    EXPECT_EQ(transition.refitAnimation().state(), QAbstractAnimation::Stopped) << "unbinding shows the empty area at once";
    EXPECT_FALSE(transition.isFading());
}

TEST(VideoPreviewEditorView, ShowsTheMovieOnlyWhileItIsUpToDateAndPlaysItOnDoubleClick)
{
    const auto timelapse = std::make_shared<Timelapse>();
    timelapse->appendFrames({TimelapseFrame(QUrl(QStringLiteral("file:///frames/0.jpg")))});
    const auto previewer = vellora_testing::tenSecondPreviewer(timelapse);
    VideoPreviewEditorView view;
    view.resize(500, 400);
    view.setVideoPreviewer(previewer);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const QPoint centre = view.rect().center();
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(view.showsFrameImage()) << "without a movie a double click does nothing";

    previewer->generatePreview();
    ASSERT_TRUE(vellora_testing::waitForPreview(*previewer));
    // A finished job is not enough: the view must have taken the movie up before the clicks below
    // can reach it.
    ASSERT_TRUE(processEventsUntil([&] { return view.shownMovie() == previewer->asset(); }));
    VideoPreviewerAsset& movie = *previewer->asset();
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(movie.isPaused()) << "a single click does nothing";
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(movie.isPlaying());
    EXPECT_EQ(movie.rate(), movie.userRate());
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(movie.isPaused());

    // Other pictures make the movie out of date: the frame image comes back.
    ImageBlending blending;
    blending.method = ImageBlending::Method::average;
    timelapse->setImageBlending(blending);
    ASSERT_TRUE(processEventsUntil([&] { return view.showsFrameImage(); }));
    // The movie was left paused above, so it would be playing now if this double click still
    // reached it.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(movie.isPaused());
}

} // namespace
