/*
 * Shifts an image's exposure by the luminance difference through a Core Image filter, with a
 * threshold of zero.
 */
#include "Vellora/output/ExposureImageDeflickeringApplyer.h"

#include "Platform/imaging/ImageFilter.h"

namespace vellora {

std::optional<platform::ImageRecipe> ExposureImageDeflickeringApplyer::perform() const
{
    return correctedUnlessCloserThan(0);
}

platform::ImageRecipe ExposureImageDeflickeringApplyer::applyCorrection(const platform::ImageRecipe& image) const
{
    platform::ImageFilter filter = *platform::ImageFilter::named("CIExposureAdjust");
    filter.setValue(platform::ImageFilter::inputImageKey, image);
    // Both luminances must be set; 0.25 to 0.5 gives 0.25, about 1.19 times the colours.
    filter.setValue("inputEV", *expectedLuminance - *originalLuminance);
    return filter.outputImage().value_or(image);
}

} // namespace vellora
