#pragma once

#include "Vellora/output/ImageDeflickeringApplyer.h"

namespace vellora {

// Adds expected − original to every colour channel.
// Luminances closer than 0.001 leave the frame as it is.
class BrightnessImageDeflickeringApplyer final : public ImageDeflickeringApplyer {
public:
    std::optional<platform::ImageRecipe> perform() const override;

private:
    platform::ImageRecipe applyCorrection(const platform::ImageRecipe& image) const override;
};

} // namespace vellora
