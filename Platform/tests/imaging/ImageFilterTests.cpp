/*
 * Renders small recipes through named filters and compares the float pixels with formulas written
 * out in the tests. filtered() looks up a filter, sets its image and parameters and returns the
 * output recipe; pixels are computed when render() is called on it. expectStrip() feeds straight
 * colours to a formula and premultiplies the answer, because rendered pixels are premultiplied.
 * The translucent pixel of the strip exposes a filter that works on the wrong kind of colour.
 */
#include "Platform/imaging/ImageFilter.h"

#include "Platform/tests/imaging/RecipeTestPixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

using platform::AffineTransform;
using platform::ImageColor;
using platform::ImageFilter;
using platform::ImageFilterValue;
using platform::ImageRecipe;
using platform::Rect;
using recipe_test::imageOf;
using recipe_test::Pixel;
using recipe_test::render;

namespace {

// Three opaque colours and a translucent one, in a 4 x 1 strip.
constexpr std::array<std::array<int, 4>, 4> stripColors{
    {{200, 40, 90, 255}, {10, 120, 250, 255}, {128, 128, 128, 255}, {60, 20, 40, 128}}};

ImageRecipe strip()
{
    return imageOf(4, 1, [](int x, int) { return stripColors[static_cast<std::size_t>(x)]; });
}

// Straight (unpremultiplied) colour of the strip's pixel x.
Pixel straight(int x)
{
    // The table holds premultiplied bytes, so colour is divided by alpha: red of the last pixel is
    // 60 / 128, about 0.469. No entry has alpha 0, which keeps the division defined.
    const auto& c = stripColors[static_cast<std::size_t>(x)];
    const double alpha = c[3] / 255.0;
    return {c[0] / 255.0 / alpha, c[1] / 255.0 / alpha, c[2] / 255.0 / alpha, alpha};
}

ImageRecipe filtered(const std::string& name, const std::vector<std::pair<std::string, ImageFilterValue>>& parameters,
    const ImageRecipe& image)
{
    auto filter = ImageFilter::named(name);
    EXPECT_TRUE(filter) << name;
    filter->setValue(ImageFilter::inputImageKey, image);
    for (const auto& [key, value] : parameters)
        filter->setValue(key, value);
    const auto output = filter->outputImage();
    EXPECT_TRUE(output) << name;
    // EXPECT_TRUE records a failure and carries on, so an empty recipe stands in and the caller
    // can still finish its own checks.
    return output.value_or(ImageRecipe());
}

// Checks every pixel of the filtered strip against `expected`, which maps a
// straight input colour to a straight output colour.
void expectStrip(const ImageRecipe& output, const std::function<Pixel(const Pixel&)>& expected, double tolerance = 1e-6)
{
    const auto pixels = render(output, {0, 0, 4, 1});
    // Stops this helper before at() is asked for pixels that are not there.
    ASSERT_EQ(pixels.width, 4);
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        const Pixel want = expected(straight(x));
        const Pixel got = pixels.at(x, 0);
        // The wanted colour is multiplied by the wanted alpha, not the input's, so formulas that
        // change alpha compare correctly too.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], want[i] * want[3], tolerance) << "channel " << i;
        EXPECT_NEAR(got[3], want[3], tolerance);
    }
}

// The weights add up to 1, so a grey has its own value as luma.
double luma(const Pixel& c)
{
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

} // namespace

TEST(ImageFilter, EveryFilterAtItsNeutralValuesGivesItsInputItself)
{
    // An empty parameter list checks that the filter's defaults are neutral; the other entries
    // spell out values that must cancel out.
    const std::vector<std::pair<std::string, std::vector<std::pair<std::string, ImageFilterValue>>>> neutral{
        {"CIAffineTransform", {}},
        {"CIColorControls", {}},
        {"CIColorMatrix", {}},
        {"CICrop", {}},
        {"CICrop", {{"inputRectangle", std::vector<double>{0, 0, 4, 1}}}},
        {"CIExposureAdjust", {}},
        {"CIGammaAdjust", {}},
        {"CIHighlightShadowAdjust", {}},
        {"CIHueAdjust", {}},
        {"CINoiseReduction", {{"inputNoiseLevel", 0.0}, {"inputSharpness", 0.0}}},
        {"CISepiaTone", {{"inputIntensity", 0.0}}},
        {"CITemperatureAndTint",
            {{"inputNeutral", std::vector<double>{5000, 10}}, {"inputTargetNeutral", std::vector<double>{5000, 10}}}},
    };
    const ImageRecipe image = strip();
    ImageRecipe chained = image;
    for (const auto& [name, parameters] : neutral) {
        SCOPED_TRACE(name);
        const ImageRecipe output = filtered(name, parameters, image);
        // Stronger than equal pixels: a neutral filter must add no step to the recipe at all.
        EXPECT_TRUE(output.isSameRecipe(image));
        // Feeding each output to the next filter shows that neutral steps do not pile up in a long
        // chain either.
        chained = filtered(name, parameters, chained);
    }
    EXPECT_TRUE(chained.isSameRecipe(image));
    expectStrip(chained, [](const Pixel& c) { return c; });
}

