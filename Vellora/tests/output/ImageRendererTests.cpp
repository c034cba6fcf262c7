/*
 * Drives a renderer through its source, edited and rendered stages on small generated pictures,
 * and checks the extents, pixels and failure reasons that come out. The calls follow a fixed
 * order: createSourceImage fills sourceImage, createEditedImage then sets editedImage and
 * blendedImage, and createRenderedImage, where used, draws the result. The fixture writes one
 * marked PNG to a temporary folder and builds renderers that share the same settings, so their
 * differences come from the step set alone.
 */
#include "Vellora/output/ImageRenderer.h"

#include "Platform/tests/imaging/RecipeTestPixels.h"
#include "Vellora/tests/output/OutputTestFixtures.h"

#include <gtest/gtest.h>

namespace {

using platform::ImageRecipe;
using platform::Rect;
using vellora::ImageRenderer;
using vellora::ImageTransform;
using Step = ImageRenderer::Step;

using output_test::expectRect;

// A 4 x 2 frame of grey 0.2 whose stored top-left pixel is red.
platform::Image markedFrame()
{
    platform::Bitmap bitmap(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            // One odd pixel in a corner shows which way a turn went; the grey ones are 51 / 255 =
            // 0.2.
            const bool marker = x == 0 && y == 0;
            const std::array<std::uint8_t, 4> pixel{static_cast<std::uint8_t>(marker ? 255 : 51),
                static_cast<std::uint8_t>(marker ? 0 : 51), static_cast<std::uint8_t>(marker ? 0 : 51), 255};
            std::copy(pixel.begin(), pixel.end(), bitmap.pixel(x, y));
        }
    return platform::Image(std::move(bitmap));
}

QUrl savedPng(const vellora_testing::TemporaryFolder& folder, const char* name, const platform::Image& image)
{
    return output_test::writtenFile(folder, name, output_test::encoded(image, "public.png"));
}

struct RendererTest : testing::Test {
    vellora_testing::TemporaryFolder folder;
    // Declared after folder, because members are initialised in declaration order and this one
    // writes into that folder.
    QUrl frameUrl = savedPng(folder, "frame.png", markedFrame());

