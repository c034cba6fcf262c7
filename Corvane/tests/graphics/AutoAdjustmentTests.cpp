/*
 * Tests the filters proposed for a picture from its brightness. Uniform greys make the outcome
 * predictable: exposure is log2(0.5 / level), and near black or white a second filter for shadows
 * and highlights follows it.
 */
#include "Corvane/graphics/AutoAdjustment.h"

#include "Platform/foundation/Rect.h"
#include "Platform/imaging/ImageColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

using corvane::autoAdjusted;
using corvane::autoAdjustmentFilters;

namespace {

platform::ImageRecipe grey(double level)
{
    return platform::ImageRecipe::filled(platform::ImageColor{level, level, level, 1}).cropped(platform::Rect{0, 0, 64, 48});
}

double number(const platform::ImageFilter& filter, const char* key)
{
    // The key must be present and hold a double; another type makes std::get throw and fails the
    // test.
    return std::get<double>(*filter.value(key));
}

} // namespace

TEST(AutoAdjustment, ProposesExposureAndShadowsFromTheHistogram)
{
    EXPECT_TRUE(autoAdjustmentFilters(grey(0.5)).empty()) << "mid grey needs nothing";

    const auto dark = autoAdjustmentFilters(grey(0.25));
    ASSERT_EQ(dark.size(), 1u);
    EXPECT_NEAR(number(dark[0], "inputEV"), 1.0, 0.02) << "log2(0.5 / 0.25)";

    // log2(0.5 / 0.02) is about 4.6, so the limit of 2 applies.
    const auto black = autoAdjustmentFilters(grey(0.02));
    ASSERT_EQ(black.size(), 2u);
    EXPECT_EQ(number(black[0], "inputEV"), 2.0) << "limited to two stops";
    EXPECT_NEAR(number(black[1], "inputShadowAmount"), 0.8, 0.03);
    EXPECT_EQ(number(black[1], "inputHighlightAmount"), 1.0);

    // log2(0.5 / 1) = -1 darkens by one stop.
    const auto white = autoAdjustmentFilters(grey(1.0));
    ASSERT_EQ(white.size(), 2u);
    EXPECT_NEAR(number(white[0], "inputEV"), -1.0, 0.01);
    EXPECT_NEAR(number(white[1], "inputHighlightAmount"), 0.5, 1e-9);

    // With the option switched off, even this very dark grey gets no filter.
    EXPECT_TRUE(autoAdjustmentFilters(grey(0.02), corvane::AutoAdjustmentOptions{false}).empty());
    EXPECT_TRUE(autoAdjustmentFilters(platform::ImageRecipe()).empty()) << "nothing to measure";
    EXPECT_EQ(autoAdjusted(grey(0.25)).extent(), grey(0.25).extent());
}
