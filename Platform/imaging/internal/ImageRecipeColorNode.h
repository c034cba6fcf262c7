#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include "Platform/imaging/internal/ImageRecipeNode.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Per-pixel colour functions run one after the other on the input's colours.
// Consecutive colour filters share one node, so the alpha is divided out and
// multiplied back once for the whole run.
class ImageRecipeColorNode final : public ImageRecipeNode {
public:
    // Changes `count` pixels in place: four floats each, RGBA with straight
    // (unpremultiplied) alpha.
    using Function = std::function<void(float* rgba, int count)>;

    ImageRecipeColorNode(std::shared_ptr<const ImageRecipeNode> input, std::vector<Function> functions);

    const std::shared_ptr<const ImageRecipeNode>& input() const { return source; }
    const std::vector<Function>& functions() const { return steps; }

    vips::VImage evaluate(const ImageRecipeGrid& grid) const override;

private:
    std::shared_ptr<const ImageRecipeNode> source;
    std::vector<Function> steps;
};

} // namespace platform
