/*
 * Checks the helpers that place, weight, filter and render an image recipe, by comparing extents
 * or by rendering and reading the numbers back. Flat pictures come from solid, so the one pixel
 * read by firstPixel can stand for the whole picture. The depth test instead encodes a strip as
 * TIFF and as PNG, reads both as recipes and renders them to floats. Its encoders and its
 * expectations both take their colours from deepColour and their length from stripWidth, so the
 * two sides cannot drift apart.
 */
#include "Corvane/graphics/ImageRecipeHelpers.h"

#include "Platform/imaging/Image.h"
#include "testing/TemporaryFolder.h"

#include <QtCore/QBuffer>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

using platform::ImageFilter;
using platform::ImageRecipe;
using platform::Rect;

namespace {

// The bytes are stored as given, so the caller must already have multiplied the colour by alpha.
// The calls here pass alpha 255, where both forms are equal.
ImageRecipe solid(int width, int height, std::array<std::uint8_t, 4> premultiplied)
{
    platform::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::copy(premultiplied.begin(), premultiplied.end(), bitmap.pixel(x, y));
    return ImageRecipe(platform::Image(std::move(bitmap)));
}

// The slack of 0.005 lets expectations be written with two decimals, such as 133.33 for 400 / 3.
void expectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 0.005);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 0.005);
    EXPECT_NEAR(actual.size.width, expected.size.width, 0.005);
    EXPECT_NEAR(actual.size.height, expected.size.height, 0.005);
}

// Renders the pixel at the low-x, high-y corner of the extent as premultiplied floats. EXPECT is
// used because gtest's ASSERT macros need a function returning void; after a failed render the
// caller still gets an array to compare.
std::array<float, 4> firstPixel(const ImageRecipe& image)
{
    std::array<float, 4> pixel{};
    const Rect extent = image.extent();
    EXPECT_TRUE(platform::RenderContext(1).render(image, {extent.minX(), extent.maxY() - 1, 1, 1}, pixel.data(), 4));
    return pixel;
}

} // namespace

TEST(ImageRecipeHelpers, PlacementInARectangle)
{
    const ImageRecipe offset
        = solid(100, 50, {0, 0, 0, 255}).transformed(platform::AffineTransform::translation(10, 10));
    // Centring starts from the extent, so the earlier shift of 10 drops out: (200 - 100) / 2 = 50
    // and (200 - 50) / 2 = 75.
    expectRect(corvane::centered(offset, {0, 0, 200, 200}).extent(), {50, 75, 100, 50});

    const ImageRecipe landscape = solid(400, 300, {0, 0, 0, 255});
    // Filling scales by the larger of 100 / 400 and 100 / 300. The width becomes 133.33 and starts
    // at (100 - 133.33) / 2 = -16.67.
    expectRect(corvane::aspectFill(landscape, {0, 0, 100, 100}).extent(), {-16.67, 0, 133.33, 100});
    // Fitting scales by the smaller ratio, 0.25, which gives 100 x 75 and leaves (100 - 75) / 2 =
    // 12.5 on either side.
    expectRect(corvane::aspectFit(landscape, {0, 0, 100, 100}).extent(), {0, 12.5, 100, 75});
    // A 4:3 frame filling 1920 x 1080 overflows by 180 at the top and the bottom.
    expectRect(corvane::aspectFill(landscape, {0, 0, 1920, 1080}).extent(), {0, -180, 1920, 1440});

    // The fitted frame covers rows 12.5 to 87.5 of the output: the two rows it
    // half covers are half transparent, the bands above and below clear.
    const auto bitmap
        = platform::RenderContext(1).createBitmap(corvane::aspectFit(landscape, {0, 0, 100, 100}), {0, 0, 100, 100});
    ASSERT_TRUE(bitmap);
    // Half of 255 is 127.5, which must come out as 128. Rows 12 and 87 mirror each other, so the
    // check holds whichever end rows are counted from.
    const std::vector<std::pair<int, int>> rowAlphas{{11, 0}, {12, 128}, {13, 255}, {86, 255}, {87, 128}, {88, 0}};
    for (const auto& [row, alpha] : rowAlphas)
        EXPECT_EQ(bitmap->pixel(50, row)[3], alpha) << row;
}

