/*
 * Checks how the settings of an edition become image recipes: orientation, crop, the motion
 * window, the single filters, their keyframed chain and the choice of applyer. Each test builds a
 * tiny synthetic image, applies one function and compares the extent or the rendered pixels with
 * values worked out by hand. Extents are given as x, y, width and height with y pointing up, while
 * the image functions and the renderings count rows from the top. Turned or flipped images keep
 * negative coordinates, so a rendering must ask for the rectangle where the image now lies.
 */
#include "Vellora/output/EditionImaging.h"

#include "Vellora/output/AverageImageBlendingApplyer.h"
#include "Vellora/output/BrightnessImageDeflickeringApplyer.h"
#include "Vellora/output/ExposureImageDeflickeringApplyer.h"
#include "Vellora/output/LightenImageBlendingApplyer.h"
#include "Vellora/output/LuminanceImageDeflickeringApplyer.h"

#include "Platform/tests/imaging/RecipeTestPixels.h"
#include "Vellora/tests/output/OutputTestFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

using platform::ImageRecipe;
using platform::Rect;
using vellora::ImageTransform;

using output_test::expectRect;

// A 3 x 4 image whose every pixel differs: red = 10 x column, green = 10 x row (from the top).
ImageRecipe numbered()
{
    // The channels are red, green, blue and alpha from 0 to 255. Red reaches 20 and green 30, so
    // the two values name the pixel: (20, 0) is the top right one.
    return recipe_test::imageOf(3, 4, [](int x, int y) { return std::array{10 * x, 10 * y, 0, 255}; });
}

TEST(EditionImaging, QuarterTurnsMoveTheExtentAndThePixelsAsTheMatrixSays)
{
    ImageTransform transform;
    transform.rotation = ImageTransform::Rotation::left;
    const ImageRecipe left = vellora::applyOrientationFilter(transform, numbered());
    // (x, y) -> (-y, x): the extent goes to negative x.
    expectRect(left.extent(), {-4, 0, 4, 3});
    // The rectangle must follow the turned extent. At the old place, from (0, 0), the turned image
    // has no pixels.
    const auto turned = recipe_test::render(left, {-4, 0, 4, 3});
    ASSERT_EQ(turned.width, 4);
    // Stored pixel (column 2, row 0) covers y-up [2, 3] x [3, 4]; turned left it covers [-4, -3] x [2, 3]:
    // the top-left pixel of the rendering.
    EXPECT_NEAR(turned.at(0, 0)[0] * 255, 20, 1e-3);
    // Green 0 means row 0. Together with red 20 it proves that this is the stored top right pixel,
    // which a turn to the right would have put elsewhere.
    EXPECT_NEAR(turned.at(0, 0)[1] * 255, 0, 1e-3);
    // Stored (0, 3), bottom-left, covers [0, 1] x [0, 1] -> [-1, 0] x [0, 1]: bottom-right.
    EXPECT_NEAR(turned.at(3, 2)[0] * 255, 0, 1e-3);
    EXPECT_NEAR(turned.at(3, 2)[1] * 255, 30, 1e-3);

    transform.rotation = ImageTransform::Rotation::right;
    // (x, y) -> (y, -x): the extent goes to negative y.
    expectRect(vellora::applyOrientationFilter(transform, numbered()).extent(), {0, -3, 4, 3});

    // Reset, so that the flip is tested by itself.
    transform.rotation = ImageTransform::Rotation::none;
    transform.flip = ImageTransform::Flip::vertical;
    // The flip maps (x, y) to (x, -y), so heights 0 to 4 become -4 to 0. The image is not moved
    // back to the origin.
    expectRect(vellora::applyOrientationFilter(transform, numbered()).extent(), {0, -4, 3, 4});
    transform.flip = ImageTransform::Flip::none;
    const ImageRecipe image = numbered();
    // Without turn or flip the same recipe comes back, with no step added to it.
    EXPECT_TRUE(vellora::applyOrientationFilter(transform, image).isSameRecipe(image));
}

