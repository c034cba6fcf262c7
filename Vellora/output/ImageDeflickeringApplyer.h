#pragma once

#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/RenderContext.h"

#include <memory>
#include <optional>

namespace vellora {

// Brings a frame from its measured luminance to its smoothed target. A
// corrector is made, filled and asked once per rendered frame; it keeps
// nothing between frames.
class ImageDeflickeringApplyer {
public:
    virtual ~ImageDeflickeringApplyer() = default;

    // The renderer's context; the correctors themselves do not draw.
    std::shared_ptr<const platform::RenderContext> ciContext;
    std::optional<platform::ImageRecipe> inputImage;
    std::optional<double> originalLuminance; // 0 to 1
    std::optional<double> expectedLuminance; // 0 to 1

    // None without an input image; the input itself when a luminance is missing.
    virtual std::optional<platform::ImageRecipe> perform() const = 0;

protected:
    ImageDeflickeringApplyer() = default;
    ImageDeflickeringApplyer(const ImageDeflickeringApplyer&) = default;
    ImageDeflickeringApplyer& operator=(const ImageDeflickeringApplyer&) = default;

    // `applyCorrection` of the input, unless a rule above holds or the two
    // luminances differ by less than `threshold` (then the very same input).
    std::optional<platform::ImageRecipe> correctedUnlessCloserThan(double threshold) const;

    // The input brought from the original to the expected luminance; both are set.
    virtual platform::ImageRecipe applyCorrection(const platform::ImageRecipe& image) const = 0;
};

} // namespace vellora
