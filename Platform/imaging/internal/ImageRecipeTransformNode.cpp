/*
 * Draws a transformed input by evaluating it on a grid carried back through the inverse transform.
 */
#include "Platform/imaging/internal/ImageRecipeTransformNode.h"

#include <vips/vips8>

#include <utility>

namespace platform {

namespace {

Rect transformedExtent(const Rect& extent, const AffineTransform& transform)
{
    return extent.isInfinite() ? extent : extent.applying(transform);
}

} // namespace

// The base is initialised first, so `input_` is read before it is moved from.
ImageRecipeTransformNode::ImageRecipeTransformNode(
    std::shared_ptr<const ImageRecipeNode> input_, const AffineTransform& transform)
    : ImageRecipeNode(transformedExtent(input_->extent(), transform)), input(std::move(input_)),
      inverse(transform.inverted())
{
}

vips::VImage ImageRecipeTransformNode::evaluate(const ImageRecipeGrid& grid) const
{
    // With a move by +10, a pixel at world x 12 reads the input at x 2.
    return input->evaluate({grid.pixelToWorld.concatenating(inverse), grid.width, grid.height});
}

} // namespace platform
