#pragma once

#include "Platform/imaging/ImageFilter.h"
#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/RenderContext.h"

#include <vector>

namespace corvane {

// Our automatic adjustment: filters proposed from the luminance histogram of
// the image (measured on a reduced rendering), and the image passed through
// them. The proposals are an exposure change ("CIExposureAdjust") toward a
// mid-grey mean and a highlight-shadow change ("CIHighlightShadowAdjust")
// that lifts crushed shadows and holds back clipped highlights. An image that
// needs neither, or that cannot be rendered, gets no filters.
struct AutoAdjustmentOptions {
    // False proposes nothing.
    bool enhance = true;
};

std::vector<platform::ImageFilter> autoAdjustmentFilters(const platform::ImageRecipe& image,
    const AutoAdjustmentOptions& options = {}, const platform::RenderContext& context = platform::RenderContext());
platform::ImageRecipe autoAdjusted(const platform::ImageRecipe& image, const AutoAdjustmentOptions& options = {},
    const platform::RenderContext& context = platform::RenderContext());

} // namespace corvane
