#include "Vellora/output/LuminanceAdjustCIFilter.h"

#include "Platform/tests/imaging/RecipeTestPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

using vellora::LuminanceAdjustCIFilter;

namespace {

using Rgba = std::array<float, 4>;

Rgba kernel(Rgba pixel, double oldBrightness, double newBrightness, double intensity = 1)
{
    LuminanceAdjustCIFilter::kernelFunc(pixel.data(), 1, oldBrightness, newBrightness, intensity);
    return pixel;
}

double lightness(const Rgba& pixel)
{
    return (std::min({pixel[0], pixel[1], pixel[2]}) + std::max({pixel[0], pixel[1], pixel[2]})) / 2.0;
}

void expectPixel(const Rgba& actual, const Rgba& expected)
{
    for (std::size_t c = 0; c < 4; ++c)
        EXPECT_NEAR(actual[c], expected[c], 1e-6) << "channel " << c;
}

TEST(LuminanceAdjustCIFilter, DoublingTheBrightnessDoublesTheLightnessUpToWhite)
{
    // An orange of lightness 0.3 (hue 1/12, saturation 2/3) keeps its hue
    // and saturation.
    const Rgba dark = kernel({0.5f, 0.3f, 0.1f, 1}, 0.25, 0.5);
    EXPECT_NEAR(lightness(dark), 0.6, 1e-6);
    expectPixel(dark, {13.0f / 15, 0.6f, 1.0f / 3, 1});
    EXPECT_NEAR(lightness(kernel({0.9f, 0.7f, 0.5f, 1}, 0.25, 0.5)), 1.0, 1e-6);
    expectPixel(kernel({0.9f, 0.7f, 0.5f, 1}, 0.25, 0.5), {1, 1, 1, 1});
    // Part of the way: 80 % of 0.3 -> 0.6.
    EXPECT_NEAR(lightness(kernel({0.3f, 0.3f, 0.3f, 1}, 0.25, 0.5, 0.8)), 0.54, 1e-6);
}

TEST(LuminanceAdjustCIFilter, KeepsColoursWhenNothingMovesTheLightness)
{
    const struct {
        Rgba pixel;
        double oldBrightness, newBrightness, intensity;
    } cases[] = {
        {{0.2f, 0.5f, 0.8f, 1}, 0.4, 0.4, 1},  // equal brightnesses
        {{0.2f, 0.5f, 0.8f, 1}, 0.4, 0.8, 0},  // intensity 0
        {{0.4f, 0.4f, 0.4f, 1}, 0.4, 0.4, 1},  // grey stays grey
        {{0.9f, 0.1f, 0.1f, 1}, 0.5, 0.5, 1},  // red maximum
        {{0.1f, 0.1f, 0.9f, 1}, 0.5, 0.5, 1},  // blue maximum
    };
    for (const auto& [pixel, oldBrightness, newBrightness, intensity] : cases)
        expectPixel(kernel(pixel, oldBrightness, newBrightness, intensity), pixel);
    // A transparent pixel comes out opaque.
    expectPixel(kernel({0.2f, 0.4f, 0.6f, 0}, 0.5, 0.5), {0.2f, 0.4f, 0.6f, 1});
}

TEST(LuminanceAdjustCIFilter, EqualMaximaChooseTheHueByTheTieRule)
{
    // With two equal maxima the hue comes from the winning channel's formula:
    // red and green -> green's 2 + (b - r) / delta = 1 -> 1/6 (yellow);
    // green and blue -> blue's 4 + (r - g) / delta = 3 -> 1/2 (cyan); red and
    // blue -> red's (g - b) / delta = -1 -> 5/6 (magenta). Each comes back as
    // the same colour, brightened; a hue taken from no channel would turn it red.
    const struct {
        Rgba pixel, brighter;
    } cases[] = {
        {{0.4f, 0.4f, 0.0f, 1}, {0.8f, 0.8f, 0.0f, 1}},
        {{0.0f, 0.4f, 0.4f, 1}, {0.0f, 0.8f, 0.8f, 1}},
        {{0.4f, 0.0f, 0.4f, 1}, {0.8f, 0.0f, 0.8f, 1}},
    };
    for (const auto& [pixel, brighter] : cases)
        expectPixel(kernel(pixel, 0.25, 0.5), brighter);
}

TEST(LuminanceAdjustCIFilter, ARowGivesEachPixelWhatItGetsAlone)
{
    // Pixels are worked on in groups: every hue sector, ties, grey, black,
    // white, out-of-range and transparent pixels side by side, in a row whose
    // length is not a whole number of groups.
    const std::vector<Rgba> pixels{
        {0.5f, 0.3f, 0.1f, 1}, {0.1f, 0.6f, 0.2f, 1}, {0.2f, 0.3f, 0.9f, 0.5f}, {0.4f, 0.4f, 0.0f, 1},
        {0.0f, 0.4f, 0.4f, 1}, {0.4f, 0.0f, 0.4f, 1}, {0.3f, 0.3f, 0.3f, 1}, {0, 0, 0, 1},
        {1, 1, 1, 1}, {1.2f, -0.1f, 0.5f, 1}, {0.7f, 0.2f, 0.6f, 0},
    };
    for (const double newBrightness : {0.1, 0.5, 0.9}) {
        std::vector<Rgba> row = pixels;
        LuminanceAdjustCIFilter::kernelFunc(row.front().data(), static_cast<int>(row.size()), 0.5, newBrightness, 0.7);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(row[i], kernel(pixels[i], 0.5, newBrightness, 0.7)) << "pixel " << i << " to " << newBrightness;
    }
}

TEST(LuminanceAdjustCIFilter, OutputFollowsTheInputsAndNeverDividesByZero)
{
    const platform::ImageRecipe image = recipe_test::imageOf(2, 2, [](int, int) { return std::array{51, 102, 153, 255}; });
    LuminanceAdjustCIFilter filter;
    EXPECT_FALSE(filter.outputImage());
    filter.inputImage = image;
    EXPECT_TRUE(filter.outputImage()->isSameRecipe(image)) << "no brightness values";
    filter.oldBrightness = 0.5;
    EXPECT_TRUE(filter.outputImage()->isSameRecipe(image)) << "no new brightness";
    for (const double black : {0.0, 1e-9, -0.5}) {
        const LuminanceAdjustCIFilter measuredBlack(image, black, 0.5, 1);
        EXPECT_TRUE(measuredBlack.outputImage()->isSameRecipe(image)) << black;
    }

    // Rendered: lightness 0.4 -> 0.6 at 1.5 x, extent kept, transparent outside.
    const LuminanceAdjustCIFilter brighter(image, 0.4, 0.6, 1);
    const platform::ImageRecipe output = *brighter.outputImage();
    EXPECT_EQ(output.extent(), image.extent());
    const auto pixels = recipe_test::render(output, {-1, -1, 4, 4});
    ASSERT_EQ(pixels.width, 4);
    const auto inside = pixels.at(1, 1);
    EXPECT_NEAR(lightness({static_cast<float>(inside[0]), static_cast<float>(inside[1]),
                    static_cast<float>(inside[2]), 1}),
        0.6, 1e-6);
    EXPECT_EQ(pixels.at(0, 0), (recipe_test::Pixel{0, 0, 0, 0}));
}

} // namespace

