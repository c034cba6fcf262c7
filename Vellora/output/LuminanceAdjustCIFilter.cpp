/*
 * Builds a lazy recipe whose colour function moves the lightness of pixels by a brightness ratio.
 * outputImage decides whether a correction is possible and, if so, captures the numbers; when the
 * recipe is drawn, kernelFunc spreads them over vector lanes and hands the pixels on in groups of
 * four. adjustFour then splits the colour with rgb2hsl, moves the lightness and rebuilds one
 * channel at a time with hsl2rgb. The kernel text and the attribute tables describe this work and
 * take no part in it.
 */
#include "Vellora/output/LuminanceAdjustCIFilter.h"

#include "Platform/imaging/PixelVectors.h"

#include <cmath>
#include <utility>

namespace vellora {

namespace {

// Below this an old brightness is taken as black (see `outputImage`).
constexpr double smallestOldBrightness = 1e-6;

using platform::pixelVectors::Floats;
using platform::pixelVectors::Ints;

// The kernel runs on every pixel of every frame, in single precision (the
// pixels themselves are floats), four pixels at a time: each vector holds one
// channel of four pixels, and every choice is a per-lane selection.
struct Hsl {
    // A fraction of a full turn: 0 is red, one third green, two thirds blue.
    Floats hue;
    Floats saturation;
    Floats lightness;
};

Floats clamped(Floats value)
{
    value = value < 0 ? Floats{} : value;
    // Adding a scalar to a zero vector puts it in every lane.
    return 1 < value ? Floats{} + 1 : value;
}

Hsl rgb2hsl(Floats r, Floats g, Floats b)
{
    // The first of equal values, as std::min and std::max give it.
    Floats minc = g < r ? g : r;
    minc = b < minc ? b : minc;
    Floats maxc = r < g ? g : r;
    maxc = maxc < b ? b : maxc;
    const Floats delta = maxc - minc;
    Hsl hsl;
    hsl.lightness = (minc + maxc) * 0.5F;
    const Floats m = hsl.lightness < 0.5F ? hsl.lightness : 1 - hsl.lightness;
    const Ints between = (hsl.lightness > 0) & (hsl.lightness < 1);
    // Both sides of a lane selection are computed, so black and white lanes may divide by zero
    // here; the mask drops those results and gives 0. For (0.2, 0.4, 0.6), delta is 0.4 and
    // lightness 0.4, so saturation is 0.4 / 0.8 = 0.5.
    hsl.saturation = between ? delta / (2 * m) : Floats{};
    // Of two equal maxima, green wins over red, blue over green, red over blue.
    const Ints redHue = (maxc == r) & (maxc != g);
    const Ints greenHue = ~redHue & (maxc == g) & (maxc != b);
    const Ints blueHue = ~redHue & ~greenHue & (maxc == b) & (maxc != r);
    const Floats difference = redHue ? g - b : greenHue ? b - r : r - g;
    // A grey pixel gives 0 / 0 here; none of the three masks holds for it, so its hue becomes 0
    // below.
    const Floats sector = difference / delta;
    Floats hue = redHue ? sector : greenHue ? 2 + sector : 4 + sector;
    hue = (redHue | greenHue | blueHue) & (delta != 0) ? hue / 6 : Floats{};
    // Red with more blue than green comes out negative and wraps round: (1, 0, 0.5) gives -0.5 /
    // 6, about -0.083, hence 0.917.
    hsl.hue = hue < 0 ? hue + 1 : hue;
    return hsl;
}

// One channel of the colour, from its position `t` on the hue's ramp.
Floats hsl2rgb(const Hsl& hsl, Floats t)
{
    // The ramp runs up to 2 and is cut at 1, which makes the flat stretch where a channel stays at
    // its maximum; the factor thus lies between 1 - saturation and 1 + saturation.
    const Floats c = 2 * hsl.saturation * (1 < t ? Floats{} + 1 : t) + (1 - hsl.saturation);
    // The two forms meet at lightness 0.5, where both give half the factor, so there is no step
    // between dark and light colours.
    return hsl.lightness < 0.5F ? hsl.lightness * c : (1 - hsl.lightness) * c + (2 * hsl.lightness - 1);
}

// Four pixels in place.
void adjustFour(float* pixels, Floats ratio, Floats strength)
{
    Floats red = platform::pixelVectors::load(pixels);
    Floats green = platform::pixelVectors::load(pixels + 4);
    Floats blue = platform::pixelVectors::load(pixels + 8);
    Floats alpha = platform::pixelVectors::load(pixels + 12);
    // Loaded as four whole pixels; the transpose turns them into one vector per channel, and the
    // one before the stores turns them back.
    platform::pixelVectors::transpose(red, green, blue, alpha);

    Hsl hsl = rgb2hsl(red, green, blue);
    // Pixels outside 0 to 1 can give a saturation above 1 or a lightness beyond its range, so they
    // are clamped before the ratio applies.
    hsl = {clamped(hsl.hue), clamped(hsl.saturation), clamped(hsl.lightness)};
    const Floats target = hsl.lightness * ratio;
    // Lightness 0.4 with ratio 1.5 has target 0.6; strength 0.5 stops at 0.5. A result above 1 is
    // clamped and the pixel turns white.
    hsl.lightness = clamped(hsl.lightness + (target - hsl.lightness) * strength);

    constexpr float oneThird = 1.0F / 3.0F;
    constexpr float twoThirds = 2.0F / 3.0F;
    constexpr float six = 6.0F;
    const Floats h = hsl.hue;
    const Ints first = h < oneThird;
    const Ints second = ~first & (h < twoThirds);
    // In each third of the hue circle one channel falls, one rises and one stays at 0. Hue 0.583
    // with saturation 0.5 and lightness 0.6 gives positions 0, 0.5 and 1.5, hence (0.4, 0.6, 0.8).
    red = hsl2rgb(hsl, first ? six * (oneThird - h) : second ? Floats{} : six * (h - twoThirds));
    green = hsl2rgb(hsl, first ? six * h : second ? six * (twoThirds - h) : Floats{});
    blue = hsl2rgb(hsl, first ? Floats{} : second ? six * (h - oneThird) : six * (1 - h));
    alpha = Floats{} + 1;

    platform::pixelVectors::transpose(red, green, blue, alpha);
    platform::pixelVectors::store(pixels, red);
    platform::pixelVectors::store(pixels + 4, green);
    platform::pixelVectors::store(pixels + 8, blue);
    platform::pixelVectors::store(pixels + 12, alpha);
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
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values.
    if (!oldBrightness || !newBrightness || !(*oldBrightness > smallestOldBrightness) || !std::isfinite(*oldBrightness)
        || !std::isfinite(*newBrightness))
        return inputImage;
    const double oldValue = *oldBrightness;
    const double newValue = *newBrightness;
    const double intensityValue = intensity.value_or(1.0);
    // The function may run after this filter is gone, so it holds plain copies of the numbers and
    // no pointer to the filter.
    return inputImage->applyingColorFunction([oldValue, newValue, intensityValue](float* rgba, int count) {
        kernelFunc(rgba, count, oldValue, newValue, intensityValue);
    });
}

void LuminanceAdjustCIFilter::kernelFunc(
    float* rgba, int count, double oldBrightness, double newBrightness, double intensity)
{
    // Divided in double precision and narrowed once, as the ratio is the same for all pixels.
    const Floats ratio = Floats{} + static_cast<float>(newBrightness / oldBrightness);
    const Floats strength = Floats{} + static_cast<float>(intensity);
    platform::pixelVectors::forEachFour(rgba, count, [&](float* four) { adjustFour(four, ratio, strength); });
}

const std::string& LuminanceAdjustCIFilter::modulateKernelSource()
{
    // Nothing ties this text to the vector code above, so a change to the formulas there has to be
    // repeated here by hand.
    static const std::string source = R"(vec3 rgb2hsl(vec3 color)
{
    float minc = min(min(color.r, color.g), color.b);
    float maxc = max(max(color.r, color.g), color.b);
    float delta = maxc - minc;
    float l = (minc + maxc) * 0.5;
    float s = 0.0;
    if (l > 0.0 && l < 1.0)
        s = delta / (2.0 * (l < 0.5 ? l : 1.0 - l));
    float h = 0.0;
    if (delta > 0.0) {
        if (maxc == color.r && maxc != color.g)
            h = (color.g - color.b) / delta;
        if (maxc == color.g && maxc != color.b)
            h = 2.0 + (color.b - color.r) / delta;
        if (maxc == color.b && maxc != color.r)
            h = 4.0 + (color.r - color.g) / delta;
        h = h / 6.0;
        if (h < 0.0)
            h = h + 1.0;
    }
    return vec3(h, s, l);
}

vec3 hsl2rgb(vec3 hsl)
{
    const float oneThird = 1.0 / 3.0;
    const float twoThirds = 2.0 / 3.0;
    const float six = 6.0;
    vec3 t;
    if (hsl.x < oneThird)
        t = vec3(six * (oneThird - hsl.x), six * hsl.x, 0.0);
    else if (hsl.x < twoThirds)
        t = vec3(0.0, six * (twoThirds - hsl.x), six * (hsl.x - oneThird));
    else
        t = vec3(six * (hsl.x - twoThirds), 0.0, six * (1.0 - hsl.x));
    t = min(t, 1.0);
    vec3 c = 2.0 * hsl.y * t + (1.0 - hsl.y);
    if (hsl.z < 0.5)
        return hsl.z * c;
    return (1.0 - hsl.z) * c + (2.0 * hsl.z - 1.0);
}

kernel vec4 kernelFunc(__sample pixel, float old, float new, float inte)
{
    vec3 hsl = clamp(rgb2hsl(pixel.rgb), 0.0, 1.0);
    float target = hsl.z * (new / old);
    hsl.z = hsl.z + (target - hsl.z) * inte;
    hsl = clamp(hsl, 0.0, 1.0);
    return vec4(hsl2rgb(hsl), 1.0);
}
)";
    return source;
}

const FilterInputAttributes& LuminanceAdjustCIFilter::inputImageAttributes()
{
    static const FilterInputAttributes attributes{0, "CIImage", "Image", std::nullopt, std::nullopt, FilterInputAttributes::Type::image};
    return attributes;
}

const FilterInputAttributes& LuminanceAdjustCIFilter::inputOldBrightnessAttributes()
{
    // A missing old brightness does not become this 1.0 in outputImage, which then returns the
    // input unchanged.
    static const FilterInputAttributes attributes{0, "NSNumber", "OldBrightness", "Percent of the old brightness.", 1.0,
                                                  FilterInputAttributes::Type::scalar};
    return attributes;
}

const FilterInputAttributes& LuminanceAdjustCIFilter::inputNewBrightnessAttributes()
{
    static const FilterInputAttributes attributes{0, "NSNumber", "NewBrightness", "Percent of the new brightness.", 1.0,
                                                  FilterInputAttributes::Type::scalar};
    return attributes;
}

const FilterInputAttributes& LuminanceAdjustCIFilter::inputIntensityAttributes()
{
    // The 1.0 agrees with what outputImage uses when no intensity is set.
    static const FilterInputAttributes attributes{0, "NSNumber", "Intensity", "Percent of the intensity.", 1.0,
                                                  FilterInputAttributes::Type::scalar};
    return attributes;
}

const LuminanceAdjustCIFilter::Attributes& LuminanceAdjustCIFilter::attributes()
{
    // Built on the first call with copies of the input descriptions, so a later caller gets the
    // same object.
    static const Attributes attributes{"ModulateFilter",
                                       {{"inputImage", inputImageAttributes()},
                                        {"inputOldBrightness", inputOldBrightnessAttributes()},
                                        {"inputNewBrightness", inputNewBrightnessAttributes()},
                                        {"inputIntensity", inputIntensityAttributes()}}};
    return attributes;
}

} // namespace vellora
