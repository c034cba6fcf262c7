/*
 * Draws small pictures with known pixels for the redraw tests and finds which corner of a result
 * is red. patternPicture suits comparisons of whole bitmaps, while markedPicture with redCorner
 * shows how a picture was turned or mirrored.
 */
#pragma once

#include "Platform/imaging/Image.h"

#include <cstdint>
#include <optional>

namespace corvane_testing {

// An opaque picture whose every pixel differs from its neighbours, so any
// misplaced pixel shows.
inline platform::Image patternPicture(int width, int height)
{
    platform::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = bitmap.pixel(x, y);
            // The casts keep the low eight bits. One step right changes red by 37 and one step
            // down changes green by 29, both modulo 256, so neighbours differ even where a value
            // wraps.
            pixel[0] = static_cast<std::uint8_t>(x * 37 + y * 3);
            pixel[1] = static_cast<std::uint8_t>(y * 29 + x);
            pixel[2] = static_cast<std::uint8_t>((x ^ y) * 11);
            pixel[3] = 255;
        }
    }
    return platform::Image(std::move(bitmap));
}

// A blue picture with a red square in its top-left corner.
inline platform::Image markedPicture(int width, int height)
{
    platform::Bitmap bitmap(width, height);
    // A fifth of the shorter side, but at least 2 pixels: 40 x 30 gives 6.
    const int side = std::max(2, std::min(width, height) / 5);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = bitmap.pixel(x, y);
            const bool marker = x < side && y < side;
            pixel[0] = marker ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = marker ? 0 : 255;
            pixel[3] = 255;
        }
    }
    return platform::Image(std::move(bitmap));
}

enum class Corner { topLeft, topRight, bottomLeft, bottomRight };

// The one corner of the picture showing red, if exactly one does.
inline std::optional<Corner> redCorner(const platform::Image& image)
{
    // Reads the bytes as RGBA. The loose limits still accept a red slightly altered by redrawing.
    const auto isRed = [&](int x, int y) {
        const std::uint8_t* pixel = image.bitmap().pixel(x, y);
        return pixel[0] > 200 && pixel[1] < 60 && pixel[2] < 60;
    };
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    std::optional<Corner> found;
    int count = 0;
    for (const auto& [corner, red] : {std::pair{Corner::topLeft, isRed(0, 0)}, std::pair{Corner::topRight, isRed(right, 0)},
                                      std::pair{Corner::bottomLeft, isRed(0, bottom)},
                                      std::pair{Corner::bottomRight, isRed(right, bottom)}}) {
        if (red) {
            found = corner;
            ++count;
        }
    }
    // Two red corners are as useless as none for telling the direction, so both cases give no
    // answer.
    return count == 1 ? found : std::nullopt;
}

} // namespace corvane_testing
