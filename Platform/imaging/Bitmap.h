#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

// The byte order of one 8-bit four-channel pixel.
enum class BitmapLayout {
    rgba, // red, green, blue, alpha: the standard bitmap context
    bgra, // blue, green, red, alpha: what video pixel buffers take
    argb, // alpha, red, green, blue: the alpha-first bitmap context
};

// Where red, green, blue and alpha sit among the four bytes of a pixel.
constexpr std::array<int, 4> rgbaByteIndices(BitmapLayout layout)
{
    switch (layout) {
    case BitmapLayout::rgba: return {0, 1, 2, 3};
    case BitmapLayout::bgra: return {2, 1, 0, 3};
    case BitmapLayout::argb: return {1, 2, 3, 0};
    }
    return {0, 1, 2, 3};
}

// A bitmap of 8-bit four-channel pixels with premultiplied alpha. Rows run from
// the top of the image down; `bytesPerRow` may exceed `width * 4`.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::size_t bytesPerRow = 0;
    BitmapLayout layout = BitmapLayout::rgba;
    std::vector<std::uint8_t> bytes;

    Bitmap() = default;
    Bitmap(int width_, int height_, BitmapLayout layout_ = BitmapLayout::rgba)
        : width(width_), height(height_), bytesPerRow(static_cast<std::size_t>(width_) * 4), layout(layout_),
          bytes(bytesPerRow * static_cast<std::size_t>(height_))
    {
    }
    // A bitmap in `storage`'s memory, whose bytes are left as they were when
    // it holds enough: fresh memory of a frame's size costs a page fault per
    // page, which a renderer that writes every byte need not pay again.
    Bitmap(int width_, int height_, BitmapLayout layout_, std::vector<std::uint8_t> storage)
        : width(width_), height(height_), bytesPerRow(static_cast<std::size_t>(width_) * 4), layout(layout_), bytes(std::move(storage))
    {
        bytes.resize(bytesPerRow * static_cast<std::size_t>(height_));
    }

    bool isEmpty() const { return width <= 0 || height <= 0; }
    std::uint8_t* row(int y) { return bytes.data() + bytesPerRow * static_cast<std::size_t>(y); }
    const std::uint8_t* row(int y) const { return bytes.data() + bytesPerRow * static_cast<std::size_t>(y); }
    std::uint8_t* pixel(int x, int y) { return row(y) + static_cast<std::size_t>(x) * 4; }
    const std::uint8_t* pixel(int x, int y) const { return row(y) + static_cast<std::size_t>(x) * 4; }
};

} // namespace platform
