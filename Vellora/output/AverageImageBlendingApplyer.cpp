/*
 * Builds one step of a running average as a recipe: the new frame, faded to its share, composited
 * over what has accumulated.
 */
#include "Vellora/output/AverageImageBlendingApplyer.h"

#include "Corvane/graphics/ImageRecipeHelpers.h"
#include "Platform/imaging/ImageFilter.h"

namespace vellora {

std::optional<platform::ImageRecipe> AverageImageBlendingApplyer::folded(
    const platform::ImageRecipe& accumulated, const platform::ImageRecipe& image, std::size_t imageCount) const
{
    platform::ImageFilter filter = *platform::ImageFilter::named("CISourceOverCompositing");
    filter.setDefaults();
    // The count must be at least 1; at 4 the new frame weighs 0.25 and the accumulated image keeps
    // 0.75.
    filter.setValue(platform::ImageFilter::inputImageKey,
        corvane::withAlphaBlending(image, 1.0 / static_cast<double>(imageCount)));
    filter.setValue(platform::ImageFilter::inputBackgroundImageKey, accumulated);
    return filter.outputImage();
}

} // namespace vellora
