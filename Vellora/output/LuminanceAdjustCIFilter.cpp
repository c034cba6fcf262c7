#include "Vellora/output/LuminanceAdjustCIFilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace vellora {

namespace {

// Below this an old brightness is taken as black (see `outputImage`).
constexpr double smallestOldBrightness = 1e-6;

// The kernel runs on every pixel of every frame, in single precision: the
// pixels themselves are floats.
struct Hsl {
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
};

Hsl rgb2hsl(float r, float g, float b)
{
    const float minc = std::min({r, g, b});
    const float maxc = std::max({r, g, b});
    const float delta = maxc - minc;
    Hsl hsl;
    hsl.lightness = (minc + maxc) * 0.5F;
    if (hsl.lightness > 0 && hsl.lightness < 1) {
        const float m = hsl.lightness < 0.5F ? hsl.lightness : 1 - hsl.lightness;
        hsl.saturation = delta / (2 * m);
    }
    if (delta == 0)
        return hsl;
    // Of two equal maxima, green wins over red, blue over green, red over blue.
    float hue = 0;
    if (maxc == r && maxc != g)
        hue = (g - b) / delta;
    else if (maxc == g && maxc != b)
        hue = 2 + (b - r) / delta;
    else if (maxc == b && maxc != r)
        hue = 4 + (r - g) / delta;
    hue /= 6;
    hsl.hue = hue < 0 ? hue + 1 : hue;
    return hsl;
}

std::array<float, 3> hsl2rgb(const Hsl& hsl)
{
    constexpr float oneThird = 1.0F / 3.0F;
    constexpr float twoThirds = 2.0F / 3.0F;
    constexpr float six = 6.0F;
    const float h = hsl.hue;
    std::array<float, 3> t = h < oneThird ? std::array<float, 3>{six * (oneThird - h), six * h, 0}
        : h < twoThirds                   ? std::array<float, 3>{0, six * (twoThirds - h), six * (h - oneThird)}
                                          : std::array<float, 3>{six * (h - twoThirds), 0, six * (1 - h)};
    std::array<float, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        const float c = 2 * hsl.saturation * std::min(t[i], 1.0F) + (1 - hsl.saturation);
        rgb[i] = hsl.lightness < 0.5F ? hsl.lightness * c : (1 - hsl.lightness) * c + (2 * hsl.lightness - 1);
    }
    return rgb;
}

float clamped(float value)
{
    return std::clamp(value, 0.0F, 1.0F);
}

} // namespace

LuminanceAdjustCIFilter::LuminanceAdjustCIFilter(
    platform::ImageRecipe image, double oldBrightness_, double newBrightness_, double intensity_)
    : inputImage(std::move(image)), oldBrightness(oldBrightness_), newBrightness(newBrightness_), intensity(intensity_)
{
}

std::optional<platform::ImageRecipe> LuminanceAdjustCIFilter::outputImage() const
{
    if (!inputImage)
        return std::nullopt;
    if (!oldBrightness || !newBrightness || !(*oldBrightness > smallestOldBrightness) || !std::isfinite(*oldBrightness)
        || !std::isfinite(*newBrightness))
        return inputImage;
    const double oldValue = *oldBrightness;
    const double newValue = *newBrightness;
    const double intensityValue = intensity.value_or(1.0);
    return inputImage->applyingColorFunction([oldValue, newValue, intensityValue](float* rgba, int count) {
        kernelFunc(rgba, count, oldValue, newValue, intensityValue);
    });
}

void LuminanceAdjustCIFilter::kernelFunc(
    float* rgba, int count, double oldBrightness, double newBrightness, double intensity)
{
    const auto ratio = static_cast<float>(newBrightness / oldBrightness);
    const auto strength = static_cast<float>(intensity);
    for (float* pixel = rgba; pixel < rgba + 4 * static_cast<std::ptrdiff_t>(count); pixel += 4) {
        Hsl hsl = rgb2hsl(pixel[0], pixel[1], pixel[2]);
        hsl = {clamped(hsl.hue), clamped(hsl.saturation), clamped(hsl.lightness)};
        const float target = hsl.lightness * ratio;
        hsl.lightness = clamped(hsl.lightness + (target - hsl.lightness) * strength);
        const std::array<float, 3> rgb = hsl2rgb(hsl);
        for (std::size_t c = 0; c < 3; ++c)
            pixel[c] = rgb[c];
        pixel[3] = 1;
    }
}

} // namespace vellora
