#pragma once

#include "Platform/foundation/Rect.h"
#include "Platform/imaging/Bitmap.h"
#include "Platform/imaging/ImageFilter.h"
#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/RenderContext.h"

#include <optional>
#include <span>

namespace corvane {

// Placing, weighting and filtering image recipes, as the frame renderer and
// the edit settings compose them. Every operation gives a new recipe and
// leaves its inputs untouched; nothing is computed until a context renders.

// Moved so that its extent is centred in `target`.
platform::ImageRecipe centered(const platform::ImageRecipe& image, const platform::Rect& target);
// Scaled uniformly until it covers `target` (the larger of the two ratios),
// then centred in it; the overflow is kept.
platform::ImageRecipe aspectFill(const platform::ImageRecipe& image, const platform::Rect& target);
// Scaled uniformly until it fits inside `target` (the smaller ratio), then centred in it.
platform::ImageRecipe aspectFit(const platform::ImageRecipe& image, const platform::Rect& target);

// Alpha multiplied by `factor`, colour kept; the weights of an average blend.
platform::ImageRecipe withAlphaBlending(const platform::ImageRecipe& image, double factor);
// Red, green and blue multiplied by `factor`, alpha kept.
platform::ImageRecipe withColorBlending(const platform::ImageRecipe& image, double factor);

// The image through `filters` in order: each filter's input image is set to
// the current image (and stays set), and its output becomes the current
// image; a filter without output is skipped. No filters give the image itself.
platform::ImageRecipe applying(const platform::ImageRecipe& image, std::span<platform::ImageFilter> filters);

// The context's rendering of the whole extent; none when it cannot render
// the image (an infinite or empty extent, an unreadable source).
std::optional<platform::Bitmap> createBitmap(
    const platform::RenderContext& context, const platform::ImageRecipe& image);

} // namespace corvane
