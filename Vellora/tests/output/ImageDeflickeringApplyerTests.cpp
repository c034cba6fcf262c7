/*
 * Runs three deflickering correctors through one table, so the same checks cover the luminance,
 * brightness and exposure classes. A helper builds a fresh corrector from the table's factory,
 * hands it an image and two luminances, and returns what it produces. The tests then either
 * compare that recipe with the input or render it and read a pixel.
 */
#include "Vellora/output/BrightnessImageDeflickeringApplyer.h"
#include "Vellora/output/ExposureImageDeflickeringApplyer.h"
#include "Vellora/output/LuminanceImageDeflickeringApplyer.h"

#include "Platform/tests/imaging/RecipeTestPixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using vellora::ImageDeflickeringApplyer;

struct Corrector {
    std::string name;
    // A factory rather than an instance, so no inputs carry over from one check to the next.
    std::function<std::unique_ptr<ImageDeflickeringApplyer>()> make;
    bool hasThreshold;
};

// The row order is relied on: the last test pairs correctors[i] with expected[i].
const Corrector correctors[] = {
    {"luminance", [] { return std::make_unique<vellora::LuminanceImageDeflickeringApplyer>(); }, true},
    {"brightness", [] { return std::make_unique<vellora::BrightnessImageDeflickeringApplyer>(); }, true},
    {"exposure", [] { return std::make_unique<vellora::ExposureImageDeflickeringApplyer>(); }, false},
};

// A grey frame of 0.4 (102 / 255).
platform::ImageRecipe greyFrame()
{
    return recipe_test::imageOf(3, 2, [](int, int) { return std::array{102, 102, 102, 255}; });
}

std::optional<platform::ImageRecipe> corrected(const Corrector& corrector, std::optional<platform::ImageRecipe> image,
    std::optional<double> original, std::optional<double> expected)
{
    auto applyer = corrector.make();
    applyer->inputImage = std::move(image);
    applyer->originalLuminance = original;
    applyer->expectedLuminance = expected;
    return applyer->perform();
}

TEST(ImageDeflickeringApplyer, MissingInputsAndTheThreshold)
{
    const platform::ImageRecipe frame = greyFrame();
    for (const Corrector& corrector : correctors) {
        SCOPED_TRACE(corrector.name);
        EXPECT_FALSE(corrected(corrector, std::nullopt, 0.4, 0.5));
        // A missing luminance on either side gives back the frame itself, while a missing image
        // gives no result.
        EXPECT_TRUE(corrected(corrector, frame, 0.4, std::nullopt)->isSameRecipe(frame));
        EXPECT_TRUE(corrected(corrector, frame, std::nullopt, 0.5)->isSameRecipe(frame));
        // A difference below 0.001 is left alone except by the exposure corrector.
        EXPECT_EQ(corrected(corrector, frame, 0.5, 0.5009)->isSameRecipe(frame), corrector.hasThreshold);
        EXPECT_FALSE(corrected(corrector, frame, 0.5, 0.501)->isSameRecipe(frame));
    }
}

TEST(ImageDeflickeringApplyer, EachMethodMovesTheFrameItsOwnWay)
{
    // Original 0.40, expected 0.45 on a grey of 0.4: lightness x 1.125,
    // brightness + 0.05, exposure x 2^0.05.
    const double expected[] = {0.4 * 1.125, 0.45, 0.4 * std::pow(2.0, 0.05)};
    // The first two values coincide at 0.45, because the frame's grey equals the original
    // luminance; only exposure lands elsewhere, at about 0.414.
    for (std::size_t i = 0; i < std::size(correctors); ++i) {
        SCOPED_TRACE(correctors[i].name);
        const auto image = corrected(correctors[i], greyFrame(), 0.40, 0.45);
        ASSERT_TRUE(image);
        const auto pixels = recipe_test::render(*image, image->extent());
        ASSERT_EQ(pixels.width, 3);
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(pixels.at(2, 1)[c], expected[i], 1e-5);
        EXPECT_NEAR(pixels.at(2, 1)[3], 1.0, 1e-6);
    }
}

} // namespace