TEST(EditionImaging, CropsFitTheRatioInsideTheRegionRelativeToTheExtent)
{
    const ImageRecipe image = recipe_test::imageOf(40, 30, [](int, int) { return std::array{0, 0, 0, 255}; });
    ImageTransform transform;
    transform.cropRatio = ImageTransform::CropRatio::square;
    EXPECT_TRUE(vellora::applyCropFilter(transform, image).isSameRecipe(image)) << "no region, no crop";
    // The region is in fractions of the extent, so this is the whole image. It still gets cropped,
    // because the ratio applies inside it.
    transform.cropRegion = Rect{0, 0, 1, 1};
    // The largest square in 40 x 30 has a side of 30 and is centred: (40 - 30) / 2 = 5 from the
    // left.
    expectRect(vellora::applyCropFilter(transform, image).extent(), {5, 0, 30, 30});
    // On a turned image the region is taken from the turned extent.
    transform.rotation = ImageTransform::Rotation::left;
    const ImageRecipe turned = vellora::applyOrientationFilter(transform, image);
    // The turned extent is {-30, 0, 30, 40}, so now the height is cut: (40 - 30) / 2 = 5 from the
    // bottom, with x still starting at -30.
    expectRect(vellora::applyCropFilter(transform, turned).extent(), {-30, 5, 30, 30});
    transform.cropRatio = ImageTransform::CropRatio::freeform;
    // Freeform takes the region as it is: half of 40 is 20 for x and width, and half of 30 is 15
    // for the height. A y of 0 means the bottom edge.
    transform.cropRegion = Rect{0.5, 0, 0.5, 0.5};
    // The transform still says left, but the image passed in is not turned. The crop goes by the
    // extent it is given and does not look at the rotation.
    expectRect(vellora::applyCropFilter(transform, image).extent(), {20, 0, 20, 15});
}

TEST(EditionImaging, MotionWindowsOnAHundredByEighty)
{
    const ImageRecipe image = recipe_test::imageOf(100, 80, [](int, int) { return std::array{0, 0, 0, 255}; });
    // At zoom 0.5 the window is 50 x 40 with margins of 25 and 20. A shift scales the margin by 1
    // - shift: 1 moves the window to 0, and -1 moves it to 50, the far edge. At zoom 1 there is no
    // margin, so shifts do nothing.
    const struct {
        double zoom, shiftX, shiftY;
        Rect expected;
    } cases[] = {
        {0.5, 0, 0, {25, 20, 50, 40}},
        {0.5, 1, 0, {0, 20, 50, 40}},
        {0.5, -1, 0, {50, 20, 50, 40}},
        {0.5, 0, 1, {25, 0, 50, 40}},
        {2, 0, 0, {50, 40, 50, 40}}, // (50, 40, 200, 160) clipped to the frame
        {1, 0.7, -0.3, {0, 0, 100, 80}},
    };
    for (const auto& [zoom, shiftX, shiftY, expected] : cases) {
        // One number that tells the cases apart in a failure message: zoom 0.5 with shiftX 1
        // prints 10.5.
        SCOPED_TRACE(zoom + shiftX * 10 + shiftY * 100);
        vellora::MotionFilter motion;
        motion.zoom = zoom;
        motion.shiftX = shiftX;
        motion.shiftY = shiftY;
        expectRect(vellora::applyFilter(motion, image).extent(), expected);
    }
}

// A translucent, colourful image: every filter has something to change.
ImageRecipe colourful()
{
    // Alpha falls from 255 in the top row to 175 in the fifth.
    return recipe_test::imageOf(6, 5, [](int x, int y) {
        const int alpha = 255 - 20 * y;
        // The colours are multiplied by alpha, so no channel exceeds it: at column 5, row 4 red is
        // 205 * 175 / 255 = 140 with an alpha of 175.
        return std::array{(30 + 35 * x) * alpha / 255, (200 - 30 * y) * alpha / 255, (60 + 20 * x + 10 * y) * alpha / 255, alpha};
    });
}

// Compares only inside the 6 x 5 rectangle of colourful(), so a difference in extent needs a check
// of its own. The first differing float ends this function, but not the test that called it.
void expectSamePixels(const ImageRecipe& actual, const ImageRecipe& expected, double tolerance)
{
    const auto a = recipe_test::render(actual, {0, 0, 6, 5});
    const auto b = recipe_test::render(expected, {0, 0, 6, 5});
    ASSERT_EQ(a.floats.size(), b.floats.size());
    // Two empty renderings would otherwise pass without a single comparison.
    ASSERT_FALSE(a.floats.empty());
    for (std::size_t i = 0; i < a.floats.size(); ++i)
        ASSERT_NEAR(a.floats[i], b.floats[i], tolerance) << "float " << i;
}

