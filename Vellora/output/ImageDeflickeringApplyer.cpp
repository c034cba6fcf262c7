/*
 * Decides whether a frame needs luminance correction and leaves the correction itself to the
 * subclass.
 */
#include "Vellora/output/ImageDeflickeringApplyer.h"

#include <cmath>

namespace vellora {

std::optional<platform::ImageRecipe> ImageDeflickeringApplyer::correctedUnlessCloserThan(double threshold) const
{
    if (!inputImage)
        return std::nullopt;
    if (!originalLuminance || !expectedLuminance)
        return inputImage;
    // A difference equal to the threshold is still corrected.
    if (std::abs(*originalLuminance - *expectedLuminance) < threshold)
        return inputImage;
    return applyCorrection(*inputImage);
}

} // namespace vellora
