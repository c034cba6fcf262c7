/*
 * Corrects a frame's brightness by handing its two luminances to the HSL filter at full intensity.
 */
#include "Vellora/output/LuminanceImageDeflickeringApplyer.h"

#include "Vellora/output/LuminanceAdjustCIFilter.h"

namespace vellora {

std::optional<platform::ImageRecipe> LuminanceImageDeflickeringApplyer::perform() const
{
    return correctedUnlessCloserThan(0.001);
}

platform::ImageRecipe LuminanceImageDeflickeringApplyer::applyCorrection(const platform::ImageRecipe& image) const
{
    // Both luminances are dereferenced unchecked, so they must be set before this runs.
    const LuminanceAdjustCIFilter filter(image, *originalLuminance, *expectedLuminance, 1.0);
    return filter.outputImage().value_or(image);
}

} // namespace vellora
