/*
 * Translates edit settings into built-in image filters chained onto a recipe. Geometry and colour
 * functions go through one helper, filtered, which falls back to the image it was given, so a
 * filter that yields nothing drops out without breaking the chain. applyFilters folds a frame's
 * keyframed adjustments into a single recipe, each working on the result of the one before. The
 * two makeApplyer overloads choose the classes that deflicker and blend.
 */
#include "Vellora/output/EditionImaging.h"

#include "Vellora/output/AverageImageBlendingApplyer.h"
#include "Vellora/output/BrightnessImageDeflickeringApplyer.h"
#include "Vellora/output/ExposureImageDeflickeringApplyer.h"
#include "Vellora/output/LightenImageBlendingApplyer.h"
#include "Vellora/output/LuminanceImageDeflickeringApplyer.h"

#include "Platform/imaging/ImageFilter.h"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace vellora {

namespace {

using Input = std::pair<std::string_view, platform::ImageFilterValue>;

// The built-in filter of that name on the image with the given inputs; the
// image itself should the filter give nothing.
platform::ImageRecipe filtered(std::string_view name, const platform::ImageRecipe& image, std::initializer_list<Input> inputs)
{
    std::optional<platform::ImageFilter> filter = platform::ImageFilter::named(name);
    // An unknown filter name costs only this one adjustment, and the caller gets no sign of it.
    if (!filter)
        return image;
    filter->setValue(platform::ImageFilter::inputImageKey, image);
    for (const auto& [key, value] : inputs)
        filter->setValue(key, value);
    return filter->outputImage().value_or(image);
}

platform::ImageRecipe cropped(const platform::ImageRecipe& image, const platform::Rect& rectangle)
{
    // The rectangle goes in as x, y, width, height, not as two corners: one from (10, 20) to (110,
    // 70) is passed as 10, 20, 100, 50.
    return filtered("CICrop", image,
        {{"inputRectangle", std::vector<double>{rectangle.minX(), rectangle.minY(), rectangle.width(), rectangle.height()}}});
}

} // namespace

platform::ImageRecipe applyOrientationFilter(const ImageTransform& transform, const platform::ImageRecipe& image)
{
    const platform::AffineTransform orientation = transform.orientationTransform();
    // Leaving early spares the recipe a step that would change nothing.
    if (orientation.isIdentity())
        return image;
    return filtered("CIAffineTransform", image, {{"inputTransform", orientation}});
}

platform::ImageRecipe applyCropFilter(const ImageTransform& transform, const platform::ImageRecipe& image)
{
    // The region depends on the extent as it is now. A turn changes that extent, so cropping
    // before or after applyOrientationFilter can pick different parts of the picture.
    const std::optional<platform::Rect> rectangle = transform.cropRectangle(image.extent());
    return rectangle ? cropped(image, *rectangle) : image;
}

platform::ImageRecipe applyFilter(const TemperatureFilter& filter, const platform::ImageRecipe& image)
{
    // Each pair is temperature, then tint. The filter shifts colours from the first pair towards
    // the second, so equal pairs leave them alone.
    return filtered("CITemperatureAndTint", image,
        {{"inputNeutral", std::vector<double>{filter.neutralTemp, filter.neutralTint}},
            {"inputTargetNeutral", std::vector<double>{filter.targetTemp, filter.targetTint}}});
}

platform::ImageRecipe applyFilter(const NoiseReductionFilter& filter, const platform::ImageRecipe& image)
{
    return filtered("CINoiseReduction", image,
        {{"inputNoiseLevel", filter.noiseLevel}, {"inputSharpness", filter.sharpness}});
}

platform::ImageRecipe applyFilter(const ColorControlsFilter& filter, const platform::ImageRecipe& image)
{
    // Brightness 0 with contrast and saturation 1 is neutral; the brightness deflickering uses the
    // same filter with the last two held at 1.
    return filtered("CIColorControls", image,
        {{"inputBrightness", filter.brightness}, {"inputContrast", filter.contrast},
            {"inputSaturation", filter.saturation}});
}

platform::ImageRecipe applyFilter(const LightAdjustFilter& filter, const platform::ImageRecipe& image)
{
    return filtered("CIHighlightShadowAdjust", image,
        {{"inputHighlightAmount", filter.highlights}, {"inputShadowAmount", filter.shadows}});
}

platform::ImageRecipe applyFilter(const ExposureAdjustFilter& filter, const platform::ImageRecipe& image)
{
    // The value is in stops: 1 doubles the linear light and -1 halves it.
    return filtered("CIExposureAdjust", image, {{"inputEV", filter.ev}});
}

platform::ImageRecipe applyFilter(const GammaAdjustFilter& filter, const platform::ImageRecipe& image)
{
    // Each channel is raised to this power, so 2 turns 0.5 into 0.25 and 1 changes nothing.
    return filtered("CIGammaAdjust", image, {{"inputPower", filter.power}});
}

platform::ImageRecipe applyFilter(const HueAdjustFilter& filter, const platform::ImageRecipe& image)
{
    // Passed on without conversion, so the record's angle must already be in radians.
    return filtered("CIHueAdjust", image, {{"inputAngle", filter.angle}});
}

platform::ImageRecipe applyFilter(const SepiaToneFilter& filter, const platform::ImageRecipe& image)
{
    return filtered("CISepiaTone", image, {{"inputIntensity", filter.intensity}});
}

platform::ImageRecipe applyFilter(const MotionFilter& filter, const platform::ImageRecipe& image)
{
    // A keyframed window can give neighbouring frames different extents, which is why
    // ExportFramePipeline::composed compares extents before it blends.
    return cropped(image, filter.windowRectangle(image.extent()));
}

platform::ImageRecipe applyFilters(
    const ColorAdjustment& adjustment, const platform::ImageRecipe& image, std::int64_t index)
{
    platform::ImageRecipe result = image;
    // The index overload first interpolates the keyframes, then calls the overload for that
    // filter's type. Since `result` is fed back in, the order of the visit affects the picture:
    // filters after the motion crop see only the cropped window.
    adjustment.forEachFilter([&](const auto& keyframed) { result = applyFilter(keyframed, result, index); });
    return result;
}

std::unique_ptr<ImageDeflickeringApplyer> makeApplyer(ImageDeflickering::Method method)
{
    switch (method) {
    case ImageDeflickering::Method::none:
        return nullptr;
    case ImageDeflickering::Method::luminance:
        return std::make_unique<LuminanceImageDeflickeringApplyer>();
    case ImageDeflickering::Method::brightness:
        return std::make_unique<BrightnessImageDeflickeringApplyer>();
    case ImageDeflickering::Method::exposure:
        return std::make_unique<ExposureImageDeflickeringApplyer>();
    }
    // Reached only by a value outside the enumeration. With no default case, a compiler can warn
    // when a new method is added without its own case.
    return nullptr;
}

// The pipeline calls this once just to learn whether blending applies, then again for each blend.
// A new object each time keeps drawings on different threads from sharing inputs.
std::unique_ptr<ImageBlendingApplyer> makeApplyer(ImageBlending::Method method)
{
    switch (method) {
    case ImageBlending::Method::none:
        return nullptr;
    case ImageBlending::Method::average:
        return std::make_unique<AverageImageBlendingApplyer>();
    case ImageBlending::Method::lighten:
        return std::make_unique<LightenImageBlendingApplyer>();
    }
    return nullptr;
}

} // namespace vellora
