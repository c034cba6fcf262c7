#pragma once

#include "Vellora/model/ColorAdjustment.h"
#include "Vellora/model/ColorControlsFilter.h"
#include "Vellora/model/ExposureAdjustFilter.h"
#include "Vellora/model/GammaAdjustFilter.h"
#include "Vellora/model/HueAdjustFilter.h"
#include "Vellora/model/ImageBlending.h"
#include "Vellora/model/ImageDeflickering.h"
#include "Vellora/model/ImageTransform.h"
#include "Vellora/model/Keyframed.h"
#include "Vellora/model/LightAdjustFilter.h"
#include "Vellora/model/MotionFilter.h"
#include "Vellora/model/NoiseReductionFilter.h"
#include "Vellora/model/SepiaToneFilter.h"
#include "Vellora/model/TemperatureFilter.h"
#include "Vellora/output/ImageBlendingApplyer.h"
#include "Vellora/output/ImageDeflickeringApplyer.h"

#include "Platform/imaging/ImageRecipe.h"

#include <cstdint>
#include <memory>

namespace vellora {

// The edit settings drawn onto images. Every function only adds steps to a
// recipe; nothing is computed until the result is rendered.

// Rotated, then mirrored, about the origin by the transform's orientation
// transform. The extent is where the transform puts it (a left turn moves it
// to negative x, a right turn to negative y); nothing moves it back. The
// image itself when there is nothing to turn or mirror.
platform::ImageRecipe applyOrientationFilter(const ImageTransform& transform, const platform::ImageRecipe& image);
// Cropped to the region taken relative to the image's extent, fitted to the
// crop ratio and centred in it; the crop keeps its place. The image itself
// without a region, whatever the ratio.
platform::ImageRecipe applyCropFilter(const ImageTransform& transform, const platform::ImageRecipe& image);

// Each record through its built-in filter with its values, at the defaults too.
platform::ImageRecipe applyFilter(const TemperatureFilter& filter, const platform::ImageRecipe& image);
platform::ImageRecipe applyFilter(const NoiseReductionFilter& filter, const platform::ImageRecipe& image);
platform::ImageRecipe applyFilter(const ColorControlsFilter& filter, const platform::ImageRecipe& image);
platform::ImageRecipe applyFilter(const LightAdjustFilter& filter, const platform::ImageRecipe& image);
platform::ImageRecipe applyFilter(const ExposureAdjustFilter& filter, const platform::ImageRecipe& image);
platform::ImageRecipe applyFilter(const GammaAdjustFilter& filter, const platform::ImageRecipe& image);
platform::ImageRecipe applyFilter(const HueAdjustFilter& filter, const platform::ImageRecipe& image);
platform::ImageRecipe applyFilter(const SepiaToneFilter& filter, const platform::ImageRecipe& image);
// The zoom-and-pan window of the image's extent, clipped to it, in place.
platform::ImageRecipe applyFilter(const MotionFilter& filter, const platform::ImageRecipe& image);

// The value visible at `index` applied; the image itself when no visible
// keyframe gives one.
template <typename Filter>
platform::ImageRecipe applyFilter(
    const Keyframed<Filter>& keyframed, const platform::ImageRecipe& image, std::int64_t index)
{
    const std::optional<Filter> value = keyframed.visibleInterpolate(index).filter;
    return value ? applyFilter(*value, image) : image;
}

// The nine adjustments at frame `index`, motion first and sepia last.
platform::ImageRecipe applyFilters(
    const ColorAdjustment& adjustment, const platform::ImageRecipe& image, std::int64_t index);

// A new corrector of the method; none for `none`.
std::unique_ptr<ImageDeflickeringApplyer> makeApplyer(ImageDeflickering::Method method);
// A new blender of the method; none for `none`.
std::unique_ptr<ImageBlendingApplyer> makeApplyer(ImageBlending::Method method);

} // namespace vellora
