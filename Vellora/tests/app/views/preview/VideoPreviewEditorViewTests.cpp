#include "Vellora/app/views/preview/VideoPreviewEditorView.h"
#include "Vellora/tests/app/views/preview/PreviewMovieFixture.h"

#include <QtTest/QTest>

using namespace vellora;
using vellora_testing::processEventsUntil;

namespace {

TEST(VideoPreviewEditorView, FitsTheFrameShapeInsideTheMargin)
{
    struct Case {
        const char* name;
        QSize image;
        QRectF expected;
    };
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
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(movie.isPaused());
}

} // namespace
