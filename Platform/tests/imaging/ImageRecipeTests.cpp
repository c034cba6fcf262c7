#include "Platform/imaging/ImageRecipe.h"

#include "Platform/imaging/ImagingRuntime.h"
#include "Platform/imaging/RenderContext.h"
#include "Platform/tests/imaging/RecipeTestPixels.h"
#include "testing/CompressedJpeg.h"
#include "testing/CutWithEndMarker.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <numbers>
#include <string>
#include <vector>

using platform::AffineTransform;
using platform::ImageColor;
using platform::ImageRecipe;
using platform::Rect;
using recipe_test::imageOf;
using recipe_test::Pixel;
using recipe_test::render;

namespace {

void expectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

void expectPixel(const Pixel& actual, const Pixel& expected, double tolerance = 1e-6)
{
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

// Pixel (x, y) of a 3 x 4 image tells where it is: red 20 (x + 1), green 20 (y + 1).
ImageRecipe labelled3x4()
{
    return imageOf(3, 4, [](int x, int y) { return std::array{20 * (x + 1), 20 * (y + 1), 0, 255}; });
}

Pixel labelAt(int x, int y)
{
    return {20.0 * (x + 1) / 255, 20.0 * (y + 1) / 255, 0, 1};
}

} // namespace

TEST(ImageRecipe, QuarterTurnsMoveTheExtentAsTheMatrixSaysAndMovePixelsExactly)
{
    const ImageRecipe image = labelled3x4();
    expectRect(image.extent(), {0, 0, 3, 4});

    // A left turn maps (x, y) to (-y, x): the extent goes to negative x.
    const ImageRecipe left = image.transformed(AffineTransform::rotation(std::numbers::pi / 2));
    expectRect(left.extent(), {-4, 0, 4, 3});
    const auto turned = render(left, {-4, 0, 4, 3});
    ASSERT_EQ(turned.width, 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            expectPixel(turned.at(x, y), labelAt(2 - y, x));

    // A right turn maps (x, y) to (y, -x): by the matrix, negative y.
    const ImageRecipe right = image.transformed(AffineTransform::rotation(-std::numbers::pi / 2));
    expectRect(right.extent(), {0, -3, 4, 3});
    const auto turnedRight = render(right, {0, -3, 4, 3});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            expectPixel(turnedRight.at(x, y), labelAt(y, 3 - x));

    const ImageRecipe mirrored = image.transformed(AffineTransform::scale(-1, 1));
    expectRect(mirrored.extent(), {-3, 0, 3, 4});
    expectPixel(render(mirrored, {-3, 0, 3, 4}).at(0, 1), labelAt(2, 1));
}

TEST(ImageRecipe, IdentityStepsGiveTheSameRecipe)
{
    const ImageRecipe image = labelled3x4();
    EXPECT_TRUE(image.transformed(AffineTransform::identity()).isSameRecipe(image));
    EXPECT_TRUE(image.cropped({-1, -1, 10, 10}).isSameRecipe(image));
    EXPECT_TRUE(image.cropped({0, 0, 3, 4}).isSameRecipe(image));
    EXPECT_FALSE(image.cropped({0, 0, 3, 3}).isSameRecipe(image));
    const ImageRecipe plane = ImageRecipe::filled(ImageColor::white());
    EXPECT_TRUE(plane.transformed(AffineTransform::scale(3, 2)).isSameRecipe(plane));
}

TEST(ImageRecipe, CropsKeepTheirPlaceAndFractionalOrigin)
{
    const ImageRecipe image = labelled3x4();
    const ImageRecipe cropped = image.cropped({0.5, 1.25, 2, 2});
    expectRect(cropped.extent(), {0.5, 1.25, 2, 2});
    expectRect(image.cropped({2, 3, 5, 5}).extent(), {2, 3, 1, 1});
    EXPECT_TRUE(image.cropped({5, 5, 1, 1}).extent().isNull());

    // Pixels whose centres lie in the rectangle are kept, in place.
    const auto pixels = render(image.cropped({1, 1, 2, 2}), {0, 0, 3, 4});
    expectPixel(pixels.at(0, 1), {0, 0, 0, 0});
    expectPixel(pixels.at(1, 1), labelAt(1, 1));
    expectPixel(pixels.at(2, 2), labelAt(2, 2));
    expectPixel(pixels.at(2, 3), {0, 0, 0, 0});
}

TEST(ImageRecipe, SubPixelPlacementMovesEdgesSmoothly)
{
    const ImageRecipe grey = imageOf(4, 2, [](int, int) { return std::array{100, 100, 100, 255}; });
    for (const double offset : {0.0, 0.25, 0.5, 0.75}) {
        SCOPED_TRACE(offset);
        const auto pixels = render(grey.transformed(AffineTransform::translation(offset, 0)), {0, 0, 6, 2});
        // The left edge covers 1 - offset of the first pixel, the right edge
        // `offset` of the fifth; the inside is untouched.
        expectPixel(pixels.at(0, 0),
            {100.0 / 255 * (1 - offset), 100.0 / 255 * (1 - offset), 100.0 / 255 * (1 - offset), 1 - offset});
        expectPixel(pixels.at(2, 1), {100.0 / 255, 100.0 / 255, 100.0 / 255, 1});
        expectPixel(pixels.at(4, 0), {100.0 / 255 * offset, 100.0 / 255 * offset, 100.0 / 255 * offset, offset});
    }
}

TEST(ImageRecipe, ScalingKeepsFlatAreasAndPlacesTheResult)
{
    const ImageRecipe grey = imageOf(40, 30, [](int, int) { return std::array{50, 150, 250, 255}; });
    for (const double scale : {0.25, 0.3, 1.7}) {
        SCOPED_TRACE(scale);
        const ImageRecipe scaled = grey.transformed(AffineTransform::scale(scale, scale));
        expectRect(scaled.extent(), {0, 0, 40 * scale, 30 * scale});
        const auto pixels = render(scaled, {0, 0, 40 * scale, 30 * scale});
        expectPixel(pixels.at(pixels.width / 2, pixels.height / 2), {50.0 / 255, 150.0 / 255, 250.0 / 255, 1}, 1e-5);
    }
    // Shrunk far below a pixel, the image is a faint dot in the corner's pixel.
    const auto dot = render(grey.transformed(AffineTransform::scale(1e-6, 1e-6)), {0, 0, 2, 2});
    ASSERT_EQ(dot.width, 2);
    EXPECT_NEAR(dot.at(0, 1)[3], 0, 1e-6);
    EXPECT_EQ(dot.at(1, 0)[3], 0);
    // A source of two pixels shrunk to a fifth of a pixel mixes both: the
    // wide filter reaches past the source's edges onto both edge pixels.
    const ImageRecipe pair = imageOf(2, 1, [](int x, int) { return std::array{x == 0 ? 0 : 255, 0, 0, 255}; });
    const auto mixed = render(pair.transformed(AffineTransform::scale(0.1, 0.1)), {0, 0, 1, 1});
    ASSERT_EQ(mixed.width, 1);
    ASSERT_GT(mixed.at(0, 0)[3], 0);
    const double red = mixed.at(0, 0)[0] / mixed.at(0, 0)[3];
    EXPECT_GT(red, 0.1);
    EXPECT_LT(red, 0.95);
    // A turn that is not a quarter keeps the colour inside.
    const ImageRecipe turned = grey.transformed(AffineTransform::rotation(0.3));
    const Rect extent = turned.extent();
    const auto pixels = render(turned, extent);
    expectPixel(pixels.at(pixels.width / 2, pixels.height / 2), {50.0 / 255, 150.0 / 255, 250.0 / 255, 1}, 1e-4);
    expectPixel(pixels.at(0, 0), {0, 0, 0, 0});
}

TEST(ImageRecipe, ZoomingPlacesPixelsWhereTheScaleSaysOnBothSidesOfWholeReductions)
{
    // A ramp whose red is twice its column: a sample at source x reads 2 x / 255,
    // so half a pixel of misplacement shows as a whole 8-bit step.
    const ImageRecipe ramp = imageOf(128, 8, [](int x, int) { return std::array{2 * x, 0, 0, 255}; });
    for (const double scale : {0.26, 0.3333, 0.499, 0.5, 0.501, 0.77, 1.3}) {
        SCOPED_TRACE(scale);
        // Shrinking by two or more averages 8-bit pixels in 8 bits: half a step of rounding.
        const double tolerance = (scale <= 0.5 ? 0.55 : 0.1) / 255;
        const auto pixels = render(ramp.transformed(AffineTransform::scale(scale, scale)), {0, 0, 128 * scale, 2});
        for (const int column : {pixels.width / 3, pixels.width / 2, 2 * pixels.width / 3}) {
            const double sourceX = (column + 0.5) / scale - 0.5;
            EXPECT_NEAR(pixels.at(column, 0)[0], 2 * sourceX / 255, tolerance) << column;
        }
    }
}

TEST(ImageRecipe, ShrinkingAveragesFineDetailInsteadOfAliasing)
{
    // Alternate black and white columns: any shrink by two or more must give
    // an even grey, never a pattern of its own.
    const ImageRecipe stripes = imageOf(200, 8, [](int x, int) {
        const int v = x % 2 == 0 ? 0 : 255;
        return std::array{v, v, v, 255};
    });
    for (const double scale : {0.4, 0.3, 0.26}) {
        SCOPED_TRACE(scale);
        const auto pixels = render(stripes.transformed(AffineTransform::scale(scale, scale)), {0, 0, 200 * scale, 2});
        for (int column = 3; column < pixels.width - 3; ++column)
            EXPECT_NEAR(pixels.at(column, 0)[0], 0.5, 0.03) << column;
    }
}

TEST(ImageRecipe, CompositingAndConstantColours)
{
    const ImageRecipe background = ImageRecipe::filled({0.2, 0.4, 0.6, 1});
    EXPECT_TRUE(background.extent().isInfinite());
    const ImageRecipe half = imageOf(2, 2, [](int, int) { return std::array{128, 0, 0, 128}; });
    const ImageRecipe over = half.compositedOver(background.cropped({0, 0, 4, 4}));
    expectRect(over.extent(), {0, 0, 4, 4});
    const auto pixels = render(over, {0, 0, 4, 4});
    const double a = 128.0 / 255;
    expectPixel(pixels.at(0, 3), {a + 0.2 * (1 - a), 0.4 * (1 - a), 0.6 * (1 - a), 1});
    expectPixel(pixels.at(3, 0), {0.2, 0.4, 0.6, 1});
    EXPECT_TRUE(ImageRecipe().extent().isNull());
}

// Composites and colour functions that read each other's pixels and share
// their inputs run as one pass; each step must still see its own inputs.
TEST(ImageRecipe, ChainedCompositesSharingInputsKeepEveryStepsOrder)
{
    const ImageRecipe red = imageOf(1, 1, [](int, int) { return std::array{128, 0, 0, 128}; });
    const ImageRecipe green = imageOf(1, 1, [](int, int) { return std::array{0, 64, 0, 255}; });
    const ImageRecipe halfGreen = green.applyingColorFunction([](float* rgba, int count) {
        for (int i = 0; i < count; ++i)
            rgba[4 * i + 3] *= 0.5F;
    });
    const ImageRecipe chain = red.compositedOver(halfGreen.compositedOver(red.compositedOver(green)));
    const double a = 128.0 / 255;
    const double g = 64.0 / 255;
    // red over green: (a, g (1 - a), 0, 1); half green over that: (a / 2, g (2 - a) / 2, 0, 1).
    expectPixel(render(chain, {0, 0, 1, 1}).at(0, 0), {a + (1 - a) * a / 2, (1 - a) * g * (2 - a) / 2, 0, 1});
}

TEST(ImageRecipe, ColourStepsChangingRowsInPlaceLeaveOtherReadersTheirPixels)
{
    const ImageRecipe image = imageOf(5, 1, [](int x, int) { return std::array{40 * x, 50, 200, 255}; });
    // Inverts red and halves alpha (straight colours).
    const auto invertedHalf = [](const ImageRecipe& recipe) {
        return recipe.applyingColorFunction([](float* rgba, int count) {
            for (int i = 0; i < count; ++i) {
                rgba[4 * i] = 1 - rgba[4 * i];
                rgba[4 * i + 3] *= 0.5F;
            }
        });
    };
    const double g = 50.0 / 255;
    const double b = 200.0 / 255;
    struct Case {
        const char* name;
        ImageRecipe recipe;
        std::function<Pixel(double red)> expected;
    };
    const Case cases[] = {
        // The frame is read by the colour step and by the compositing.
        {"over its own source", invertedHalf(image).compositedOver(image),
            [&](double) { return Pixel{0.5, g, b, 1}; }},
        // Two colour steps, each the only reader of the one before.
        {"twice in a row", invertedHalf(invertedHalf(image)),
            [&](double red) { return Pixel{0.25 * red, 0.25 * g, 0.25 * b, 0.25}; }},
        // One colour step read by two compositings.
        {"read twice", invertedHalf(image).compositedOver(invertedHalf(image).compositedOver(image)),
            [&](double red) { return Pixel{0.5 * (1 - red) + 0.25, g, b, 1}; }},
    };
    for (const auto& [name, recipe, expected] : cases) {
        const auto rendering = render(recipe, {0, 0, 5, 1});
        for (int x = 0; x < 5; ++x) {
            SCOPED_TRACE(std::string(name) + ", pixel " + std::to_string(x));
            expectPixel(rendering.at(x, 0), expected(40.0 * x / 255));
        }
    }
}

TEST(RenderContext, BitmapsDrawnIntoEarlierMemoryKeepNothingOfIt)
{
    const ImageRecipe image = imageOf(2, 1, [](int x, int) {
        return x == 0 ? std::array{10, 20, 30, 255} : std::array{40, 0, 0, 64};
    });
    const platform::RenderContext context;
    // One pixel beyond the image's extent: it must come out clear, whatever the memory held.
    const Rect rect{0, 0, 3, 1};
    struct Case {
        const char* name;
        std::size_t storageBytes;
    };
    const Case cases[] = {{"none", 0}, {"smaller", 4}, {"same size", 12}, {"larger", 64}};
    for (const auto layout : {platform::BitmapLayout::rgba, platform::BitmapLayout::bgra, platform::BitmapLayout::argb}) {
        const auto fresh = context.createBitmap(image, rect, layout);
        ASSERT_TRUE(fresh);
        for (const auto& [name, storageBytes] : cases) {
            const auto reused = context.createBitmap(image, rect, layout, std::vector<std::uint8_t>(storageBytes, 0xEE));
            ASSERT_TRUE(reused) << name;
            EXPECT_EQ(reused->bytes, fresh->bytes) << name << ", layout " << static_cast<int>(layout);
            EXPECT_EQ(reused->width, 3) << name;
            EXPECT_EQ(reused->bytesPerRow, 12U) << name;
        }
    }
}

TEST(Image, GivesItsBitmapBackOnceItsLastCopyGoes)
{
    platform::Bitmap bitmap(2, 1);
    bitmap.bytes = {1, 2, 3, 255, 4, 5, 6, 255};
    // Drawn as it is (its own bytes), and computed over a background, as an
    // exported frame is: neither drawing may hold the image once it is done.
    const std::pair<const char*, std::function<ImageRecipe(const ImageRecipe&)>> drawings[] = {
        {"as it is", [](const ImageRecipe& image) { return image; }},
        {"over a background",
            [](const ImageRecipe& image) { return image.compositedOver(ImageRecipe::filled(ImageColor::black())); }},
    };
    for (const auto& [name, drawing] : drawings) {
        std::vector<std::vector<std::uint8_t>> released;
        {
            const platform::Image image(bitmap, [&](platform::Bitmap back) { released.push_back(std::move(back.bytes)); });
            const platform::Image copy = image;
            // A recipe drawn from the image holds it too, for as long as the library needs its pixels.
            const auto drawn = platform::RenderContext().createBitmap(drawing(ImageRecipe(copy)), {0, 0, 2, 1});
            ASSERT_TRUE(drawn) << name;
            EXPECT_EQ(drawn->bytes, bitmap.bytes) << name;
            EXPECT_TRUE(released.empty()) << name;
        }
        ASSERT_EQ(released.size(), 1U) << name;
        EXPECT_EQ(released.front(), bitmap.bytes) << name;
    }
}

TEST(RenderContext, DrawsIntoMemoryOfItsCallerAsIntoABitmap)
{
    const ImageRecipe image = imageOf(3, 2, [](int x, int y) { return std::array{10 * x, 20 * y, 30, 255}; });
    const ImageRecipe computed = image.compositedOver(ImageRecipe::filled(ImageColor::black()));
    const platform::RenderContext context;
    const Rect rect{0, 0, 3, 2};
    // Rows with four bytes between them that the drawing must leave alone.
    constexpr std::size_t bytesPerRow = 16;
    for (const auto& recipe : {image, computed}) {
        for (const auto layout : {platform::BitmapLayout::rgba, platform::BitmapLayout::bgra, platform::BitmapLayout::argb}) {
            const auto bitmap = context.createBitmap(recipe, rect, layout);
            ASSERT_TRUE(bitmap);
            std::vector<std::uint8_t> memory(bytesPerRow * 2, 0xEE);
            ASSERT_TRUE(context.draw(recipe, rect, layout, memory.data(), bytesPerRow));
            for (int y = 0; y < 2; ++y) {
                const auto* row = memory.data() + bytesPerRow * static_cast<std::size_t>(y);
                EXPECT_TRUE(std::equal(row, row + 12, bitmap->row(y))) << "layout " << static_cast<int>(layout) << ", row " << y;
                EXPECT_TRUE(std::all_of(row + 12, row + bytesPerRow, [](std::uint8_t byte) { return byte == 0xEE; }));
            }
        }
    }
    std::vector<std::uint8_t> memory(bytesPerRow * 2);
    EXPECT_FALSE(context.draw(image, Rect::null(), platform::BitmapLayout::rgba, memory.data(), bytesPerRow));
}

TEST(RenderContext, BitmapsHoldPremultipliedBytesInEitherOrder)
{
    const ImageRecipe image = imageOf(2, 1, [](int x, int) {
        return x == 0 ? std::array{10, 20, 30, 255} : std::array{40, 0, 0, 64};
    });
    const platform::RenderContext context;
    const auto rgba = context.createBitmap(image, {0, 0, 2, 1});
    ASSERT_TRUE(rgba);
    EXPECT_EQ(std::vector<std::uint8_t>(rgba->bytes.begin(), rgba->bytes.end()),
        (std::vector<std::uint8_t>{10, 20, 30, 255, 40, 0, 0, 64}));
    const auto bgra = context.createBitmap(image, {0, 0, 2, 1}, platform::BitmapLayout::bgra);
    ASSERT_TRUE(bgra);
    EXPECT_EQ(bgra->layout, platform::BitmapLayout::bgra);
    EXPECT_EQ(std::vector<std::uint8_t>(bgra->bytes.begin(), bgra->bytes.begin() + 4),
        (std::vector<std::uint8_t>{30, 20, 10, 255}));
    const auto argb = context.createBitmap(image, {0, 0, 2, 1}, platform::BitmapLayout::argb);
    ASSERT_TRUE(argb);
    EXPECT_EQ(std::vector<std::uint8_t>(argb->bytes.begin(), argb->bytes.end()),
        (std::vector<std::uint8_t>{255, 10, 20, 30, 64, 40, 0, 0}));
    // Bitmaps of any byte order read back as the same picture.
    for (const auto& bitmap : {*rgba, *bgra, *argb}) {
        const auto again = context.createBitmap(ImageRecipe(platform::Image(bitmap)), {0, 0, 2, 1});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->bytes, rgba->bytes);
    }

    // Colours pushed above their alpha are clamped to it; nothing outside the extent.
    const auto bright = context.createBitmap(ImageRecipe::filled({3, 0.5, -1, 0.5}), {0, 0, 1, 1});
    ASSERT_TRUE(bright);
    EXPECT_EQ(std::vector<std::uint8_t>(bright->bytes.begin(), bright->bytes.end()),
        (std::vector<std::uint8_t>{128, 64, 0, 128}));
    // A colour that is not a number is black, in any byte order.
    const auto undefined = context.createBitmap(
        ImageRecipe::filled({std::nan(""), 0.5, 0.2, 1}), {0, 0, 1, 1}, platform::BitmapLayout::bgra);
    ASSERT_TRUE(undefined);
    EXPECT_EQ(std::vector<std::uint8_t>(undefined->bytes.begin(), undefined->bytes.end()),
        (std::vector<std::uint8_t>{51, 128, 0, 255}));
    EXPECT_FALSE(context.createBitmap(image, Rect::infinite()));
    EXPECT_FALSE(context.createBitmap(image, Rect::null()));
}

TEST(RenderContext, EveryByteValueWidensExactlyAndNarrowsBackInEveryOrder)
{
    // 67 opaque pixels, a width that is not a whole number of groups, whose
    // colours take every byte value.
    constexpr int width = 67;
    const auto byteAt = [](int x, int channel) { return (3 * x + channel) % 256; };
    const ImageRecipe image = imageOf(width, 1, [&](int x, int) {
        return std::array{byteAt(x, 0), byteAt(x, 1), byteAt(x, 2), 255};
    });
    const ImageRecipe unchanged = image.applyingColorFunction([](float*, int) {});
    for (const ImageRecipe& recipe : {image, unchanged}) {
        const auto pixels = render(recipe, {0, 0, width, 1});
        ASSERT_EQ(pixels.width, width);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(pixels.floats[static_cast<std::size_t>(4 * x + c)], static_cast<float>(byteAt(x, c)) / 255.0F)
                    << x << " " << c;
            ASSERT_EQ(pixels.floats[static_cast<std::size_t>(4 * x + 3)], 1.0F) << x;
        }
    }
    const platform::RenderContext context;
    for (const auto layout : {platform::BitmapLayout::rgba, platform::BitmapLayout::bgra, platform::BitmapLayout::argb}) {
        const auto bitmap = context.createBitmap(unchanged, {0, 0, width, 1}, layout);
        ASSERT_TRUE(bitmap);
        const auto [red, green, blue, alpha] = platform::rgbaByteIndices(layout);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = bitmap->pixel(x, 0);
            EXPECT_EQ((std::array<int, 4>{pixel[red], pixel[green], pixel[blue], pixel[alpha]}),
                (std::array<int, 4>{byteAt(x, 0), byteAt(x, 1), byteAt(x, 2), 255}))
                << x;
        }
    }
}

