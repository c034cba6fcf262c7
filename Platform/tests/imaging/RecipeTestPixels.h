#pragma once

#include "Platform/imaging/Bitmap.h"
#include "Platform/imaging/Image.h"
#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/RenderContext.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace recipe_test {

using Pixel = std::array<double, 4>; // premultiplied red, green, blue, alpha

// An opaque or translucent image whose pixel (column, row) from the top is
// given by `color`, in whole 8-bit steps so that values are exact.
inline platform::ImageRecipe imageOf(int width, int height, const std::function<std::array<int, 4>(int, int)>& color)
{
    platform::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto c = color(x, y);
            for (int i = 0; i < 4; ++i)
                bitmap.pixel(x, y)[i] = static_cast<std::uint8_t>(c[static_cast<std::size_t>(i)]);
        }
    }
    return platform::ImageRecipe(platform::Image(std::move(bitmap)));
}

// The float pixels of `rect`, rows from the top.
struct Rendering {
    int width = 0;
    int height = 0;
    std::vector<float> floats;

    Pixel at(int x, int y) const
    {
        const std::size_t i
            = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {floats[i], floats[i + 1], floats[i + 2], floats[i + 3]};
    }
};

inline Rendering render(const platform::ImageRecipe& recipe, const platform::Rect& rect)
{
    const auto size = platform::RenderContext::pixelSize(rect);
    Rendering result;
    if (!size)
        return result;
    result.width = static_cast<int>(size->width);
    result.height = static_cast<int>(size->height);
    result.floats.assign(static_cast<std::size_t>(result.width * result.height * 4), -1.0f);
    if (!platform::RenderContext(1).render(
            recipe, rect, result.floats.data(), static_cast<std::size_t>(result.width) * 4))
        return {};
    return result;
}

} // namespace recipe_test
