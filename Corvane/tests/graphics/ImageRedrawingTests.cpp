/*
 * Checks the functions that redraw an image into a new bitmap: turning by orientation, scaling,
 * cropping, transforming and copying. Results are mostly compared byte by byte, with
 * patternPicture exposing misplaced pixels and markedPicture showing where one corner went. Turns
 * are also checked against drawnUpright, which reaches the same picture through a drawing context.
 * Where a message on standard output belongs to the behaviour, it is captured around the call and
 * compared as a whole.
 */
#include "Corvane/graphics/ImageRedrawing.h"
#include "Corvane/graphics/ImageReading.h"
#include "Corvane/tests/graphics/ImageTestPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using corvane_testing::Corner;
using corvane_testing::markedPicture;
using corvane_testing::patternPicture;
using corvane_testing::redCorner;
using platform::AffineTransform;
using platform::Image;

namespace {

// Returns the bytes in storage order without looking at the layout, so a caller with an
// alpha-first image has to reorder them itself. Row 0 is the top one.
std::array<std::uint8_t, 4> pixelAt(const Image& image, int x, int y)
{
    const std::uint8_t* pixel = image.bitmap().pixel(x, y);
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

// Turning upright drawn the long way: rotate by the angle and scale in a
// y-up context around its centre.
std::optional<Image> drawnUpright(const Image& image, int exifOrientation)
{
    // One row for each of the orientations 2 to 8, hence the index minus 2. Orientation 1 has no
    // row and must not be passed.
    const double pi = std::numbers::pi;
    const struct {
        double angle, sx, sy;
    } table[] = {{0, -1, 1}, {pi, 1, 1}, {pi, -1, 1}, {3 * pi / 2, 1, -1}, {3 * pi / 2, 1, 1}, {pi / 2, 1, -1},
                  {pi / 2, 1, 1}};
    const auto [angle, sx, sy] = table[exifOrientation - 2];
    const double w = image.width();
    const double h = image.height();
    // The bounds of the turned rectangle give the new size, so 6 x 4 becomes 4 x 6 after a quarter
    // turn. Rounding is needed because the sine and cosine of these angles are not exact in
    // doubles.
    const platform::Rect turned = platform::Rect(0, 0, w, h).applying(AffineTransform::rotation(angle));
    const int width = static_cast<int>(std::round(turned.width()));
    const int height = static_cast<int>(std::round(turned.height()));
    return corvane::images::draw(width, height, [&](platform::BitmapContext& context) {
        // The steps reach the picture in reverse: it is drawn centred on the origin, mirrored,
        // turned and then moved to the middle of the new bitmap. Another order would turn it about
        // a corner and push it out of view.
        context.translateBy(width / 2.0, height / 2.0);
        context.rotateBy(angle);
        context.scaleBy(sx, sy);
        context.drawImage(image, platform::Rect(-w / 2, -h / 2, w, h));
    });
}

TEST(ImageRedrawingTest, OrientedMovesPixelsAsTheRotationTableDraws)
{
    const Image stored = patternPicture(6, 4);
    // Orientation 1 gives back the same object without a redraw, while numbers outside 1 to 8 give
    // no image.
    EXPECT_TRUE(corvane::oriented(stored, 1)->isSameObject(stored));
    EXPECT_FALSE(corvane::oriented(stored, 0));
    EXPECT_FALSE(corvane::oriented(stored, 9));
    EXPECT_FALSE(corvane::unoriented(stored, 9));
    for (int exif = 2; exif <= 8; ++exif) {
        SCOPED_TRACE(exif);
        const auto upright = corvane::oriented(stored, exif);
        const auto drawn = drawnUpright(stored, exif);
        ASSERT_TRUE(upright && drawn);
        // Orientations 5 to 8 include a quarter turn, so the sides swap and 6 x 4 becomes 4 x 6.
        EXPECT_EQ(upright->width(), exif >= 5 ? 4 : 6);
        EXPECT_EQ(upright->bitmap().bytes, drawn->bitmap().bytes);
        // Undoing the turn must restore the stored bytes exactly, so nothing may be resampled on
        // the way.
        const auto back = corvane::unoriented(*upright, exif);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->bitmap().bytes, stored.bitmap().bytes);
    }
    // Orientations 5 and 7 mirror across a diagonal and are their own inverse. For 6 and 8 this
    // would fail, as they undo each other.
    EXPECT_EQ(corvane::unoriented(stored, 5)->bitmap().bytes, corvane::oriented(stored, 5)->bitmap().bytes);
    EXPECT_EQ(corvane::unoriented(stored, 7)->bitmap().bytes, corvane::oriented(stored, 7)->bitmap().bytes);
    EXPECT_EQ(redCorner(*corvane::rotatedRight(markedPicture(40, 30))), Corner::topRight);
    EXPECT_EQ(redCorner(*corvane::rotatedLeft(markedPicture(40, 30))), Corner::bottomLeft);
}

TEST(ImageRedrawingTest, CaptureOrientations)
{
    using platform::CaptureVideoOrientation;
    // With sides of 40 and 30, a swapped width and height shows in the size as well as in the
    // corner.
    const Image picture = markedPicture(40, 30);
    const struct {
        CaptureVideoOrientation orientation;
        int width, height;
        Corner marker;
    } table[] = {
        {CaptureVideoOrientation::portrait, 30, 40, Corner::topRight},
        {CaptureVideoOrientation::portraitUpsideDown, 30, 40, Corner::bottomLeft},
        {CaptureVideoOrientation::landscapeRight, 40, 30, Corner::topLeft},
        {CaptureVideoOrientation::landscapeLeft, 40, 30, Corner::bottomRight},
    };
    for (const auto& [orientation, width, height, marker] : table) {
        SCOPED_TRACE(static_cast<int>(orientation));
        // Pixels as stored count as landscapeRight, so that row keeps size and corner, and the
        // others are turned relative to it.
        const auto redrawn = corvane::oriented(picture, orientation);
        ASSERT_TRUE(redrawn);
        EXPECT_EQ(redrawn->width(), width);
        EXPECT_EQ(redrawn->height(), height);
        EXPECT_EQ(redCorner(*redrawn), marker);
    }
    // Size and corner could agree while other pixels differ, so portrait is also compared in full
    // with a turn to the right.
    EXPECT_EQ(corvane::oriented(picture, CaptureVideoOrientation::portrait)->bitmap().bytes,
              corvane::rotatedRight(picture)->bitmap().bytes);

    // An orientation outside the four above prints a message and still yields the picture
    // unchanged, unlike an EXIF number out of range, which yields nothing.
    testing::internal::CaptureStdout();
    const auto unknown = corvane::oriented(picture, static_cast<CaptureVideoOrientation>(7));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NOT SUPPORTED AVCAPTUREVIDEOORIENTATION\n");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->bitmap().bytes, picture.bitmap().bytes);
}

TEST(ImageRedrawingTest, FittingResizingAndCropping)
{
    const Image picture = patternPicture(40, 30);
    // The scale is the smaller of the two side ratios and may enlarge. For 1000 x 400 it is
    // min(25, 13.33), so the width is 533.3, rounded to 533. For 20 x 30 it is min(0.5, 1), giving
    // 20 x 15.
    const struct {
        platform::Size box;
        int width, height;
    } fits[] = {{{1000, 1000}, 1000, 750}, {{1000, 400}, 533, 400}, {{20, 30}, 20, 15}};
    for (const auto& [box, width, height] : fits) {
        const auto fitted = corvane::fitting(picture, box);
        ASSERT_TRUE(fitted);
        EXPECT_EQ(corvane::size(*fitted), (platform::Size{double(width), double(height)}));
    }
    // Fractional sizes are rounded to the nearest pixel, with a half going up: 2.5 gives 3 and 2.4
    // gives 2.
    EXPECT_EQ(corvane::size(*corvane::resizing(picture, {2.5, 2.4})), (platform::Size{3, 2}));

    const Image wide = patternPicture(100, 50);
    // The fraction is taken off at both ends of a side: 100 - 2 * 10 = 80 and 50 - 2 * 5 = 40.
    const auto centre = corvane::cropping(wide, 0.1);
    ASSERT_TRUE(centre);
    EXPECT_EQ(corvane::size(*centre), (platform::Size{80, 40}));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{79, 39}, std::pair{31, 17}})
        EXPECT_EQ(pixelAt(*centre, x, y), pixelAt(wide, x + 10, y + 5)) << x << "," << y;
    // One fraction, a pair of fractions and insets in pixels must describe the same crop.
    EXPECT_EQ(corvane::cropping(wide, corvane::CropFractions{0.1, 0.1})->bitmap().bytes, centre->bitmap().bytes);
    EXPECT_EQ(corvane::cropping(wide, corvane::CropInsets{10, 5})->bitmap().bytes, centre->bitmap().bytes);
}

