#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/internal/ImageRecipeColorNode.h"
#include "Platform/imaging/internal/ImageRecipePixelNode.h"

#include <memory>

namespace platform {

// The imaging layer's own way into recipes: the built-in filters and the
// render context work on the steps that the public interface hides.
class ImageRecipeAccess {
public:
    static const ImageRecipeNode& node(const ImageRecipe& recipe) { return *recipe.node; }
    static ImageRecipe recipe(std::shared_ptr<const ImageRecipeNode> node) { return ImageRecipe(std::move(node)); }

    // `recipe` with one more per-pixel colour function.
    static ImageRecipe withColorFunction(const ImageRecipe& recipe, ImageRecipeColorNode::Function function);
    // `recipe` transparent outside its extent whatever its steps compute
    // there (a colour function that makes transparent pixels opaque).
    static ImageRecipe limitedToExtent(const ImageRecipe& recipe);
    // A new image computed from the pixels of `inputs`.
    static ImageRecipe withPixelOperation(
        std::vector<ImageRecipe> inputs, int margin, ImageRecipePixelNode::Operation operation, const Rect& extent);
};

} // namespace platform