TEST(ImageRecipe, FilesAreReadLazilyAndConvertedToSRGB)
{
    platform::ImagingRuntime::ensureStarted();
    vellora_testing::TemporaryFolder folder;
    const auto path = (folder.path() / "wide.png").string();
    // Colours stored in a wider gamut with that gamut's profile embedded.
    const vips::VImage srgb = vips::VImage::black(8, 8)
                                  .bandjoin_const({0, 0})
                                  .linear({1, 1, 1}, {200, 60, 30})
                                  .cast(VIPS_FORMAT_UCHAR)
                                  .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    srgb.icc_transform("p3", vips::VImage::option()->set("input_profile", "srgb")->set("embedded", false))
        .pngsave(path.c_str());

    const auto recipe = ImageRecipe::contentsOf(path);
    ASSERT_TRUE(recipe);
    expectRect(recipe->extent(), {0, 0, 8, 8});
    expectPixel(render(*recipe, {0, 0, 8, 8}).at(4, 4), {200.0 / 255, 60.0 / 255, 30.0 / 255, 1}, 2.5 / 255);

    EXPECT_FALSE(ImageRecipe::contentsOf(folder.write("notes.png", "not an image")));
    // A format the library reads but the importer does not accept.
    EXPECT_FALSE(ImageRecipe::contentsOf(folder.write("grid.mat", "2 2\n1 2\n3 4\n")));
    EXPECT_FALSE(ImageRecipe::contentsOf(folder.path() / "missing.jpg"));
}