TEST(ImageRecipeHelpers, ColourMatrixWeighting)
{
    const ImageRecipe image = solid(2, 2, {200, 100, 40, 255});
    // A weight of 1 must hand back the same recipe, with no step added to it.
    EXPECT_TRUE(corvane::withAlphaBlending(image, 1).isSameRecipe(image));

    // Straight colour kept, alpha times 0.25: premultiplied values all scale.
    const auto quarter = firstPixel(corvane::withAlphaBlending(image, 0.25));
    EXPECT_NEAR(quarter[0], 0.25 * 200 / 255, 1e-6);
    EXPECT_NEAR(quarter[2], 0.25 * 40 / 255, 1e-6);
    EXPECT_NEAR(quarter[3], 0.25, 1e-6);

    // Only the colour is scaled here: red falls to 0.5 * 200 / 255 = 0.392 while alpha stays 1.
    const auto dimmed = firstPixel(corvane::withColorBlending(image, 0.5));
    EXPECT_NEAR(dimmed[0], 0.5 * 200 / 255, 1e-6);
    EXPECT_NEAR(dimmed[1], 0.5 * 100 / 255, 1e-6);
    EXPECT_NEAR(dimmed[3], 1, 1e-6);
}

TEST(ImageRecipeHelpers, FilterChains)
{
    const ImageRecipe image = solid(2, 2, {128, 64, 32, 255});
    EXPECT_TRUE(corvane::applying(image, {}).isSameRecipe(image));

    // A compositing filter without its background gives no output and is skipped.
    std::vector<ImageFilter> unfinished{*ImageFilter::named("CISourceOverCompositing")};
    EXPECT_TRUE(corvane::applying(image, unfinished).isSameRecipe(image));

    // Filters run in list order: exposure +1 then gamma 2 gives (2v)^2.
    std::vector<ImageFilter> filters{*ImageFilter::named("CIExposureAdjust"), *ImageFilter::named("CIGammaAdjust")};
    filters[0].setValue("inputEV", 1.0);
    filters[1].setValue("inputPower", 2.0);
    const ImageRecipe result = corvane::applying(image, filters);
    // Green shows the order: 64 / 255 = 0.251 doubles to 0.502 and squares to 0.252. With gamma
    // first it would be 0.126.
    EXPECT_NEAR(firstPixel(result)[1], std::pow(2 * 64.0 / 255, 2), 1e-6);
    // Each filter keeps the image it was given.
    const auto gammaInput = filters[1].value(ImageFilter::inputImageKey);
    ASSERT_TRUE(gammaInput);
    // The gamma filter's input must be the brightened picture, 0.502, and not the original 0.251.
    EXPECT_NEAR(firstPixel(std::get<ImageRecipe>(*gammaInput))[1], 2 * 64.0 / 255, 1e-6);
}

TEST(ImageRecipeHelpers, RenderingTheWholeExtent)
{
    const platform::RenderContext context(1);
    // No rectangle is passed, so size and position come from the recipe's extent. The shift must
    // not cost pixels: the last one, (2, 1), still has its blue of 30.
    const auto bitmap = corvane::createBitmap(
        context, solid(3, 2, {10, 20, 30, 255}).transformed(platform::AffineTransform::translation(-7.0, 4.0)));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 3);
    EXPECT_EQ(bitmap->height, 2);
    EXPECT_EQ(bitmap->pixel(2, 1)[2], 30);
    // A bare colour and a default recipe give no extent to size a bitmap from, so the result is
    // empty.
    EXPECT_FALSE(corvane::createBitmap(context, ImageRecipe::filled(platform::ImageColor::black())));
    EXPECT_FALSE(corvane::createBitmap(context, ImageRecipe()));
}