TEST(ImageFilter, ColourFiltersFollowTheirFormulas)
{
    const ImageRecipe image = strip();
    {
        SCOPED_TRACE("exposure +1 doubles every colour value");
        // Results above 1 must survive: blue 250 / 255 becomes about 1.96, so clamping inside the
        // filter would fail here.
        expectStrip(filtered("CIExposureAdjust", {{"inputEV", 1.0}}, image), [](const Pixel& c) {
            return Pixel{2 * c[0], 2 * c[1], 2 * c[2], c[3]};
        });
    }
    {
        SCOPED_TRACE("gamma power 2 squares every colour value");
        // Squaring applies to straight colour. For the translucent pixel red 0.469 gives 0.220, or
        // 0.110 once premultiplied; squaring the premultiplied 0.235 would give 0.055.
        expectStrip(filtered("CIGammaAdjust", {{"inputPower", 2.0}}, image), [](const Pixel& c) {
            return Pixel{c[0] * c[0], c[1] * c[1], c[2] * c[2], c[3]};
        });
    }
    {
        SCOPED_TRACE("saturation 0 leaves the luma in all three channels");
        expectStrip(filtered("CIColorControls", {{"inputSaturation", 0.0}}, image), [](const Pixel& c) {
            const double y = luma(c);
            return Pixel{y, y, y, c[3]};
        });
    }
    {
        SCOPED_TRACE("brightness adds, contrast scales around one half");
        expectStrip(
            filtered("CIColorControls", {{"inputBrightness", 0.1}, {"inputContrast", 1.5}}, image), [](const Pixel& c) {
                // Brightness comes first and is therefore scaled by the contrast: 0.5 becomes 0.1
                // * 1.5 + 0.5 = 0.65, where the other order would give 0.6. Red 10 / 255 ends near
                // -0.04 and must not be clamped to 0.
                const auto f = [](double v) { return (v + 0.1 - 0.5) * 1.5 + 0.5; };
                return Pixel{f(c[0]), f(c[1]), f(c[2]), c[3]};
            });
    }
    {
        SCOPED_TRACE("a hue turn of two pi is the identity, and a third of a turn cycles the channels");
        expectStrip(
            filtered("CIHueAdjust", {{"inputAngle", 2 * std::numbers::pi}}, image), [](const Pixel& c) { return c; });
        // The turn is about the grey axis, so a third of it swaps channels exactly: (200, 40, 90)
        // becomes (90, 200, 40).
        expectStrip(filtered("CIHueAdjust", {{"inputAngle", 2 * std::numbers::pi / 3}}, image), [](const Pixel& c) {
            return Pixel{c[2], c[0], c[1], c[3]};
        });
    }
    {
        SCOPED_TRACE("sepia at intensity 1 is its matrix; at one half, half-way");
        const auto sepia = [](const Pixel& c) {
            return Pixel{0.393 * c[0] + 0.769 * c[1] + 0.189 * c[2], 0.349 * c[0] + 0.686 * c[1] + 0.168 * c[2],
                0.272 * c[0] + 0.534 * c[1] + 0.131 * c[2], c[3]};
        };
        expectStrip(filtered("CISepiaTone", {{"inputIntensity", 1.0}}, image), sepia);
        // Intensity mixes the input with the full effect. Red of the first pixel is 200 in and
        // about 126.4 in full sepia, so one half gives about 163.2.
        expectStrip(filtered("CISepiaTone", {{"inputIntensity", 0.5}}, image), [&](const Pixel& c) {
            const Pixel s = sepia(c);
            return Pixel{(c[0] + s[0]) / 2, (c[1] + s[1]) / 2, (c[2] + s[2]) / 2, c[3]};
        });
    }
    {
        SCOPED_TRACE("the colour matrix takes dot products with (r, g, b, a) and adds the bias");
        expectStrip(filtered("CIColorMatrix",
                        {{"inputRVector", std::vector<double>{0, 1, 0, 0}},
                            {"inputGVector", std::vector<double>{0.5, 0, 0.5, 0}},
                            {"inputBVector", std::vector<double>{0, 0, 1, 0}},
                            {"inputAVector", std::vector<double>{0, 0, 0, 0.25}},
                            {"inputBiasVector", std::vector<double>{0.1, 0, 0, 0}}},
                        image),
            [](const Pixel& c) {
                // The rows work on straight colour and the new alpha premultiplies the result. For
                // the first pixel red is 40 / 255 + 0.1, about 0.257, and at alpha 0.25 it is
                // rendered as about 0.064.
                return Pixel{c[1] + 0.1, 0.5 * (c[0] + c[2]), c[2], 0.25 * c[3]};
            });
    }
}

