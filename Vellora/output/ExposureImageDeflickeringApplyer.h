#pragma once

#include "Vellora/output/ImageDeflickeringApplyer.h"

namespace vellora {

// Applies expected − original as exposure value: colours times 2 to that power.
// Any pair of luminances goes through the filter, even two equal ones.
class ExposureImageDeflickeringApplyer final : public ImageDeflickeringApplyer {
public:
    std::optional<platform::ImageRecipe> perform() const override;

private:
    platform::ImageRecipe applyCorrection(const platform::ImageRecipe& image) const override;
};

} // namespace vellora