    // Left turn, square crop, exposure +1 at frame 0, brightness deflicker
    // 0.4 -> 0.5, average blending over a window of 1.
    ImageRenderer renderer(Step steps)
    {
        ImageRenderer made(std::make_shared<platform::RenderContext>(1));
        made.frames = {vellora::TimelapseFrame(frameUrl)};
        made.steps = steps;
        made.edition.imageTransform.rotation = ImageTransform::Rotation::left;
        made.edition.imageTransform.cropRatio = ImageTransform::CropRatio::square;
        // The tests expect a 2 x 2 crop, so this 1 x 1 region does not decide the result while the
        // square ratio is set.
        made.edition.imageTransform.cropRegion = Rect{0, 0, 1, 1};
        vellora::ExposureAdjustFilter exposure;
        exposure.ev = 1;
        made.edition.colorAdjustment.exposureAdjust.filters[0] = exposure;
        made.edition.imageDeflickering.method = vellora::ImageDeflickering::Method::brightness;
        made.originalLuminance = 0.4;
        made.expectedLuminance = 0.5;
        made.edition.imageBlending.method = vellora::ImageBlending::Method::average;
        made.edition.imageBlending.window = 1;
        // Spans -10 to 10 on both axes, so it covers the edited frame at x -2 to 0 and y 1 to 3.
        // Being blue, it would raise the third channel if it showed through the blend.
        made.blendingWindow = {ImageRecipe::filled({0, 0, 1, 1}).cropped({-10, -10, 20, 20})};
        made.createSourceImage();
        made.createEditedImage();
        return made;
    }
};

double red(const ImageRecipe& image, int x, int y)
{
    // The whole extent is drawn, so x and y count from its corner and not from the image's origin:
    // with the extent {-2, 0, 2, 4}, (0, 3) is the left column of the last row.
    return recipe_test::render(image, image.extent()).at(x, y)[0];
}

TEST_F(RendererTest, EachStepSetRunsItsStagesInOrder)
{
    const ImageRenderer browsing = renderer(Step::forImageBrowsing());
    ASSERT_TRUE(browsing.sourceImage);
    expectRect(browsing.sourceImage->extent(), {0, 0, 4, 2});
    // With no stage enabled, both later images are the source recipe itself, although the settings
    // are filled in.
    EXPECT_TRUE(browsing.editedImage->isSameRecipe(*browsing.sourceImage));
    EXPECT_TRUE(browsing.blendedImage->isSameRecipe(*browsing.sourceImage));

    // Turned only: the marker, stored top-left, is now bottom-left; colours as loaded.
    const ImageRenderer transform = renderer(Step::forImageTransform());
    // The left turn sends stored column x to row 3 - x, so the marker goes from row 0 to row 3,
    // and the 4 x 2 frame becomes 2 x 4 to the left of the origin.
    expectRect(transform.editedImage->extent(), {-2, 0, 2, 4});
    EXPECT_NEAR(red(*transform.editedImage, 0, 3), 1.0, 1e-6);
    EXPECT_NEAR(red(*transform.editedImage, 1, 0), 0.2, 1e-6);
    EXPECT_TRUE(transform.blendedImage->isSameRecipe(*transform.editedImage));

    // Turned, cropped to the centred square and exposed: no deflicker, no blending.
    const ImageRenderer adjusted = renderer(Step::forColorAdjustment());
    // The square takes the width, 2, and is centred in the height of 4: (4 - 2) / 2 = 1 is its
    // top. The marker's row 3 falls outside it.
    expectRect(adjusted.editedImage->extent(), {-2, 1, 2, 2});
    // One stop doubles 0.2 to 0.4; a deflicker correction running here as well would give 0.6.
    EXPECT_NEAR(red(*adjusted.editedImage, 1, 1), 0.4, 1e-6);
    EXPECT_TRUE(adjusted.blendedImage->isSameRecipe(*adjusted.editedImage));

    // Everything: the deflicker correction (+0.1) comes before the exposure
    // (x 2), and the blend of a window of 1 over a stacked frame gives the
    // edited frame.
    const ImageRenderer all = renderer(Step::all());
    expectRect(all.editedImage->extent(), {-2, 1, 2, 2});
    // The order shows in the number: exposing first would give 0.2 x 2 + 0.1 = 0.5 instead of 0.6.
    EXPECT_NEAR(red(*all.editedImage, 1, 1), (0.2 + 0.1) * 2, 1e-6);
    // The recipes differ because a blend was added, so equality has to be checked on rendered
    // pixels.
    EXPECT_FALSE(all.blendedImage->isSameRecipe(*all.editedImage));
    const auto blended = recipe_test::render(*all.blendedImage, all.editedImage->extent());
    EXPECT_NEAR(blended.at(1, 1)[0], 0.6, 1e-6);
    EXPECT_NEAR(blended.at(1, 1)[2], 0.6, 1e-6) << "the stacked blue frame is only the base";
}

TEST_F(RendererTest, StepsWithoutTheirSettingsOrValuesKeepThePreviousImage)
{
    ImageRenderer plain(std::make_shared<platform::RenderContext>(1));
    plain.frames = {vellora::TimelapseFrame(frameUrl)};
    plain.steps = Step::all();
    plain.createSourceImage();
    plain.createEditedImage();
    // No method for either: the edited and blended images are the source.
    EXPECT_TRUE(plain.editedImage->isSameRecipe(*plain.sourceImage));
    EXPECT_TRUE(plain.blendedImage->isSameRecipe(*plain.sourceImage));

    // A deflicker method without luminances and a blend with an empty window.
    plain.edition.imageDeflickering.method = vellora::ImageDeflickering::Method::luminance;
    plain.edition.imageBlending.method = vellora::ImageBlending::Method::lighten;
    // The source made above is reused; only the edited and blended images are worked out again.
    plain.createEditedImage();
    EXPECT_TRUE(plain.editedImage->isSameRecipe(*plain.sourceImage));
    EXPECT_TRUE(plain.blendedImage->isSameRecipe(*plain.sourceImage));

    // An index past the last frame loads nothing and changes nothing.
    plain.index = 1;
    // Copied before the calls, so the comparison does not set the source against itself. The list
    // holds one frame, which makes index 1 the first invalid one.
    const ImageRecipe kept = *plain.sourceImage;
    plain.createSourceImage();
    plain.createEditedImage();
    EXPECT_TRUE(plain.sourceImage->isSameRecipe(kept));
    EXPECT_FALSE(plain.frame());
}

// 120 x 80, dark, with a white block in its stored top-left corner.
platform::Image blockFrame()
{
    platform::Bitmap bitmap(120, 80);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            // Once upright, this 40 x 20 block becomes 20 wide and 40 high, at x 60 to 80 and y 0
            // to 40.
            const std::uint8_t v = x < 40 && y < 20 ? 255 : 20;
            const std::array<std::uint8_t, 4> pixel{v, v, v, 255};
            std::copy(pixel.begin(), pixel.end(), bitmap.pixel(x, y));
        }
    return platform::Image(std::move(bitmap));
}