TEST(ImageFilter, ToneFiltersMoveOnlyWhatTheyShould)
{
    // Black and white are the ends that must stay put, and 64 is a dark grey with room to move
    // either way.
    const ImageRecipe greys = imageOf(3, 1, [](int x, int) {
        const int v = std::array{0, 64, 255}[static_cast<std::size_t>(x)];
        return std::array{v, v, v, 255};
    });
    const auto shadows = render(filtered("CIHighlightShadowAdjust", {{"inputShadowAmount", 1.0}}, greys), {0, 0, 3, 1});
    EXPECT_NEAR(shadows.at(0, 0)[0], 0, 1e-6);
    EXPECT_GT(shadows.at(1, 0)[0], 64.0 / 255 + 0.1);
    EXPECT_NEAR(shadows.at(1, 0)[0], shadows.at(1, 0)[2], 1e-6) << "greys stay grey";
    EXPECT_NEAR(shadows.at(2, 0)[0], 1, 1e-6);
    // Zero is not neutral for this key: the dark grey must get darker while white stays at 1.
    const auto highlights
        = render(filtered("CIHighlightShadowAdjust", {{"inputHighlightAmount", 0.0}}, greys), {0, 0, 3, 1});
    EXPECT_LT(highlights.at(1, 0)[0], 64.0 / 255);
    EXPECT_NEAR(highlights.at(2, 0)[0], 1, 1e-6);

    // White balance: claiming the light was bluer than the target warms the picture.
    const ImageRecipe grey = imageOf(1, 1, [](int, int) { return std::array{128, 128, 128, 255}; });
    const Pixel warmed = render(
        filtered("CITemperatureAndTint",
            {{"inputNeutral", std::vector<double>{9000, 0}}, {"inputTargetNeutral", std::vector<double>{6500, 0}}},
            grey),
        {0, 0, 1, 1})
                             .at(0, 0);
    // Warmer means red above green above blue. The grey is opaque, so the premultiplied values can
    // be compared directly, and the loose luma check allows a small change of brightness.
    EXPECT_GT(warmed[0], warmed[1]);
    EXPECT_GT(warmed[1], warmed[2]);
    EXPECT_NEAR(luma(warmed), 128.0 / 255, 0.03);
}

TEST(ImageFilter, NoiseReductionSmoothsSmallChangesAndKeepsEdges)
{
    // A fine checkerboard of +-2 levels around mid grey on the left, a hard
    // black-to-white edge on the right.
    const ImageRecipe image = imageOf(32, 16, [](int x, int y) {
        // The checkerboard alternates 130 and 126, whose mean is 128. Columns 16 to 23 are black
        // and those from 24 on are white.
        const int v = x < 16 ? 128 + ((x + y) % 2 == 0 ? 2 : -2) : (x < 24 ? 0 : 255);
        return std::array{v, v, v, 255};
    });
    // The ripple of 2 / 255, about 0.008, lies well below the noise level of 0.05, and the edge of
    // height 1 far above it. Sharpness is 0 so that nothing puts the ripple back.
    const auto pixels = render(
        filtered("CINoiseReduction", {{"inputNoiseLevel", 0.05}, {"inputSharpness", 0.0}}, image), {0, 0, 32, 16});
    // These columns keep away from the image border and from the jump at 16. The tolerance is
    // about half a level, so the unsmoothed ripple of two levels would fail.
    for (int x = 4; x < 12; ++x)
        EXPECT_NEAR(pixels.at(x, 8)[0], 128.0 / 255, 0.002) << x;
    // Columns 23 and 24 touch the edge from both sides, where any blur across it would show first.
    EXPECT_NEAR(pixels.at(23, 8)[0], 0, 1e-6);
    EXPECT_NEAR(pixels.at(24, 8)[0], 1, 1e-6);
    EXPECT_NEAR(pixels.at(0, 0)[3], 1, 1e-6) << "the border stays opaque";
    EXPECT_EQ(filtered("CINoiseReduction", {}, image).extent(), image.extent());
}

