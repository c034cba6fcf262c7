/*
 * Evens out flicker by shifting a frame's brightness by the gap between its target and its
 * measured luminance.
 */
#include "Vellora/output/BrightnessImageDeflickeringApplyer.h"

#include "Platform/imaging/ImageFilter.h"

namespace vellora {

std::optional<platform::ImageRecipe> BrightnessImageDeflickeringApplyer::perform() const
{
    return correctedUnlessCloserThan(0.001);
}

platform::ImageRecipe BrightnessImageDeflickeringApplyer::applyCorrection(const platform::ImageRecipe& image) const
{
    platform::ImageFilter filter = *platform::ImageFilter::named("CIColorControls");
    filter.setValue(platform::ImageFilter::inputImageKey, image);
    filter.setValue("inputSaturation", 1.0);
    filter.setValue("inputContrast", 1.0);
    // Both luminances must hold a value here. A frame measured at 0.42 with a target of 0.5 is
    // raised by 0.08.
    filter.setValue("inputBrightness", *expectedLuminance - *originalLuminance);
    return filter.outputImage().value_or(image);
}

} // namespace vellora
