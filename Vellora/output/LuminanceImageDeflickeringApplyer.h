#pragma once

#include "Vellora/output/ImageDeflickeringApplyer.h"

namespace vellora {

// Scales the HSL lightness of every pixel by expected / original (then clamped).
// Luminances closer than 0.001 leave the frame as it is.
class LuminanceImageDeflickeringApplyer final : public ImageDeflickeringApplyer {
public:
    std::optional<platform::ImageRecipe> perform() const override;

private:
    platform::ImageRecipe applyCorrection(const platform::ImageRecipe& image) const override;
};

} // namespace vellora
