#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include "Platform/imaging/internal/ImageRecipeNode.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Pixels computed from the pixels of one or more inputs at the same place
// (compositing) or in a neighbourhood of `margin` pixels (noise reduction).
// A neighbourhood operation works on the pixels being rendered when they show
// the recipe at its own size or smaller: a preview made from a thumbnail and
// an export made from the full frame then look alike, and a full-size frame
// is never processed at full size for a small output. When the rendering
// enlarges or turns the recipe, it works at one pixel per unit and the result
// is resampled, so its neighbourhood is not magnified.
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
