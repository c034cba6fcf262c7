#pragma once

#include "Platform/foundation/Rect.h"
#include "Platform/imaging/Bitmap.h"

#include <cstddef>
#include <optional>

namespace platform {

class ImageRecipe;

// The format recipes are computed in.
enum class RenderWorkingFormat {
    rgbaFloat, // four 32-bit float channels, premultiplied alpha
};

// Computes the pixels of recipes. A context carries the working format and
// how many threads one rendering may use (0: the image library's threads,
// shared with the renderings running at the same time). A context has no state of its own beyond these settings, so
// one context may render on several threads at once.
class RenderContext {
public:
    explicit RenderContext(int threadCount = 0, RenderWorkingFormat workingFormat = RenderWorkingFormat::rgbaFloat);

    int threadCount() const { return threads; }
    RenderWorkingFormat workingFormat() const { return format; }

    // The pixels of `rect` at one pixel per unit: a bitmap of the rectangle's
    // size rounded to whole pixels, its top row at the top of the rectangle,
    // colours clamped to 0...1. None for an empty or infinite rectangle or
    // when a source cannot be read (`ImagingRuntime::lastFailureReason()`
    // then says why). The bitmap reuses `storage`, the bytes of a bitmap no
    // longer needed, when it is large enough.
    std::optional<Bitmap> createBitmap(const ImageRecipe& recipe, const Rect& rect, BitmapLayout layout = BitmapLayout::rgba,
        std::vector<std::uint8_t> storage = {}) const;
    // The same bitmap drawn into `destination`, rows `bytesPerRow` apart (at
    // least 4 x the width), in memory the caller keeps, such as a video
    // frame's. False when `createBitmap` would give none; the destination may
    // then hold part of the drawing.
    bool draw(const ImageRecipe& recipe, const Rect& rect, BitmapLayout layout, std::uint8_t* destination,
        std::size_t bytesPerRow) const;
    // The same as float RGBA with premultiplied alpha, unclamped, into
    // `destination` (rows `floatsPerRow` apart, at least 4 x the width).
    // False when `createBitmap` would give none; the destination may then
    // hold part of the rendering.
    bool render(const ImageRecipe& recipe, const Rect& rect, float* destination, std::size_t floatsPerRow) const;

    // The bitmap size `createBitmap` gives for `rect`, none when it gives none.
    static std::optional<Size> pixelSize(const Rect& rect);

private:
    int threads;
    RenderWorkingFormat format;
};

} // namespace platform
