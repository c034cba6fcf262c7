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
    return imageRecipeSampling::transparent(grid.width, grid.height)
        .linear({1, 1, 1, 1}, {color[0], color[1], color[2], color[3]});
}

} // namespace platform