TEST(EditionImaging, EveryFilterRecordAtItsNeutralValuesChangesNoPixel)
{
    const ImageRecipe image = colourful();
    expectSamePixels(vellora::applyFilter(vellora::TemperatureFilter(), image), image, 1e-6);
    expectSamePixels(vellora::applyFilter(vellora::NoiseReductionFilter(), image), image, 1e-6);
    expectSamePixels(vellora::applyFilter(vellora::ColorControlsFilter(), image), image, 1e-6);
    expectSamePixels(vellora::applyFilter(vellora::LightAdjustFilter(), image), image, 1e-6);
    expectSamePixels(vellora::applyFilter(vellora::ExposureAdjustFilter(), image), image, 1e-6);
    expectSamePixels(vellora::applyFilter(vellora::GammaAdjustFilter(), image), image, 1e-6);
    expectSamePixels(vellora::applyFilter(vellora::HueAdjustFilter(), image), image, 1e-6);
    expectSamePixels(vellora::applyFilter(vellora::SepiaToneFilter(), image), image, 1e-6);
    expectSamePixels(vellora::applyFilter(vellora::MotionFilter(), image), image, 1e-6);
    // The whole chain with a neutral keyframe in every filter.
    vellora::ColorAdjustment adjustment;
    // The filters differ in type, hence the generic lambda. The keys are set at index 0 and the
    // chain is run at index 0, so each value is read right on its key.
    adjustment.forEachFilter([](auto& keyframed) { keyframed.setKey(true, 0); });
    expectSamePixels(vellora::applyFilters(adjustment, image, 0), image, 1e-6);
}

TEST(EditionImaging, TheChainRunsTheNineFiltersInItsOrder)
{
    // Each filter changed; the chain must equal the filters applied one by
    // one, motion first and sepia last, and differ from an order with two
    // of them swapped.
    vellora::MotionFilter motion;
    // Zoom 0.8 also shrinks the extent, so the later filters work on a smaller image and the
    // extents are worth comparing.
    motion.zoom = 0.8;
    vellora::NoiseReductionFilter noise;
    noise.noiseLevel = 0.05;
    noise.sharpness = 0.6;
    vellora::ColorControlsFilter controls;
    controls.brightness = 0.05;
    controls.contrast = 1.3;
    controls.saturation = 1.4;
    vellora::LightAdjustFilter light;
    light.highlights = 0.7;
    light.shadows = 0.4;
    vellora::ExposureAdjustFilter exposure;
    exposure.ev = 0.6;
    vellora::GammaAdjustFilter gamma;
    gamma.power = 1.7;
    vellora::HueAdjustFilter hue;
    hue.angle = 0.9;
    vellora::TemperatureFilter temperature;
    temperature.neutralTemp = 4500;
    temperature.neutralTint = 20;
    vellora::SepiaToneFilter sepia;
    sepia.intensity = 0.5;

    vellora::ColorAdjustment adjustment;
    // All keys sit at index 3 and the chain is evaluated there, so no interpolation comes between
    // the records and the result.
    adjustment.motion.filters[3] = motion;
    adjustment.noiseReduction.filters[3] = noise;
    adjustment.colorControls.filters[3] = controls;
    adjustment.lightAdjust.filters[3] = light;
    adjustment.exposureAdjust.filters[3] = exposure;
    adjustment.gammaAdjust.filters[3] = gamma;
    adjustment.hueAdjust.filters[3] = hue;
    adjustment.temperature.filters[3] = temperature;
    adjustment.sepiaTone.filters[3] = sepia;

    // The filters one by one in chain order, and with exposure and gamma swapped.
    using Step = std::function<ImageRecipe(const ImageRecipe&)>;
    // The order of this list is the expected order of the chain. The swap below depends on
    // exposure being at index 4 and gamma at index 5.
    std::vector<Step> steps{
        [&](const ImageRecipe& in) { return vellora::applyFilter(motion, in); },
        [&](const ImageRecipe& in) { return vellora::applyFilter(noise, in); },
        [&](const ImageRecipe& in) { return vellora::applyFilter(controls, in); },
        [&](const ImageRecipe& in) { return vellora::applyFilter(light, in); },
        [&](const ImageRecipe& in) { return vellora::applyFilter(exposure, in); },
        [&](const ImageRecipe& in) { return vellora::applyFilter(gamma, in); },
        [&](const ImageRecipe& in) { return vellora::applyFilter(hue, in); },
        [&](const ImageRecipe& in) { return vellora::applyFilter(temperature, in); },
        [&](const ImageRecipe& in) { return vellora::applyFilter(sepia, in); },
    };
    // Feeds the result of each step into the next, starting from a copy of the image.
    const auto applied = [](ImageRecipe image, const std::vector<Step>& order) {
        for (const Step& step : order)
            image = step(image);
        return image;
    };
    const ImageRecipe image = colourful();
    const ImageRecipe chained = vellora::applyFilters(adjustment, image, 3);
    const ImageRecipe expected = applied(image, steps);
    // Needed besides the pixels, which are compared only within a fixed rectangle.
    expectRect(chained.extent(), expected.extent());
    expectSamePixels(chained, expected, 1e-6);

    // The chained recipe has already been built, so the swap changes only the side it is compared
    // with.
    std::swap(steps[4], steps[5]);
    // By the motion rule, zoom 0.8 leaves 4.8 x 4 centred in 6 x 5, from (0.6, 0.5) to (5.4, 4.5).
    // This rectangle lies within it, so the difference found comes from the colours and not from
    // the edges.
    const auto a = recipe_test::render(chained, {1, 1, 4, 3});
    const auto b = recipe_test::render(applied(image, steps), {1, 1, 4, 3});
    double largest = 0;
    for (std::size_t i = 0; i < a.floats.size(); ++i)
        largest = std::max(largest, std::abs(static_cast<double>(a.floats[i] - b.floats[i])));
    // If the swap made no visible difference, the comparison above would say nothing about the
    // order of these two filters.
    EXPECT_GT(largest, 1e-3);
}