TEST(ImageRecipe, BuildingReadsNoPixelsAndABrokenFileFailsOnlyWhenRendered)
{
    platform::ImagingRuntime::ensureStarted();
    vellora_testing::TemporaryFolder folder;
    const auto path = folder.path() / "frame.jpg";
    vips::VImage::gaussnoise(256, 256).cast(VIPS_FORMAT_UCHAR).jpegsave(path.c_str());
    // Keep the header, cut the picture data short.
    std::filesystem::resize_file(path, 700);

    const auto recipe = ImageRecipe::contentsOf(path);
    ASSERT_TRUE(recipe);
    expectRect(recipe->extent(), {0, 0, 256, 256});
    EXPECT_FALSE(platform::RenderContext(1).createBitmap(*recipe, recipe->extent()));
    // The image library's own words for the damage.
    EXPECT_NE(platform::ImagingRuntime::lastFailureReason().find("Premature end"), std::string::npos)
        << platform::ImagingRuntime::lastFailureReason();
}

TEST(ImageRecipe, ReducedJpegDecodingMatchesTheFullDecode)
{
    platform::ImagingRuntime::ensureStarted();
    vellora_testing::TemporaryFolder folder;
    const auto path = (folder.path() / "detail.jpg").string();
    const vips::VImage xyz = vips::VImage::xyz(512, 384);
    ((xyz[0] * 0.21).sin() * 50 + (xyz[1] * 0.13).cos() * 50 + xyz[0] * 0.2 + 40)
        .bandjoin_const({70, 200})
        .cast(VIPS_FORMAT_UCHAR)
        .jpegsave(path.c_str(), vips::VImage::option()->set("Q", 95));

    // The same picture decoded in full, as a bitmap.
    const vips::VImage full = vips::VImage::new_from_file(path.c_str()).bandjoin_const({255});
    platform::Bitmap bitmap(full.width(), full.height());
    std::size_t size = 0;
    void* bytes = full.write_to_memory(&size);
    std::memcpy(bitmap.bytes.data(), bytes, size);
    g_free(bytes);
    const ImageRecipe decodedInFull{platform::Image(std::move(bitmap))};

    // A quarter-size rendering lets the decoder shrink by 4.
    const auto quarter = AffineTransform::scale(0.25, 0.25);
    const auto reduced = render(ImageRecipe::contentsOf(path)->transformed(quarter), {0, 0, 128, 96});
    const auto reference = render(decodedInFull.transformed(quarter), {0, 0, 128, 96});
    ASSERT_EQ(reduced.floats.size(), reference.floats.size());
    double total = 0;
    double largest = 0;
    for (std::size_t i = 0; i < reduced.floats.size(); ++i) {
        const double difference = std::abs(reduced.floats[i] - reference.floats[i]);
        total += difference;
        largest = std::max(largest, difference);
    }
    EXPECT_LT(total / static_cast<double>(reduced.floats.size()), 1.0 / 255);
    EXPECT_LT(largest, 8.0 / 255);
}

