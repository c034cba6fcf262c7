#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include "Platform/imaging/internal/ImageRecipeNode.h"

#include <array>

namespace platform {

// One colour everywhere: the infinite plane of a generated colour image, or,
// fully transparent with a null extent, the empty image.
class ImageRecipeConstantNode final : public ImageRecipeNode {
public:
    // `premultiplied` holds red, green, blue and alpha, colour times alpha.
    ImageRecipeConstantNode(const std::array<double, 4>& premultiplied, const Rect& extent);

    vips::VImage evaluate(const ImageRecipeGrid& grid) const override;

private:
    std::array<double, 4> color;
};

} // namespace platform
