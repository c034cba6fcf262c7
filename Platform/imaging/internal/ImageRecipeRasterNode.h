#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include "Platform/imaging/internal/ImageRecipeNode.h"
#include "Platform/imaging/internal/ImageRecipeSampling.h"

namespace platform {

// A grid of source pixels (decoded image, bitmap) placed at `origin`.
class ImageRecipeRasterNode final : public ImageRecipeNode {
public:
    using Opener = imageRecipeSampling::SourceOpener;

    ImageRecipeRasterNode(Opener open, int width, int height, Point origin = {});

    vips::VImage evaluate(const ImageRecipeGrid& grid) const override;

private:
    Opener open;
    int width;
    int height;
};

} // namespace platform
