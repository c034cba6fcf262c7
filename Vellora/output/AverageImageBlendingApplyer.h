#pragma once

#include "Vellora/output/ImageBlendingApplyer.h"

namespace vellora {

// Translucent layering: each folded frame goes over the accumulated image at
// an opacity of 1 / n, so with opaque frames every step gives
// image / n + accumulated x (1 - 1 / n).
class AverageImageBlendingApplyer final : public ImageBlendingApplyer {
public:
    AverageImageBlendingApplyer() = default;

private:
    std::optional<platform::ImageRecipe> folded(const platform::ImageRecipe& accumulated,
        const platform::ImageRecipe& image, std::size_t imageCount) const override;
};

} // namespace vellora