TEST(LuminanceAdjustCIFilter, DescribesItsInputsAndItsKernel)
{
    const auto& attributes = LuminanceAdjustCIFilter::attributes();
    EXPECT_EQ(attributes.displayName, "ModulateFilter");
    ASSERT_EQ(attributes.inputs.size(), 4u);
    const std::pair<const char*, const vellora::FilterInputAttributes*> expected[] = {
        {"inputImage", &LuminanceAdjustCIFilter::inputImageAttributes()},
        {"inputOldBrightness", &LuminanceAdjustCIFilter::inputOldBrightnessAttributes()},
        {"inputNewBrightness", &LuminanceAdjustCIFilter::inputNewBrightnessAttributes()},
        {"inputIntensity", &LuminanceAdjustCIFilter::inputIntensityAttributes()},
    };
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(attributes.inputs[index].first, expected[index].first);
        EXPECT_EQ(attributes.inputs[index].second, *expected[index].second);
    }
    const auto& image = LuminanceAdjustCIFilter::inputImageAttributes();
    EXPECT_EQ(image.type, vellora::FilterInputAttributes::Type::image);
    EXPECT_FALSE(image.defaultValue);
    const auto& old = LuminanceAdjustCIFilter::inputOldBrightnessAttributes();
    EXPECT_EQ(old.displayName, "OldBrightness");
    EXPECT_EQ(old.description, "Percent of the old brightness.");
    EXPECT_EQ(old.defaultValue, 1.0);
    EXPECT_EQ(LuminanceAdjustCIFilter::inputIntensityAttributes().description, "Percent of the intensity.");

    const auto& source = LuminanceAdjustCIFilter::modulateKernelSource();
    EXPECT_NE(source.find("kernel vec4 kernelFunc(__sample pixel, float old, float new, float inte)"), std::string::npos);
    EXPECT_NE(source.find("vec3 rgb2hsl("), std::string::npos);
    EXPECT_NE(source.find("vec3 hsl2rgb("), std::string::npos);
}
