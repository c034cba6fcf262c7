#include "Vellora/output/AverageImageBlendingApplyer.h"
#include "Vellora/output/LightenImageBlendingApplyer.h"

#include "Platform/tests/imaging/RecipeTestPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using vellora::AverageImageBlendingApplyer;
using vellora::ImageBlendingApplyer;
using vellora::LightenImageBlendingApplyer;

// A frame whose left pixel is `left` and right pixel `right` (grey levels out of 255).
platform::ImageRecipe frame(int left, int right)
{
    return recipe_test::imageOf(2, 1, [=](int x, int) {
        const int v = x == 0 ? left : right;
        return std::array{v, v, v, 255};
    });
}

std::array<double, 2> levels(const platform::ImageRecipe& image)
{
    const auto pixels = recipe_test::render(image, {0, 0, 2, 1});
    return {pixels.at(0, 0)[0] * 255, pixels.at(1, 0)[0] * 255};
}

template <typename Blender>
std::optional<platform::ImageRecipe> blended(
    std::optional<platform::ImageRecipe> input, const std::vector<platform::ImageRecipe>& stack, std::int64_t window)
{
    Blender blender;
    blender.inputImage = std::move(input);
    blender.windowStack = stack;
    blender.windowLength = window;
    return blender.perform();
}

TEST(ImageBlendingApplyer, AverageAndLightenOverTheWindowOldestFirst)
{
    // Frame 10 with window 3 and the edited frames 7, 8, 9 stacked: frame 7
    // is the base and 8, 9, 10 go over it one by one at a third each.
    const std::vector<platform::ImageRecipe> stack{frame(70, 200), frame(80, 10), frame(90, 20)};
    const platform::ImageRecipe current = frame(100, 30);
    const auto average = [](std::initializer_list<double> values) {
        auto it = values.begin();
        double accumulated = *it++;
        for (; it != values.end(); ++it)
            accumulated = *it / 3 + accumulated * (1 - 1.0 / 3);
        return accumulated;
    };
    const auto averaged = levels(*blended<AverageImageBlendingApplyer>(current, stack, 3));
    EXPECT_NEAR(averaged[0], average({70, 80, 90, 100}), 1e-3);
    EXPECT_NEAR(averaged[1], average({200, 10, 20, 30}), 1e-3);
    const auto lightest = levels(*blended<LightenImageBlendingApplyer>(current, stack, 3));
    EXPECT_NEAR(lightest[0], 100, 1e-3);
    EXPECT_NEAR(lightest[1], 200, 1e-3); // the base counts too
    // The caller's stack is left as it was.
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_NEAR(levels(stack[0])[0], 70, 1e-3);

    // A longer stack than the window: only the base and the last frames count.
    const std::vector<platform::ImageRecipe> longStack{frame(250, 250), frame(70, 200), frame(80, 10), frame(90, 20)};
    EXPECT_NEAR(levels(*blended<LightenImageBlendingApplyer>(current, longStack, 2))[0], 250, 1e-3);
    EXPECT_NEAR(levels(*blended<AverageImageBlendingApplyer>(current, longStack, 1))[0], 100, 1e-3);
}

TEST(ImageBlendingApplyer, ShortStacksAndWindowsBelowOne)
{
    const platform::ImageRecipe current = frame(100, 30);
    const platform::ImageRecipe previous = frame(60, 90);
    EXPECT_FALSE(blended<AverageImageBlendingApplyer>(std::nullopt, {previous}, 3));
    EXPECT_FALSE(blended<LightenImageBlendingApplyer>(std::nullopt, {previous}, 3));
    EXPECT_TRUE(blended<AverageImageBlendingApplyer>(current, {}, 3)->isSameRecipe(current));
    EXPECT_TRUE(blended<LightenImageBlendingApplyer>(current, {}, 3)->isSameRecipe(current));
    for (const std::int64_t window : {-2, 0, 1, 5}) {
        SCOPED_TRACE(window);
        // One stacked frame: it is the base, the current frame goes over it alone.
        const auto averaged = levels(*blended<AverageImageBlendingApplyer>(current, {previous}, window));
        EXPECT_NEAR(averaged[0], 100, 1e-3);
        EXPECT_NEAR(averaged[1], 30, 1e-3);
        const auto lightest = levels(*blended<LightenImageBlendingApplyer>(current, {previous}, window));
        EXPECT_NEAR(lightest[0], 100, 1e-3);
        EXPECT_NEAR(lightest[1], 90, 1e-3);
    }
}

} // namespace
