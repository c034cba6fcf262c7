/*
 * Builds recipes by wrapping the nodes of existing ones in new nodes; no pixel is computed here,
 * and the recipes passed by reference keep their nodes.
 */
#include "Platform/imaging/internal/ImageRecipeAccess.h"

#include "Platform/imaging/internal/ImageRecipeCropNode.h"

#include <utility>

namespace platform {

ImageRecipe ImageRecipeAccess::withColorFunction(const ImageRecipe& recipe, ImageRecipeColorNode::Function function)
{
    if (const auto* colorNode = dynamic_cast<const ImageRecipeColorNode*>(recipe.node.get())) {
        // The list is copied because the node may be shared. The new node reads the old node's
        // input, not the old node, so adding g to a node that runs f gives one node running f,
        // then g.
        std::vector<ImageRecipeColorNode::Function> functions = colorNode->functions();
        functions.push_back(std::move(function));
        return ImageRecipe(std::make_shared<const ImageRecipeColorNode>(colorNode->input(), std::move(functions)));
    }
    return ImageRecipe(std::make_shared<const ImageRecipeColorNode>(
        recipe.node, std::vector<ImageRecipeColorNode::Function>{std::move(function)}));
}

ImageRecipe ImageRecipeAccess::limitedToExtent(const ImageRecipe& recipe)
{
    const Rect extent = recipe.extent();
    if (extent.isInfinite() || extent.isNull())
        return recipe;
    return ImageRecipe(std::make_shared<const ImageRecipeCropNode>(recipe.node, extent));
}

ImageRecipe ImageRecipeAccess::withPixelOperation(
    std::vector<ImageRecipe> inputs, int margin, ImageRecipePixelNode::Operation operation, const Rect& extent)
{
    std::vector<std::shared_ptr<const ImageRecipeNode>> nodes;
    nodes.reserve(inputs.size());
    // The vector is this call's own, so the node pointers can be moved out; their order is the
    // order in which `operation` receives the pixels.
    for (ImageRecipe& input : inputs)
        nodes.push_back(std::move(input.node));
    return ImageRecipe(
        std::make_shared<const ImageRecipePixelNode>(std::move(nodes), margin, std::move(operation), extent));
}

} // namespace platform
