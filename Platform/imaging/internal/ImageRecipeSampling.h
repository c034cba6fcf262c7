#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include "Platform/foundation/Rect.h"
#include "Platform/imaging/internal/ImageRecipeGrid.h"

#include <array>
#include <functional>

namespace vips {
class VImage;
}

namespace platform {

class ImageRecipeNode;

// Pixel-level helpers shared by the recipe nodes.
namespace imageRecipeSampling {

// The longest side, in pixels, of an area the image library can compute.
constexpr double largestComputableSide = 1 << 24;

// Node pixels in float: 8-bit node pixels (0...255) are scaled to 0...1.
vips::VImage asFloat(const vips::VImage& pixels);

// One colour, float RGBA with premultiplied alpha.
vips::VImage filled(int width, int height, const std::array<float, 4>& color);

// Transparent black, float RGBA.
vips::VImage transparent(int width, int height);

// Evaluates `inner` only on the pixels of `grid` that `pixelRect` (in the
// grid's pixel coordinates) touches, weights the border pixels by how much of
// them the rectangle covers, and leaves the rest transparent. Fractional edges
// thus move smoothly instead of jumping a whole pixel.
vips::VImage clipped(const ImageRecipeGrid& grid, const Rect& pixelRect,
    const std::function<vips::VImage(const ImageRecipeGrid&)>& inner);

// Gives a source's pixels: RGB or premultiplied RGBA, 8-bit (0...255), 16-bit
// (0...65535) or float (0...1), row 0 at the top. `topToBottom` says whether
// they will be read from top to bottom only, which lets a file be decoded as a
// stream; `shrink` (1, 2, 4 or 8) allows a decoder to give every shrink-th
// pixel's worth, averaged, when it can do so cheaply, as JPEG decoders can.
using SourceOpener = std::function<vips::VImage(bool topToBottom, int shrink)>;

// Samples a source placed with its bottom-left corner at `origin` in world
// coordinates onto `grid`, as float RGBA.
vips::VImage resample(
    const SourceOpener& open, int sourceWidth, int sourceHeight, Point origin, const ImageRecipeGrid& grid);

// Evaluates `node` at one pixel per unit over the part of its extent that
// `grid` needs, then resamples that onto `grid`. For steps that are defined
// on the recipe's own pixel grid (neighbourhoods, hard crop edges).
vips::VImage evaluatedAtUnitScale(const ImageRecipeNode& node, const ImageRecipeGrid& grid);

} // namespace imageRecipeSampling

} // namespace platform
