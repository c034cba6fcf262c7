#include "Vellora/app/views/preview/VideoPreviewSliderView.h"
#include "Vellora/tests/app/views/preview/PreviewMovieFixture.h"

#include "Corvane/graphics/MediaTimeExtensions.h"

#include <QtTest/QTest>

using namespace vellora;
using vellora_testing::processEventsUntil;

namespace {

// A timeline 328 points wide: the slider spans x 14...314 (clip fractions),
// the cursor track x 18...310 (cursor fractions); the clip controls are the
// 14 points outside the clip's ends.
class VideoPreviewSliderViewTest : public testing::Test {
protected:
    VideoPreviewSliderViewTest()
    {
        timelapse->appendFrames({TimelapseFrame(QUrl(QStringLiteral("file:///frames/0.jpg")))});
        timeline.resize(328, 40);
        timeline.show();
    }

    void press(double x) { QTest::mousePress(&timeline, Qt::LeftButton, {}, QPoint(int(x), 20)); }
    void drag(double x) { QTest::mouseMove(&timeline, QPoint(int(x), 20)); }
    void release(double x) { QTest::mouseRelease(&timeline, Qt::LeftButton, {}, QPoint(int(x), 20)); }
    static double seconds(const platform::MediaTime& time) { return corvane::safeSeconds(time); }

    std::shared_ptr<Timelapse> timelapse = std::make_shared<Timelapse>();
    std::shared_ptr<VideoPreviewer> previewer = vellora_testing::tenSecondPreviewer(timelapse);
    VideoPreviewSliderView timeline;
};

TEST_F(VideoPreviewSliderViewTest, ClicksSeekTheMovieAccuratelyAndClipEndsNeverCross)
{
    timeline.setPreviewer(previewer);
    EXPECT_FALSE(timeline.isActive()) << "no movie yet";
    EXPECT_EQ(timeline.position(), 0.5);
    previewer->generatePreview();
    ASSERT_TRUE(vellora_testing::waitForPreview(*previewer));
    ASSERT_TRUE(processEventsUntil([&] { return timeline.boundAsset() == previewer->asset(); })) << "a new movie is taken up without rebinding";
    VideoPreviewerAsset& movie = *previewer->asset();
    EXPECT_NEAR(seconds(movie.duration()), 10, 1e-6);
    EXPECT_TRUE(timeline.isActive());

    // A quarter of the track is 2.5 seconds into the movie.
    press(18 + 0.25 * 292);
    release(18 + 0.25 * 292);
    EXPECT_NEAR(seconds(movie.currentTime()), 2.5, 1e-3);
    ASSERT_TRUE(processEventsUntil([&] { return std::abs(timeline.position() - 0.25) < 1e-3; }));

    // Keys sent to the timeline step the movie a frame and play or pause it.
    QTest::keyClick(&timeline, Qt::Key_Right);
    EXPECT_TRUE(processEventsUntil([&] { return seconds(movie.currentTime()) > 2.5 + 1e-3; })) << "a step lands once decoded";
    QTest::keyClick(&timeline, Qt::Key_Left);
    EXPECT_TRUE(processEventsUntil([&] { return std::abs(seconds(movie.currentTime()) - 2.5) < 1e-3; }));
    QTest::keyClick(&timeline, Qt::Key_Space);
    EXPECT_TRUE(movie.isPlaying());
    QTest::keyClick(&timeline, Qt::Key_Space);
    EXPECT_FALSE(movie.isPlaying());
    movie.seekAccurately(platform::MediaTime::makeWithSeconds(2.5, 600));

    // The clip end to the middle, then the clip start dragged past it: the
    // movie refuses every start after the end, so the start stays at 3 s.
    press(320);
    drag(14 + 0.5 * 300 + 6);
    release(14 + 0.5 * 300 + 6);
    EXPECT_NEAR(seconds(movie.clipEnd()), 5, 1e-3);
    EXPECT_NEAR(seconds(movie.currentTime()), 2.5, 1e-3) << "the cursor goes back where it was";
    press(7);
    drag(14 + 0.3 * 300 - 7);
    EXPECT_NEAR(seconds(movie.clipStart()), 3, 1e-3);
    drag(14 + 0.8 * 300 - 7);
    release(14 + 0.8 * 300 - 7);
    EXPECT_NEAR(seconds(movie.clipStart()), 3, 1e-3);
    EXPECT_NEAR(timeline.clipStart(), 0.3, 1e-3);
    EXPECT_NEAR(timeline.clipEnd(), 0.5, 1e-3);

    // A movie gone out of date: the timeline is inactive and clicks do nothing.
    ImageBlending blending;
    blending.method = ImageBlending::Method::lighten;
    timelapse->setImageBlending(blending);
    EXPECT_FALSE(timeline.isActive());
    EXPECT_FALSE(timeline.showsCursor());
    press(18 + 0.75 * 292);
    release(18 + 0.75 * 292);
    EXPECT_NEAR(seconds(movie.currentTime()), 2.5, 1e-3) << "the old movie is left alone at once";
    ASSERT_TRUE(processEventsUntil([&] { return timeline.boundAsset() == nullptr; }));
    press(18 + 0.75 * 292);
    release(18 + 0.75 * 292);
    EXPECT_NEAR(seconds(movie.currentTime()), 2.5, 1e-3);
}

} // namespace