TEST(ImageRecipe, AJpegCutShortBeforeItsEndMarkerFailsUnderACropOfItsTopRows)
{
    platform::ImagingRuntime::ensureStarted();
    vellora_testing::TemporaryFolder folder;
    // Noise spreads the data evenly over the rows: cut at half, the lower
    // half of the rows is missing, far below the crop.
    const auto noise = [] {
        return vips::VImage::gaussnoise(256, 192, vips::VImage::option()->set("sigma", 60.0)->set("mean", 128.0));
    };
    const vips::VImage colour = vips::VImage::bandjoin({noise(), noise(), noise()})
                                    .cast(VIPS_FORMAT_UCHAR)
                                    .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    const vips::VImage grey = noise().cast(VIPS_FORMAT_UCHAR).copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
    const auto saved = [](const vips::VImage& picture, vips::VOption* options) {
        return [picture, options](const std::filesystem::path& path) { picture.jpegsave(path.c_str(), options); };
    };
    // Kinds the image library's writer does not make, from the JPEG library's own.
    using Coding = vellora_testing::JpegCoding;
    const auto compressed = [](int components, const Coding& coding) {
        return [components, coding](const std::filesystem::path& path) {
            const auto bytes = vellora_testing::compressedJpeg(vellora_testing::noiseSamples(256, 192, components), 256, 192, coding);
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        };
    };
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> write;
    } kinds[] = {
        {"full chroma", saved(colour, vips::VImage::option()->set("Q", 95))},
        {"subsampled chroma", saved(colour, vips::VImage::option()->set("Q", 75))},
        {"progressive", saved(colour, vips::VImage::option()->set("Q", 90)->set("interlace", true))},
        {"restart markers", saved(colour, vips::VImage::option()->set("Q", 90)->set("restart_interval", 2))},
        {"grey", saved(grey, vips::VImage::option()->set("Q", 90))},
        {"CMYK", compressed(4, {.colours = Coding::Colours::cmyk})},
        {"YCCK", compressed(4, {.colours = Coding::Colours::ycck})},
        {"arithmetic", compressed(3, {.arithmetic = true})},
        {"progressive arithmetic", compressed(3, {.arithmetic = true, .progressive = true})},
    };
    const platform::RenderContext context(1);
    for (const auto& [name, write] : kinds) {
        SCOPED_TRACE(name);
        const auto whole = folder.path() / "whole.jpg";
        write(whole);
        const auto cutBytes = vellora_testing::cutWithEndMarker(whole);
        const auto cut = folder.write("cut.jpg", std::string(cutBytes.begin(), cutBytes.end()));
        // The top eighth of the rows, at full size and at a quarter, where
        // the decoder shrinks.
        for (const double scale : {1.0, 0.25}) {
            SCOPED_TRACE(scale);
            const Rect topRows{0, 168 * scale, 256 * scale, 24 * scale};
            const auto cropped = [&](const std::filesystem::path& path) {
                return ImageRecipe::contentsOf(path)->transformed(AffineTransform::scale(scale, scale)).cropped(topRows);
            };
            EXPECT_TRUE(context.createBitmap(cropped(whole), topRows)) << platform::ImagingRuntime::lastFailureReason();
            EXPECT_FALSE(context.createBitmap(cropped(cut), topRows));
            EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), "Corrupt JPEG data: premature end of data segment");
            const auto floatsPerRow = 4 * static_cast<std::size_t>(topRows.size.width);
            std::vector<float> floats(floatsPerRow * static_cast<std::size_t>(topRows.size.height));
            EXPECT_FALSE(context.render(cropped(cut), topRows, floats.data(), floatsPerRow)) << "rendered as floats";
            EXPECT_EQ(platform::ImagingRuntime::lastFailureReason(), "Corrupt JPEG data: premature end of data segment");
        }
    }
}
