#pragma once

#include "Platform/imaging/ImageRecipeNode.h"

#include <functional>

namespace platform {

// A grid of source pixels (decoded image, bitmap) placed at `origin`.
class ImageRecipeRasterNode final : public ImageRecipeNode {
public:
    // `open` gives the pixels as float RGBA with premultiplied alpha; its
    // argument says whether they will be read from top to bottom only.
    using Opener = std::function<vips::VImage(bool topToBottom)>;

    ImageRecipeRasterNode(Opener open, int width, int height, Point origin = {});

    vips::VImage evaluate(const ImageRecipeGrid& grid) const override;

private:
    Opener open;
    int width;
    int height;
};

} // namespace platform
