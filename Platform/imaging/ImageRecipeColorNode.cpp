/*
 * Runs an input node's pixels through colour functions in list order, removing the alpha
 * multiplication before the first and restoring it after the last.
 */
#include "Platform/imaging/ImageRecipeColorNode.h"

#include "Platform/imaging/ImageRecipeSampling.h"

#include <vips/vips8>

#include <utility>

namespace platform {

// The base is initialised first, so `input_` gives its extent before it is moved from.
ImageRecipeColorNode::ImageRecipeColorNode(std::shared_ptr<const ImageRecipeNode> input_, std::vector<Function> functions)
    : ImageRecipeNode(input_->extent()), source(std::move(input_)), steps(std::move(functions))
{
}

vips::VImage ImageRecipeColorNode::evaluate(const ImageRecipeGrid& grid) const
{
    const auto unit = vips::VImage::option()->set("max_alpha", 1.0);
    vips::VImage pixels = imageRecipeSampling::asFloat(source->evaluate(grid)).unpremultiply(unit);
    for (const Function& step : steps)
        pixels = step(pixels);
    return pixels.premultiply(vips::VImage::option()->set("max_alpha", 1.0)).cast(VIPS_FORMAT_FLOAT);
}

} // namespace platform
