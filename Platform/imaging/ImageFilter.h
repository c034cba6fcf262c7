#pragma once

#include "Platform/foundation/AffineTransform.h"
#include "Platform/imaging/ImageColor.h"
#include "Platform/imaging/ImageRecipe.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A value of a filter input: a number, a vector (missing components read as
// 0; a rectangle is the vector x, y, width, height), an image, an affine
// transform or a colour.
using ImageFilterValue = std::variant<double, std::vector<double>, ImageRecipe, AffineTransform, ImageColor>;

// A built-in filter chosen by name, driven by key and value like the
// platform's filters: set the input image and the parameters, then read the
// output image. Creating a filter sets every parameter to its default.
//
// Filters: "CIAffineTransform", "CIColorControls", "CIColorMatrix", "CICrop",
// "CIExposureAdjust", "CIGammaAdjust", "CIHighlightShadowAdjust",
// "CIHueAdjust", "CILightenBlendMode", "CINoiseReduction", "CISepiaTone",
// "CISourceOverCompositing", "CITemperatureAndTint" and the constant colour
// image "CIConstantColorGenerator".
class ImageFilter {
public:
    static constexpr std::string_view inputImageKey = "inputImage";
    static constexpr std::string_view inputBackgroundImageKey = "inputBackgroundImage";

    // None when no built-in filter has that name.
    static std::optional<ImageFilter> named(std::string_view name);

    const std::string& name() const;
    std::vector<std::string> inputKeys() const;

    // Every parameter back to its default; images are left as they are.
    void setDefaults();
    // Throws std::invalid_argument for a key the filter does not have or a
    // value of the wrong kind, so a misspelt key stops at once.
    void setValue(std::string_view key, ImageFilterValue value);
    std::optional<ImageFilterValue> value(std::string_view key) const;

    // The filtered image; none while an input image is missing.
    std::optional<ImageRecipe> outputImage() const;

    struct Definition;

private:
    explicit ImageFilter(const Definition& definition_);

    const Definition* definition;
    std::map<std::string, ImageFilterValue, std::less<>> values;
};

} // namespace platform
