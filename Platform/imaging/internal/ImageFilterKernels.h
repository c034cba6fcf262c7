#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

#include "Platform/foundation/Point.h"
#include "Platform/imaging/ImageRecipe.h"

#include <array>

namespace platform {

// The pixel work of the built-in filters, one function per filter. Each
// returns its input recipe itself at the parameters that change nothing, so a
// chain of filters at their neutral values costs nothing when rendered.
// Colours are worked on as stored (sRGB-encoded) with straight alpha.
namespace imageFilterKernels {

using Vector4 = std::array<double, 4>;

ImageRecipe colorControls(const ImageRecipe& image, double brightness, double contrast, double saturation);
// Each output channel is the dot product of its vector with (r, g, b, a), plus its bias.
ImageRecipe colorMatrix(const ImageRecipe& image, const Vector4& red, const Vector4& green, const Vector4& blue,
    const Vector4& alpha, const Vector4& bias);
ImageRecipe exposureAdjust(const ImageRecipe& image, double ev);
ImageRecipe gammaAdjust(const ImageRecipe& image, double power);
ImageRecipe highlightShadowAdjust(const ImageRecipe& image, double highlightAmount, double shadowAmount);
ImageRecipe hueAdjust(const ImageRecipe& image, double angle);
ImageRecipe lightenBlend(const ImageRecipe& image, const ImageRecipe& background);
ImageRecipe noiseReduction(const ImageRecipe& image, double noiseLevel, double sharpness);
ImageRecipe sepiaTone(const ImageRecipe& image, double intensity);
// `neutral` and `targetNeutral` hold a colour temperature in kelvin (x) and a tint (y).
ImageRecipe temperatureAndTint(const ImageRecipe& image, Point neutral, Point targetNeutral);

} // namespace imageFilterKernels

} // namespace platform
