#pragma once

#include "Vellora/output/ImageBlendingApplyer.h"

namespace vellora {

// The lightest value of each pixel and channel over the base and the folded
// frames.
class LightenImageBlendingApplyer final : public ImageBlendingApplyer {
public:
    LightenImageBlendingApplyer() = default;

private:
    std::optional<platform::ImageRecipe> folded(const platform::ImageRecipe& accumulated,
        const platform::ImageRecipe& image, std::size_t imageCount) const override;
};

} // namespace vellora
