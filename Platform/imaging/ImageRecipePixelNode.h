#pragma once

#include "Platform/imaging/ImageRecipeNode.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Pixels computed from the pixels of one or more inputs at the same place
// (compositing) or in a neighbourhood of `margin` pixels (noise reduction).
// Neighbourhood operations are defined on the recipe's own pixel grid, so
// they are evaluated at one pixel per unit and resampled afterwards.
class ImageRecipePixelNode final : public ImageRecipeNode {
public:
    // Takes the inputs' pixels on one grid, float RGBA with premultiplied alpha.
    using Operation = std::function<vips::VImage(const std::vector<vips::VImage>& inputs)>;

    ImageRecipePixelNode(std::vector<std::shared_ptr<const ImageRecipeNode>> inputs, int margin, Operation operation,
                         const Rect& extent);

    vips::VImage evaluate(const ImageRecipeGrid& grid) const override;

private:
    std::vector<vips::VImage> evaluatedInputs(const ImageRecipeGrid& grid) const;

    std::vector<std::shared_ptr<const ImageRecipeNode>> inputs;
    int margin;
    Operation operation;
};

} // namespace platform
