#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include "Platform/imaging/internal/ImageRecipeNode.h"

#include <memory>

namespace platform {

// The input limited to a rectangle. A pixel is kept when its centre lies in
// the rectangle, so crops of crops compose exactly.
class ImageRecipeCropNode final : public ImageRecipeNode {
public:
    ImageRecipeCropNode(std::shared_ptr<const ImageRecipeNode> input, const Rect& rectangle);

    vips::VImage evaluate(const ImageRecipeGrid& grid) const override;

private:
    std::shared_ptr<const ImageRecipeNode> input;
};

} // namespace platform
