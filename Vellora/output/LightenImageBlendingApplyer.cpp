/*
 * Folds one frame into the running blend with the lighten filter, the result so far as its
 * background; the outcome is again a recipe, so no pixel is computed here.
 */
#include "Vellora/output/LightenImageBlendingApplyer.h"

#include "Platform/imaging/ImageFilter.h"

namespace vellora {

std::optional<platform::ImageRecipe> LightenImageBlendingApplyer::folded(
    const platform::ImageRecipe& accumulated, const platform::ImageRecipe& image, std::size_t) const
{
    platform::ImageFilter filter = *platform::ImageFilter::named("CILightenBlendMode");
    filter.setDefaults();
    filter.setValue(platform::ImageFilter::inputImageKey, image);
    filter.setValue(platform::ImageFilter::inputBackgroundImageKey, accumulated);
    return filter.outputImage();
}

} // namespace vellora