TEST_F(RendererTest, TheSourceIsUprightAndAThumbnailOnlyWhenASizeIsAsked)
{
    const QUrl turned = output_test::writtenFile(folder, "turned.jpg", output_test::withExifOrientation(output_test::encoded(blockFrame(), "public.jpeg"), 6));
    ImageRenderer sized(std::make_shared<platform::RenderContext>(1));
    sized.frames = {vellora::TimelapseFrame(turned)};
    sized.imageSize = {40, 30};
    sized.createSourceImage();
    ASSERT_TRUE(sized.sourceImage);
    // The longer requested side, 40, bounds the longer side of the upright 80 x 120 frame: 80 x 40
    // / 120 = 26.7, rounded to 27. Fitting inside 40 x 30 would have given 20 x 30.
    expectRect(sized.sourceImage->extent(), {0, 0, 27, 40});
    // A zero or negative width counts as no size asked, and the frame loads at full size.
    for (const platform::Size none : {platform::Size{0, 0}, platform::Size{-5, 0}}) {
        sized.imageSize = none;
        // Cleared so that the source from the previous round cannot satisfy the checks below.
        sized.sourceImage.reset();
        sized.createSourceImage();
        ASSERT_TRUE(sized.sourceImage);
        expectRect(sized.sourceImage->extent(), {0, 0, 80, 120});
    }
    // Turned a quarter clockwise, the stored top-left block is at the top right.
    const auto pixels = recipe_test::render(*sized.sourceImage, {0, 0, 80, 120});
    // The limits are loose because JPEG is lossy: the block is near 1 and the dark part near 20 /
    // 255 = 0.08.
    EXPECT_GT(pixels.at(75, 5)[0], 0.9);
    EXPECT_LT(pixels.at(5, 5)[0], 0.2);
    EXPECT_LT(pixels.at(75, 115)[0], 0.2);

    sized.steps = Step::forImageBrowsing();
    sized.createEditedImage();
    sized.createRenderedImage();
    ASSERT_TRUE(sized.renderedImage);
    EXPECT_EQ(sized.renderedImage->width(), 80);
    EXPECT_EQ(sized.renderedImage->height(), 120);
}

TEST_F(RendererTest, ABrokenFrameFailsWithItsReasonAndNeverCrashes)
{
    std::vector<std::uint8_t> cut = output_test::encoded(blockFrame(), "public.jpeg");
    cut.resize(cut.size() * 2 / 3);
    std::vector<std::uint8_t> cutPng = output_test::encoded(blockFrame(), "public.png");
    // Copied before cutPng is shortened, so this one keeps its full length and has just its middle
    // third overwritten, leaving its beginning readable.
    std::vector<std::uint8_t> damagedPng = cutPng;
    std::fill(damagedPng.begin() + static_cast<std::ptrdiff_t>(damagedPng.size() / 3),
              damagedPng.begin() + static_cast<std::ptrdiff_t>(damagedPng.size() * 2 / 3), 0xff);
    cutPng.resize(cutPng.size() * 2 / 3);
    const std::string text = "words, not pixels";
    const struct {
        QUrl url;
        bool headerReadable; // the pixels then fail only when drawn
    } broken[] = {
        {output_test::writtenFile(folder, "damaged.png", damagedPng), true},
        // A cut-short file is refused as soon as it is opened.
        {output_test::writtenFile(folder, "cut.png", cutPng), false},
        {output_test::writtenFile(folder, "cut.jpg", cut), false},
        {output_test::writtenFile(folder, "text.jpg", {text.begin(), text.end()}), false},
        {output_test::writtenFile(folder, "empty.jpg", {}), false},
    };
    for (const auto& [url, headerReadable] : broken) {
        SCOPED_TRACE(url.fileName().toStdString());
        ImageRenderer full(std::make_shared<platform::RenderContext>(1));
        full.frames = {vellora::TimelapseFrame(url)};
        full.steps = Step::all();
        // A source is planted beforehand, so an empty sourceImage after the call proves that a
        // refused full-size load clears it.
        full.sourceImage = ImageRecipe::filled({1, 0, 0, 1});
        full.createSourceImage();
        ASSERT_EQ(full.sourceImage.has_value(), headerReadable);
        if (headerReadable) {
            full.createEditedImage();
            full.createRenderedImage();
            EXPECT_FALSE(full.renderedImage);
        }
        EXPECT_NE(full.failureReason.find(url.fileName().toStdString()), std::string::npos) << full.failureReason;
        // Reduced in tiles, damaged rows may be drawn black rather than fail;
        // a frame refused when it is opened never gives a thumbnail.
        if (headerReadable)
            continue;

        ImageRenderer sized(std::make_shared<platform::RenderContext>(1));
        sized.frames = {vellora::TimelapseFrame(url)};
        sized.imageSize = {100, 100};
        sized.sourceImage = ImageRecipe::filled({1, 0, 0, 1});
        sized.createSourceImage();
        // A plain fill has no bounds, so an infinite extent shows that the planted image is still
        // there.
        EXPECT_TRUE(sized.sourceImage->extent().isInfinite()) << "a failed thumbnail leaves the source as it was";
        // The reason has to be longer than the path by more than two characters, so the path alone
        // does not pass.
        EXPECT_GT(sized.failureReason.size(), url.toLocalFile().size() + 2) << sized.failureReason;
    }
}

} // namespace
