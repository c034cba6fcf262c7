/*
 * Folds a window of edited frames into one image, leaving how two images mix to the subclass.
 */
#include "Vellora/output/ImageBlendingApplyer.h"

#include "Corvane/foundation/collections/ArrayHelpers.h"

#include <algorithm>

namespace vellora {

std::optional<platform::ImageRecipe> ImageBlendingApplyer::perform() const
{
    if (!inputImage)
        return std::nullopt;
    if (windowStack.empty())
        return inputImage;
    platform::ImageRecipe accumulated = windowStack.front();
    std::vector<platform::ImageRecipe> working = windowStack;
    corvane::removeFirst(working, 1LL);
    working.push_back(*inputImage);
    const auto count = static_cast<std::int64_t>(working.size());
    // With stack A, B, C, input D and windowLength 2, A is the base and only C and D are folded
    // over it, with an imageCount of 2.
    corvane::keepLast(working, std::max<std::int64_t>(std::min(count, windowLength), 1));
    for (const platform::ImageRecipe& image : working) {
        if (auto next = folded(accumulated, image, working.size()))
            accumulated = std::move(*next);
    }
    return accumulated;
}

} // namespace vellora