TEST(EditionImaging, FramesOutsideTheKeyframesHoldTheFirstOrLastValue)
{
    vellora::ColorAdjustment adjustment;
    vellora::ExposureAdjustFilter darker;
    darker.ev = -1;
    vellora::ExposureAdjustFilter brighter;
    brighter.ev = 1;
    adjustment.exposureAdjust.filters[2] = darker;
    adjustment.exposureAdjust.filters[4] = brighter;
    // One grey pixel of 100 is enough: one step of ev doubles or halves it, to 200 or 50, without
    // reaching 255.
    const ImageRecipe grey = recipe_test::imageOf(1, 1, [](int, int) { return std::array{100, 100, 100, 255}; });
    // The lambda refers to the adjustment, so a change made to it later shows in the next call.
    const auto level = [&](std::int64_t index) {
        return recipe_test::render(vellora::applyFilters(adjustment, grey, index), {0, 0, 1, 1}).at(0, 0)[0] * 255;
    };
    // Frame 0 lies before the first key at 2 and takes its ev of -1: 100 / 2 = 50.
    EXPECT_NEAR(level(0), 50, 1e-3);
    EXPECT_NEAR(level(2), 50, 1e-3);
    EXPECT_NEAR(level(3), 100, 1e-3); // ev 0 halfway
    EXPECT_NEAR(level(4), 200, 1e-3);
    // Past the last key the value is held. Continuing the slope of 1 ev for each frame would run
    // far beyond 200.
    EXPECT_NEAR(level(1000), 200, 1e-3);
    // A hidden keyframe counts for nothing.
    adjustment.exposureAdjust.filters[4].isHidden = true;
    // With the key at 4 hidden, the one at 2 is the only key left and holds for later frames too,
    // so 200 drops to 50.
    EXPECT_NEAR(level(1000), 50, 1e-3);
}

TEST(EditionImaging, EachMethodMakesItsOwnApplyer)
{
    using Deflickering = vellora::ImageDeflickering::Method;
    using Blending = vellora::ImageBlending::Method;
    // The method none yields an empty pointer, so a caller has to check before using the applyer.
    // The explicit type picks the deflickering or the blending overload.
    EXPECT_FALSE(vellora::makeApplyer(Deflickering(Deflickering::none)));
    // The cast checks the actual class behind the returned pointer. The temporary owner lives
    // until the whole expression has been evaluated, so the raw pointer is still valid during the
    // cast.
    EXPECT_TRUE(dynamic_cast<vellora::LuminanceImageDeflickeringApplyer*>(vellora::makeApplyer(Deflickering(Deflickering::luminance)).get()));
    EXPECT_TRUE(dynamic_cast<vellora::BrightnessImageDeflickeringApplyer*>(vellora::makeApplyer(Deflickering(Deflickering::brightness)).get()));
    EXPECT_TRUE(dynamic_cast<vellora::ExposureImageDeflickeringApplyer*>(vellora::makeApplyer(Deflickering(Deflickering::exposure)).get()));
    EXPECT_FALSE(vellora::makeApplyer(Blending(Blending::none)));
    EXPECT_TRUE(dynamic_cast<vellora::AverageImageBlendingApplyer*>(vellora::makeApplyer(Blending(Blending::average)).get()));
    EXPECT_TRUE(dynamic_cast<vellora::LightenImageBlendingApplyer*>(vellora::makeApplyer(Blending(Blending::lighten)).get()));
}

} // namespace
