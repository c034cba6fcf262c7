#include "Corvane/graphics/AutoAdjustment.h"

#include "Corvane/graphics/ImageRecipeHelpers.h"
#include "Platform/foundation/AffineTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace corvane {

namespace {

// The histogram is measured on a rendering at most this many pixels wide or high.
constexpr double measuredSide = 256;

struct LuminanceStatistics {
    double mean = 0;
    double darkPercentile = 0;   // 5 % of the pixels are darker
    double brightPercentile = 0; // 5 % of the pixels are brighter
};

std::optional<LuminanceStatistics> statistics(const platform::ImageRecipe& image, const platform::RenderContext& context)
{
    const auto extent = image.extent();
    if (extent.isNull() || extent.isInfinite() || extent.size.width <= 0 || extent.size.height <= 0)
        return std::nullopt;
    const double scale = std::min(1.0, measuredSide / std::max(extent.size.width, extent.size.height));
    const auto reduced = image.transformed(platform::AffineTransform().scaledBy(scale, scale));
    const auto bitmap = createBitmap(context, reduced);
    if (!bitmap || bitmap->width == 0 || bitmap->height == 0)
        return std::nullopt;
    // Rec. 601 luma of the stored (sRGB-encoded) values, as the luminance reader weighs them.
    std::array<std::size_t, 256> histogram{};
    double sum = 0;
    std::size_t count = 0;
    for (int y = 0; y < bitmap->height; ++y) {
        const std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < bitmap->width; ++x) {
            const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 4;
            if (pixel[3] == 0)
                continue;
            const double luma = (0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2]) / pixel[3];
            ++histogram[static_cast<std::size_t>(std::clamp(luma, 0.0, 1.0) * 255.0 + 0.5)];
            sum += luma;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    const auto percentile = [&](double fraction) {
        const auto wanted = static_cast<std::size_t>(fraction * static_cast<double>(count));
        std::size_t seen = 0;
        for (std::size_t level = 0; level < histogram.size(); ++level) {
            seen += histogram[level];
            if (seen > wanted)
                return static_cast<double>(level) / 255.0;
        }
        return 1.0;
    };
    return LuminanceStatistics{sum / static_cast<double>(count), percentile(0.05), percentile(0.95)};
}

} // namespace

std::vector<platform::ImageFilter> autoAdjustmentFilters(const platform::ImageRecipe& image,
    const AutoAdjustmentOptions& options, const platform::RenderContext& context)
{
    std::vector<platform::ImageFilter> filters;
    if (!options.enhance)
        return filters;
    const auto measured = statistics(image, context);
    if (!measured)
        return filters;
    // Exposure: ev = log2(0.5 / mean luma), the stops that bring the mean to
    // mid grey, limited to +-2 stops; under 0.1 stop is left alone. A black
    // image (mean 0) gets the full +2.
    const double ev = measured->mean > 0 ? std::clamp(std::log2(0.5 / measured->mean), -2.0, 2.0) : 2.0;
    if (std::abs(ev) >= 0.1) {
        auto exposure = platform::ImageFilter::named("CIExposureAdjust");
        exposure->setValue("inputEV", ev);
        filters.push_back(std::move(*exposure));
    }
    // Shadows: shadow amount = clamp((0.1 - p5) / 0.1, 0, 1), so the darker
    // the darkest 5 % below 10 % luma, the more they are lifted.
    // Highlights: highlight amount = 1 - 0.5 x clamp((p95 - 0.9) / 0.1, 0, 1),
    // so the brightest 5 % above 90 % luma are held back, to at most half.
    const double shadowAmount = std::clamp((0.1 - measured->darkPercentile) / 0.1, 0.0, 1.0);
    const double highlightAmount = 1.0 - 0.5 * std::clamp((measured->brightPercentile - 0.9) / 0.1, 0.0, 1.0);
    if (shadowAmount > 0 || highlightAmount < 1) {
        auto highlightShadow = platform::ImageFilter::named("CIHighlightShadowAdjust");
        highlightShadow->setValue("inputShadowAmount", shadowAmount);
        highlightShadow->setValue("inputHighlightAmount", highlightAmount);
        filters.push_back(std::move(*highlightShadow));
    }
    return filters;
}

platform::ImageRecipe autoAdjusted(const platform::ImageRecipe& image, const AutoAdjustmentOptions& options,
    const platform::RenderContext& context)
{
    auto filters = autoAdjustmentFilters(image, options, context);
    return applying(image, filters);
}

} // namespace corvane
