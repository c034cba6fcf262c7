#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include "Platform/foundation/AffineTransform.h"
#include "Platform/imaging/internal/ImageRecipeNode.h"

#include <memory>

namespace platform {

// The input moved by an invertible affine transform. Nothing is resampled
// here: the transform is folded into the grid the input is evaluated on.
class ImageRecipeTransformNode final : public ImageRecipeNode {
public:
    ImageRecipeTransformNode(std::shared_ptr<const ImageRecipeNode> input, const AffineTransform& transform);

    vips::VImage evaluate(const ImageRecipeGrid& grid) const override;

private:
    std::shared_ptr<const ImageRecipeNode> input;
    AffineTransform inverse;
};

} // namespace platform
