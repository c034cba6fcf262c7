#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include "Platform/foundation/Rect.h"
#include "Platform/imaging/internal/ImageRecipeGrid.h"

namespace vips {
class VImage;
}

namespace platform {

// One step of a recipe. Nodes are immutable and shared between recipes; they
// only describe work, which happens when a render context pulls the pixels.
class ImageRecipeNode {
public:
    explicit ImageRecipeNode(const Rect& extent_) : recipeExtent(extent_) {}
    virtual ~ImageRecipeNode() = default;
    ImageRecipeNode(const ImageRecipeNode&) = delete;
    ImageRecipeNode& operator=(const ImageRecipeNode&) = delete;

    const Rect& extent() const { return recipeExtent; }

    // A lazy image of grid.width x grid.height pixels: RGBA with premultiplied
    // alpha, transparent black outside the extent. Float (0...1), or 8-bit
    // (0...255) where the pixels are an exact copy of an 8-bit source, so that
    // steps that change nothing cost nothing; `imageRecipeSampling::asFloat`
    // gives the float form.
    virtual vips::VImage evaluate(const ImageRecipeGrid& grid) const = 0;

private:
    Rect recipeExtent;
};

} // namespace platform
