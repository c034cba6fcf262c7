#pragma once

#include "Platform/foundation/Rect.h"
#include "Platform/imaging/ImageRecipeGrid.h"

#include <functional>

namespace vips {
class VImage;
}

namespace platform {

class ImageRecipeNode;

// Pixel-level helpers shared by the recipe nodes.
namespace imageRecipeSampling {

// Transparent black, float RGBA.
vips::VImage transparent(int width, int height);

// Evaluates `inner` only on the pixels of `grid` that `pixelRect` (in the
// grid's pixel coordinates) touches, weights the border pixels by how much of
// them the rectangle covers, and leaves the rest transparent. Fractional edges
// thus move smoothly instead of jumping a whole pixel.
vips::VImage clipped(const ImageRecipeGrid& grid, const Rect& pixelRect,
                     const std::function<vips::VImage(const ImageRecipeGrid&)>& inner);

// Samples `source` (float RGBA premultiplied, row 0 at the top) placed with its
// bottom-left corner at `origin` in world coordinates, onto `grid`. `open`
// gives the source pixels; its argument says whether they will be read from
// top to bottom only, which lets a file be decoded as a stream.
vips::VImage resample(const std::function<vips::VImage(bool topToBottom)>& open, int sourceWidth,
                      int sourceHeight, Point origin, const ImageRecipeGrid& grid);

// Evaluates `node` at one pixel per unit over the part of its extent that
// `grid` needs, then resamples that onto `grid`. For steps that are defined
// on the recipe's own pixel grid (neighbourhoods, hard crop edges).
vips::VImage evaluatedAtUnitScale(const ImageRecipeNode& node, const ImageRecipeGrid& grid);

} // namespace imageRecipeSampling

} // namespace platform
