/*
 * Turns the crop rectangle into whole pixels of the grid and asks the input only through the
 * clipped window.
 */
#include "Platform/imaging/internal/ImageRecipeCropNode.h"

#include "Platform/imaging/internal/ImageRecipeSampling.h"

#include <vips/vips8>

#include <cmath>
#include <utility>

namespace platform {

ImageRecipeCropNode::ImageRecipeCropNode(std::shared_ptr<const ImageRecipeNode> input_, const Rect& rectangle)
    : ImageRecipeNode(input_->extent().intersection(rectangle)), input(std::move(input_))
{
}

vips::VImage ImageRecipeCropNode::evaluate(const ImageRecipeGrid& grid) const
{
    if (extent().isNull() || extent().isEmpty())
        return imageRecipeSampling::transparent(grid.width, grid.height);
    // On a slanted grid the edges do not follow pixel rows, and the snapping below would keep the
    // bounding box instead.
    if (!grid.preservesAxes())
        return imageRecipeSampling::evaluatedAtUnitScale(*this, grid);
    // Keep the pixels whose centres fall inside: snap the bounds to the
    // nearest pixel edges before clipping.
    const Rect bounds = grid.pixelBounds(extent());
    // A centre on the left or top edge is kept, one on the right or bottom edge is not: bounds 1.5
    // to 3.5 give 1 to 3, pixels 1 and 2, so adjoining crops never share a pixel.
    const double left = std::ceil(bounds.minX() - 0.5);
    const double top = std::ceil(bounds.minY() - 0.5);
    const double right = std::ceil(bounds.maxX() - 0.5);
    const double bottom = std::ceil(bounds.maxY() - 0.5);
    if (!(right > left) || !(bottom > top))
        return imageRecipeSampling::transparent(grid.width, grid.height);
    const Rect kept{left, top, right - left, bottom - top};
    return imageRecipeSampling::clipped(
        grid, kept, [this](const ImageRecipeGrid& window) { return input->evaluate(window); });
}

} // namespace platform