namespace {

// The 16-bit red, green and blue of pixel x of the test strip: neighbours
// differ by less than one 8-bit step, so an 8-bit reading loses them.
std::array<std::uint16_t, 3> deepColour(int x)
{
    // At x = 15 the components have moved by 45, 75 and 105, less than the 257 that one 8-bit step
    // spans in 16 bits, and none wraps around. The casts are needed because the sums are ints,
    // which braces refuse to narrow.
    return {static_cast<std::uint16_t>(0x1200 + 3 * x), static_cast<std::uint16_t>(0x8001 + 5 * x),
        static_cast<std::uint16_t>(0xfff0 - 7 * x)};
}

constexpr int stripWidth = 16;

// An uncompressed 16-bit RGB TIFF of one row, little-endian.
QByteArray deepTiff()
{
    QByteArray file;
    // Writes the low byte first by shifting, so the file is the same on a host of either byte
    // order.
    const auto u16 = [&](unsigned value) {
        file.append(static_cast<char>(value & 0xff));
        file.append(static_cast<char>((value >> 8) & 0xff));
    };
    const auto u32 = [&](unsigned value) {
        u16(value & 0xffff);
        u16(value >> 16);
    };
    // Must equal the number of entry calls below, since the later offsets are computed from it.
    constexpr unsigned entries = 10;
    constexpr unsigned directory = 8;
    // The directory is a two-byte count, 12 bytes per entry and a four-byte link: 8 + 2 + 120 + 4
    // = 134. The pixels then start at 140 and take 96 bytes.
    constexpr unsigned bitsAt = directory + 2 + entries * 12 + 4;
    constexpr unsigned pixelsAt = bitsAt + 6;
    constexpr unsigned pixelBytes = stripWidth * 3 * 2;
    file.append("II");
    u16(42);
    u32(directory);
    u16(entries);
    const auto entry = [&](unsigned tag, unsigned type, unsigned count, unsigned value) {
        u16(tag);
        u16(type);
        u32(count);
        // Both branches fill the same four bytes, which keeps an entry at 12. A lone short sits in
        // the first two; otherwise the field holds a long or an offset.
        if (type == 3 && count == 1) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    };
    constexpr unsigned shortType = 3, longType = 4;
    // TIFF wants the entries in ascending tag order, so a new one has to go in its sorted place.
    entry(256, shortType, 1, stripWidth);
    entry(257, shortType, 1, 1);
    // Three shorts need six bytes and do not fit the four-byte field, so the entry points to the
    // three 16s written after the directory.
    entry(258, shortType, 3, bitsAt);
    entry(259, shortType, 1, 1);
    entry(262, shortType, 1, 2);
    entry(273, longType, 1, pixelsAt);
    entry(277, shortType, 1, 3);
    entry(278, shortType, 1, 1);
    entry(279, longType, 1, pixelBytes);
    entry(284, shortType, 1, 1);
    // A zero link ends the chain of directories. These are the final four bytes counted in bitsAt.
    u32(0);
    u16(16);
    u16(16);
    u16(16);
    for (int x = 0; x < stripWidth; ++x) {
        for (const std::uint16_t component : deepColour(x))
            u16(component);
    }
    return file;
}

QByteArray deepPng()
{
    // The format must have 16 bits per channel, or the strip would lose its small steps before it
    // is encoded.
    QImage strip(stripWidth, 1, QImage::Format_RGBX64);
    for (int x = 0; x < stripWidth; ++x) {
        const auto [red, green, blue] = deepColour(x);
        strip.setPixelColor(x, 0, QColor::fromRgba64(red, green, blue));
    }
    QByteArray file;
    QBuffer buffer(&file);
    // QImage writes to an open device. If nothing is written the array stays empty, which the test
    // checks before using it.
    buffer.open(QIODevice::WriteOnly);
    strip.save(&buffer, "PNG");
    return file;
}

} // namespace

TEST(ImageRecipeHelpers, SixteenBitFilesKeepTheirDepthThroughARecipe)
{
    vellora_testing::TemporaryFolder folder;
    for (const auto& [name, bytes] : {std::pair{"deep.tiff", deepTiff()}, std::pair{"deep.png", deepPng()}}) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(bytes.isEmpty());
        const auto path = folder.write(name, bytes.toStdString());
        const auto read = ImageRecipe::contentsOf(path);
        ASSERT_TRUE(read.has_value());
        // Through a placement and a filter-free chain, as the frame renderer composes them.
        const ImageRecipe placed = corvane::centered(*read, {0, 0, stripWidth, 1});
        // The strip already has the size of the rectangle, so centring moves nothing and no
        // resampling mixes neighbours.
        const ImageRecipe image = corvane::applying(placed, {});
        // Four floats per pixel; the size handed to render is counted in floats, as in firstPixel.
        std::vector<float> pixels(stripWidth * 4);
        ASSERT_TRUE(platform::RenderContext(1).render(image, {0, 0, stripWidth, 1}, pixels.data(), pixels.size()));
        for (int x = 0; x < stripWidth; ++x) {
            // One 16-bit step is 1 / 65535, about 1.5e-5, so a tolerance of 1e-5 catches a value
            // that is off by a single step.
            const auto expected = deepColour(x);
            for (std::size_t channel = 0; channel < 3; ++channel)
                ASSERT_NEAR(pixels[std::size_t(x) * 4 + channel], expected[channel] / 65535.0, 1e-5) << "pixel " << x;
            EXPECT_NEAR(pixels[std::size_t(x) * 4 + 3], 1.0, 1e-6);
        }
    }
}
