#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace vips {
class VImage;
}

namespace platform {

// One pass over the pixels of one or more images of the same size, float
// RGBA, computed row by row by a C++ function. A chain of library operations
// would evaluate an input once for every operation that reads it; a pass reads
// each input once, however often the function uses a pixel. A pass whose
// input is another pass's result, or floats widened from 8-bit pixels, runs
// that pass's functions, or the widening, row by row in its own.
class ImageRecipePixelPass {
public:
    // `inputs[i]` points at `count` pixels of input i (four floats each);
    // `output` receives `count` pixels. An 8-bit input is read as floats in
    // 0...1, widened a row at a time as the pass goes.
    using RowFunction = std::function<void(std::span<const float* const> inputs, float* output, int count)>;

    // With `inPlace`, the function may be handed its first input's row as
    // its output (the same pointer), to change in place: when nothing else
    // reads that row, the pass then spares a copy of it.
    static vips::VImage run(const std::vector<vips::VImage>& inputs, RowFunction function, bool inPlace = false);

    // 8-bit pixels as floats in 0...1, channel for channel.
    static vips::VImage toFloats(const vips::VImage& input);

    // Float RGBA with premultiplied alpha as 8-bit pixels in one pass: each
    // value rounded and clamped to 0...255, no colour above its alpha, red,
    // green, blue and alpha stored at `byteIndices`.
    static vips::VImage toBytes(const vips::VImage& input, std::array<int, 4> byteIndices);
};

} // namespace platform