TEST(ImageRedrawingTest, ApplyingKeepsTheTransformedBoundsWhereTheyFall)
{
    const Image picture = patternPicture(10, 5);
    const auto doubled = corvane::applying(picture, AffineTransform::scale(2, 2));
    ASSERT_TRUE(doubled);
    EXPECT_EQ(corvane::size(*doubled), (platform::Size{20, 10}));
    // The far corner is opaque, so the enlarged picture reaches the edge of its bitmap.
    EXPECT_EQ(pixelAt(*doubled, 19, 9)[3], 255);

    // A quarter turn puts the picture left of the origin: the bitmap has the
    // turned size and nothing in it.
    const auto turned = corvane::applying(picture, AffineTransform::rotation(std::numbers::pi / 2));
    ASSERT_TRUE(turned);
    // The turned picture spans x from -5 to 0, while the bitmap starts at 0. Only the size follows
    // the transform; the origin is not shifted to fit.
    EXPECT_EQ(corvane::size(*turned), (platform::Size{5, 10}));
    EXPECT_EQ(turned->bitmap().bytes, std::vector<std::uint8_t>(turned->bitmap().bytes.size(), 0));
}

TEST(ImageRedrawingTest, DrawingContextsAndCopies)
{
    const auto drawn = corvane::images::draw(4, 3, [](platform::BitmapContext& context) {
        context.painter().fillRect(QRectF(0, 0, 1, 1), QColor(255, 0, 0));
    });
    ASSERT_TRUE(drawn);
    EXPECT_EQ(pixelAt(*drawn, 0, 2), (std::array<std::uint8_t, 4>{255, 0, 0, 255})); // y grows upwards
    EXPECT_EQ(pixelAt(*drawn, 0, 0)[3], 0);

    const auto blank = corvane::images::empty(3, 2);
    ASSERT_TRUE(blank);
    // 3 x 2 pixels of four bytes make 24, so rows carry no padding.
    EXPECT_EQ(blank->bitmap().bytes, std::vector<std::uint8_t>(24, 0));

    const Image picture = patternPicture(7, 5);
    const auto copy = corvane::drawnCopy(picture);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isSameObject(picture));
    EXPECT_EQ(copy->bitmap().bytes, picture.bitmap().bytes);
    const auto alphaFirst = corvane::argbDrawnCopy(picture);
    ASSERT_TRUE(alphaFirst);
    EXPECT_EQ(alphaFirst->bitmap().layout, platform::BitmapLayout::argb);
    const std::uint8_t* argb = alphaFirst->bitmap().pixel(3, 2);
    // Alpha comes first in this layout, so it is moved to the end before comparing with the RGBA
    // source.
    EXPECT_EQ((std::array<std::uint8_t, 4>{argb[1], argb[2], argb[3], argb[0]}), pixelAt(picture, 3, 2));
    // Redraws read either layout.
    EXPECT_EQ(corvane::oriented(*alphaFirst, 3)->bitmap().bytes, corvane::oriented(picture, 3)->bitmap().bytes);

    // The offset is in bytes: (1 * 10 + 2) * 4 = 48.
    EXPECT_EQ(corvane::offset(*corvane::images::empty(10, 3), 2, 1), 48);
    EXPECT_EQ(corvane::nsImage(picture).size(), (platform::Size{7, 5}));
}

TEST(ImageRedrawingTest, BitmapsThatCannotBeMadeGiveNoImage)
{
    const Image picture = patternPicture(10, 10);
    // The calls are wrapped in functions so that they run one at a time inside the capture below.
    // The sizes fail in different ways: zero, negative, 40 GB of pixels, not a number, and too
    // large for an int. Cropping 0.6 from both ends leaves 1 - 1.2, less than nothing.
    const std::function<std::optional<Image>()> impossible[] = {
        [] { return corvane::images::empty(0, 5); },
        [] { return corvane::images::argbDraw(5, -1, [](platform::BitmapContext&) {}); },
        [] { return corvane::images::empty(100'000, 100'000); },
        [&] { return corvane::resizing(picture, {std::nan(""), 10}); },
        [&] { return corvane::resizing(picture, {1e300, 10}); },
        [&] { return corvane::cropping(picture, 0.6); },
    };
    for (std::size_t index = 0; index < std::size(impossible); ++index) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(impossible[index]()) << index;
        // The text is compared exactly, so the message has to keep its spelling and its line
        // break.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "CGContext.createRGBBitmapContex cannot create context\n")
            << index;
    }
}

} // namespace
