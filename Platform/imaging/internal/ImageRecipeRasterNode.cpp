/*
 * Keeps an opener instead of pixels, so each evaluation can ask for a decode shrunk to suit its
 * grid.
 */
#include "Platform/imaging/internal/ImageRecipeRasterNode.h"

#include "Platform/imaging/internal/ImageRecipeSampling.h"

#include <vips/vips8>

#include <utility>

namespace platform {

ImageRecipeRasterNode::ImageRecipeRasterNode(Opener open_, int width_, int height_, Point origin)
    : ImageRecipeNode(Rect(origin, Size{static_cast<double>(width_), static_cast<double>(height_)})),
      open(std::move(open_)), width(width_), height(height_)
{
}

vips::VImage ImageRecipeRasterNode::evaluate(const ImageRecipeGrid& grid) const
{
    // World y runs upwards here: source row 0 has its top edge at origin.y + height.
    return imageRecipeSampling::resample(open, width, height, extent().origin, grid);
}

} // namespace platform
