#pragma once

#include "Platform/imaging/ImageRecipe.h"

#include <optional>

namespace vellora {

// Changes the lightness of every pixel by the ratio of two brightness values
// in the HSL colour model, so hue and saturation stay: a frame measured at
// `oldBrightness` is brought towards `newBrightness`, by `intensity` of the
// way (1: all of it). The result is opaque.
class LuminanceAdjustCIFilter {
public:
    LuminanceAdjustCIFilter() = default;
    LuminanceAdjustCIFilter(platform::ImageRecipe image, double oldBrightness, double newBrightness, double intensity);

    std::optional<platform::ImageRecipe> inputImage;
    std::optional<double> oldBrightness;
    std::optional<double> newBrightness;
    std::optional<double> intensity;

    // None without an input image. The input itself when a brightness is
    // missing, or when the old brightness is (nearly) zero: no ratio can
    // bring a black frame anywhere, and dividing by it would turn black
    // pixels into undefined values.
    std::optional<platform::ImageRecipe> outputImage() const;

    // The pixel function, on straight RGBA pixels in place: to HSL, the
    // lightness moved, back to RGB, alpha 1.
    static void kernelFunc(float* rgba, int count, double oldBrightness, double newBrightness, double intensity);
};

} // namespace vellora
