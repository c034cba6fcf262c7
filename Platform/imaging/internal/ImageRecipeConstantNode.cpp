/*
 * Fills the whole requested grid with one colour, whatever the grid's position or the node's
 * extent: a finite extent is not cut out here.
 */
#include "Platform/imaging/internal/ImageRecipeConstantNode.h"

#include "Platform/imaging/internal/ImageRecipeSampling.h"

#include <vips/vips8>

namespace platform {

ImageRecipeConstantNode::ImageRecipeConstantNode(const std::array<double, 4>& premultiplied, const Rect& extent_)
    : ImageRecipeNode(extent_), color(premultiplied)
{
}

vips::VImage ImageRecipeConstantNode::evaluate(const ImageRecipeGrid& grid) const
{
    // The colour is already multiplied by alpha, so it is only narrowed to float.
    return imageRecipeSampling::filled(grid.width, grid.height,
        {static_cast<float>(color[0]), static_cast<float>(color[1]), static_cast<float>(color[2]),
            static_cast<float>(color[3])});
}

} // namespace platform