TEST(ImageFilter, BlendingFilters)
{
    const ImageRecipe a = imageOf(2, 1, [](int x, int) {
        return x == 0 ? std::array{200, 10, 90, 255} : std::array{0, 0, 0, 255};
    });
    const ImageRecipe b = imageOf(2, 1, [](int x, int) {
        return x == 0 ? std::array{100, 50, 90, 255} : std::array{30, 255, 1, 255};
    });
    auto lighten = ImageFilter::named("CILightenBlendMode");
    lighten->setValue(ImageFilter::inputImageKey, a);
    EXPECT_FALSE(lighten->outputImage()) << "no background, no output";
    lighten->setValue(ImageFilter::inputBackgroundImageKey, b);
    const auto lightest = render(*lighten->outputImage(), {0, 0, 2, 1});
    // The maximum is taken per channel, not per pixel: (200, 10, 90) and (100, 50, 90) give red
    // from the first image and green from the second.
    EXPECT_NEAR(lightest.at(0, 0)[0], 200.0 / 255, 1e-6);
    EXPECT_NEAR(lightest.at(0, 0)[1], 50.0 / 255, 1e-6);
    EXPECT_NEAR(lightest.at(1, 0)[1], 1, 1e-6);
    EXPECT_NEAR(lightest.at(1, 0)[2], 1.0 / 255, 1e-6);

    // An image weighted to alpha 0.25 over another: 0.25 of one, 0.75 of the other.
    const ImageRecipe quarter = filtered("CIColorMatrix", {{"inputAVector", std::vector<double>{0, 0, 0, 0.25}}}, a);
    auto over = ImageFilter::named("CISourceOverCompositing");
    over->setValue(ImageFilter::inputImageKey, quarter);
    over->setValue(ImageFilter::inputBackgroundImageKey, b);
    const auto mixed = render(*over->outputImage(), {0, 0, 2, 1});
    // Red is 0.25 * 200 + 0.75 * 100 = 125, about 0.49 after dividing by 255. In the other pixel
    // black covers a quarter of full green, which leaves 0.75.
    EXPECT_NEAR(mixed.at(0, 0)[0], (0.25 * 200 + 0.75 * 100) / 255, 1e-6);
    EXPECT_NEAR(mixed.at(1, 0)[1], 0.75, 1e-6);
    EXPECT_NEAR(mixed.at(1, 0)[3], 1, 1e-6);
}

TEST(ImageFilter, GeometryFiltersAndTheConstantColour)
{
    const ImageRecipe image = strip();
    const ImageRecipe cropped = filtered("CICrop", {{"inputRectangle", std::vector<double>{1.5, 0.25, 2, 5}}}, image);
    // The rectangle is cut to the strip without rounding to whole pixels: from 0.25 only 0.75 of
    // the height is left, while 1.5 to 3.5 fits the width.
    EXPECT_EQ(cropped.extent(), Rect(1.5, 0.25, 2, 0.75));
    const ImageRecipe moved
        = filtered("CIAffineTransform", {{"inputTransform", AffineTransform::translation(-2, 3)}}, image);
    EXPECT_EQ(moved.extent(), Rect(-2, 3, 4, 1));

    auto constant = ImageFilter::named("CIConstantColorGenerator");
    ASSERT_TRUE(constant);
    // The colour is given straight and rendered premultiplied, so (1, 0.5, 0) at alpha 0.5 comes
    // out as (0.5, 0.25, 0).
    constant->setValue("inputColor", ImageColor{1, 0.5, 0, 0.5});
    const auto plane = constant->outputImage();
    ASSERT_TRUE(plane);
    EXPECT_TRUE(plane->extent().isInfinite());
    // A pixel a million units from the origin shows that the plane really has colour out there,
    // not just an infinite extent.
    const Pixel pixel = render(*plane, {-1e6, 7, 1, 1}).at(0, 0);
    EXPECT_NEAR(pixel[0], 0.5, 1e-6);
    EXPECT_NEAR(pixel[1], 0.25, 1e-6);
    EXPECT_NEAR(pixel[3], 0.5, 1e-6);
}

TEST(ImageFilter, NamesKeysAndDefaults)
{
    EXPECT_FALSE(ImageFilter::named("CIUnknownFilter"));
    auto filter = ImageFilter::named("CIColorControls");
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->name(), "CIColorControls");
    EXPECT_EQ(filter->inputKeys(),
        (std::vector<std::string>{"inputImage", "inputSaturation", "inputBrightness", "inputContrast"}));
    EXPECT_FALSE(filter->outputImage()) << "no input image, no output";
    // A key the filter does not have and a list given for a number both throw instead of being
    // ignored.
    EXPECT_THROW(filter->setValue("inputRadius", 1.0), std::invalid_argument);
    EXPECT_THROW(filter->setValue("inputContrast", std::vector<double>{1}), std::invalid_argument);

    // Both values are set before the reset, so the checks below show that it returns the contrast
    // to 1 and leaves the image alone.
    filter->setValue("inputContrast", 2.0);
    filter->setValue(ImageFilter::inputImageKey, strip());
    filter->setDefaults();
    EXPECT_EQ(std::get<double>(*filter->value("inputContrast")), 1.0);
    EXPECT_TRUE(filter->value(ImageFilter::inputImageKey)) << "images survive a reset to defaults";
}
