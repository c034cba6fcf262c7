#pragma once

#include "Vellora/output/FilterInputAttributes.h"

#include "Platform/imaging/ImageRecipe.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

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

    // The pixel function as colour-kernel source text, the filter's own
    // description of what `kernelFunc` computes (which is its compiled form:
    // this system runs its kernels natively and compiles no kernel text).
    static const std::string& modulateKernelSource();

    // The description of each input, in the order of the inputs.
    static const FilterInputAttributes& inputImageAttributes();
    static const FilterInputAttributes& inputOldBrightnessAttributes();
    static const FilterInputAttributes& inputNewBrightnessAttributes();
    static const FilterInputAttributes& inputIntensityAttributes();

    // The filter's description: its display name, "ModulateFilter", and each
    // input's key ("inputImage", ...) with its attributes, in input order.
    struct Attributes {
        std::string displayName;
        std::vector<std::pair<std::string, FilterInputAttributes>> inputs;
    };
    static const Attributes& attributes();
};

} // namespace vellora
