/*
 * Checks how the view places a picture on its cards, what it does when the picture is taken away,
 * and which colours end up on screen. The tests set a size and an image, then read the rectangles
 * the view derives from them, count its paints through a subclass, or probe pixels of a saved
 * grab.
 */
#include "Vellora/app/views/frames/FrameSetView.h"

#include "testing/EventLoop.h"
#include "testing/WindowGrab.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using vellora::FrameSetView;
using vellora_testing::processEventsUntil;

namespace {

// One flat colour, so that a single pixel tells the picture from the white cards.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(70, 120, 170));
    return image;
}

// Counts the view's paints, so that a test sees whether a change asked for one.
class CountingFrameSetView : public FrameSetView {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        FrameSetView::paintEvent(event);
    }
};

TEST(FrameSetView, AWideImageFitsTheViewLessItsMarginsWithCardsAround)
{
    FrameSetView view;
    view.resize(200, 400);
    view.setImage(picture(400, 100));
    // The area is 184 x 364 from (8, 18); 400 x 100 fits as 184 x 46, centred.
    EXPECT_EQ(view.imageRect(), QRectF(8, 18 + (364 - 46) / 2.0, 184, 46));
    EXPECT_EQ(view.cardRect(), view.imageRect().adjusted(-8, -8, 8, 8));
    // The hint adds 8 to the image's width and 18 to its height: 400 + 8 and 100 + 18.
    EXPECT_EQ(view.sizeHint(), QSize(408, 118));
}

TEST(FrameSetView, NoImageClearsThePictureAndTheCardsStay)
{
    CountingFrameSetView view;
    view.resize(300, 300);
    const QImage shown = picture(300, 200);
    view.setImage(shown);
    const QRectF cards = view.cardRect();
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(processEventsUntil([&] { return view.paints > 0; }));
    // Reset after the first paint, so that the counts below belong to the setImage calls alone.
    view.paints = 0;
    view.setImage(shown);
    QTest::qWait(50);
    EXPECT_EQ(view.paints, 0) << "the same image again changes nothing";
    view.setImage(std::nullopt);
    EXPECT_FALSE(view.image().has_value());
    EXPECT_EQ(view.cardRect(), cards);
    // Without an image the view falls back to a plain widget's hint.
    EXPECT_EQ(view.sizeHint(), QWidget().sizeHint());
    EXPECT_TRUE(processEventsUntil([&] { return view.paints > 0; })) << "no image is a change";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&view, QStringLiteral("no-picture")).isEmpty());
}

TEST(FrameSetView, IsGrabbedWithAPicture)
{
    FrameSetView view;
    view.resize(320, 280);
    view.setImage(picture(600, 400));
    const QString grab = vellora_testing::saveWindowGrab(&view, QStringLiteral("frame-set"));
    ASSERT_FALSE(grab.isEmpty());
    // 600 x 400 fits 304 x 244 as 304 x 203 from (8, 39); the front card is 8 larger all round.
    const QImage shown(grab);
    // The picture covers rows 39 to about 242, so 238 is just inside it, while 34 and 245 fall in
    // the card's border of 8.
    EXPECT_EQ(shown.pixelColor(160, 140), QColor(70, 120, 170)) << "the picture";
    EXPECT_EQ(shown.pixelColor(160, 34), QColor(Qt::white)) << "the card above it";
    EXPECT_EQ(shown.pixelColor(160, 238), QColor(70, 120, 170)) << "the picture's last rows";
    EXPECT_EQ(shown.pixelColor(160, 245), QColor(Qt::white)) << "the card below it";
}

} // namespace
