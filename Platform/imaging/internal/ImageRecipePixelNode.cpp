/*
 * Evaluates the inputs on one common grid and hands their pixels to the operation. Without a
 * margin any grid will do; with one, the grid is widened first and the border cut off afterwards.
 */
#include "Platform/imaging/internal/ImageRecipePixelNode.h"

#include "Platform/imaging/internal/ImageRecipeSampling.h"

#include <vips/vips8>

#include <utility>

namespace platform {

ImageRecipePixelNode::ImageRecipePixelNode(
    std::vector<std::shared_ptr<const ImageRecipeNode>> inputs_, int margin_, Operation operation_, const Rect& extent)
    : ImageRecipeNode(extent), inputs(std::move(inputs_)), margin(margin_), operation(std::move(operation_))
{
}

std::vector<vips::VImage> ImageRecipePixelNode::evaluatedInputs(const ImageRecipeGrid& grid) const
{
    std::vector<vips::VImage> pixels;
    pixels.reserve(inputs.size());
    for (const auto& input : inputs)
        pixels.push_back(imageRecipeSampling::asFloat(input->evaluate(grid)));
    return pixels;
}

vips::VImage ImageRecipePixelNode::evaluate(const ImageRecipeGrid& grid) const
{
    if (margin == 0) {
        // A pass's own result, not a copy of it, so that the passes reading
        // it can run it in theirs.
        const vips::VImage pixels = operation(evaluatedInputs(grid));
        return pixels.format() == VIPS_FORMAT_FLOAT ? pixels : pixels.cast(VIPS_FORMAT_FLOAT);
    }
    // The margin counts pixels: at 0.5 units per pixel, a margin of 4 would reach only 2 units of
    // the recipe.
    if (!grid.preservesAxes() || !grid.isAtMostUnitScale())
        return imageRecipeSampling::evaluatedAtUnitScale(*this, grid);
    // With a margin of 2, a 100 x 50 grid becomes 104 x 54, starting at (-2, -2), so edge pixels
    // see real neighbours.
    const ImageRecipeGrid widened = grid.window(-margin, -margin, grid.width + 2 * margin, grid.height + 2 * margin);
    // The operation must keep its inputs' size, or this cut misses the requested pixels.
    return operation(evaluatedInputs(widened))
        .extract_area(margin, margin, grid.width, grid.height)
        .cast(VIPS_FORMAT_FLOAT);
}

} // namespace platform
