#pragma once

#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/RenderContext.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vellora {

// Mixes the current edited frame with the edited frames before it. A blender
// is made, filled and asked once per rendered frame; the caller owns the
// window, which the blender never changes.
class ImageBlendingApplyer {
public:
    virtual ~ImageBlendingApplyer() = default;

    // Carried for the renderer; the blenders do not draw.
    std::shared_ptr<const platform::RenderContext> ciContext;
    std::optional<platform::ImageRecipe> inputImage;
    // How many frames the blend spans; below 1 counts as 1.
    std::int64_t windowLength = 1;
    // The edited frames before the current one, oldest first.
    std::vector<platform::ImageRecipe> windowStack;

    // None without an input image; the input itself with an empty stack.
    // Otherwise the oldest stacked frame is the base, and the last
    // max(min(count, windowLength), 1) of the other stacked frames followed by
    // the input are folded over it one by one, oldest first.
    std::optional<platform::ImageRecipe> perform() const;

protected:
    ImageBlendingApplyer() = default;
    ImageBlendingApplyer(const ImageBlendingApplyer&) = default;
    ImageBlendingApplyer& operator=(const ImageBlendingApplyer&) = default;

    // One step of the fold: `image` mixed into `accumulated`, one of
    // `imageCount` images; none leaves the accumulated image as it was.
    virtual std::optional<platform::ImageRecipe> folded(
        const platform::ImageRecipe& accumulated, const platform::ImageRecipe& image, std::size_t imageCount) const
        = 0;
};

} // namespace vellora
