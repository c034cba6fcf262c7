#include "Vellora/app/views/frames/FrameSetView.h"

#include "testing/WindowGrab.h"

#include <gtest/gtest.h>

using vellora::FrameSetView;

namespace {

QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(70, 120, 170));
    return image;
}

TEST(FrameSetView, AWideImageFitsTheViewLessItsMarginsWithCardsAround)
{
    FrameSetView view;
    view.resize(200, 400);
    view.setImage(picture(400, 100));
    // The area is 184 x 364 from (8, 18); 400 x 100 fits as 184 x 46, centred.
    EXPECT_EQ(view.imageRect(), QRectF(8, 18 + (364 - 46) / 2.0, 184, 46));
    EXPECT_EQ(view.cardRect(), view.imageRect().adjusted(-8, -8, 8, 8));
    EXPECT_EQ(view.sizeHint(), QSize(408, 118));
}

TEST(FrameSetView, NoImageClearsThePictureAndTheCardsStay)
{
    FrameSetView view;
    view.resize(300, 300);
    const QImage shown = picture(300, 200);
    view.setImage(shown);
    const QRectF cards = view.cardRect();
    view.setImage(shown);
    EXPECT_EQ(view.image()->cacheKey(), shown.cacheKey()) << "the same image again changes nothing";
    view.setImage(std::nullopt);
    EXPECT_FALSE(view.image().has_value());
    EXPECT_EQ(view.cardRect(), cards);
    EXPECT_EQ(view.sizeHint(), QWidget().sizeHint());
}

TEST(FrameSetView, IsGrabbedWithAPicture)
{
    FrameSetView view;
    view.resize(320, 280);
    view.setImage(picture(600, 400));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&view, QStringLiteral("frame-set")).isEmpty());
}

} // namespace
