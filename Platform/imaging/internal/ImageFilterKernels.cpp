#include "Platform/imaging/internal/ImageFilterKernels.h"

#include "Platform/imaging/PixelVectors.h"

#include "Platform/imaging/internal/ImageRecipeAccess.h"
#include "Platform/imaging/internal/ImageRecipePixelPass.h"

#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

using vips::VImage;

namespace platform::imageFilterKernels {

namespace {

using Matrix3 = std::array<std::array<double, 3>, 3>;
using Pixels = std::span<const float* const>;

// ITU-R BT.601 luma weights.
constexpr std::array<double, 3> lumaWeights{0.299, 0.587, 0.114};

constexpr Matrix3 identity3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

double luma(const float* rgb)
{
    return lumaWeights[0] * rgb[0] + lumaWeights[1] * rgb[1] + lumaWeights[2] * rgb[2];
}

// out = m x (r, g, b, a) + bias on straight colours, in single precision
// like the pixels, four pixels at a time.
ImageRecipe withColorMatrix(
    const ImageRecipe& image, const std::array<std::array<double, 4>, 4>& m, const Vector4& bias)
{
    using pixelVectors::Floats;
    // Each coefficient in all four lanes.
    std::array<std::array<Floats, 5>, 4> rows{};
    for (std::size_t row = 0; row < 4; ++row) {
        for (std::size_t column = 0; column < 4; ++column)
            rows[row][column] = Floats{} + static_cast<float>(m[row][column]);
        rows[row][4] = Floats{} + static_cast<float>(bias[row]);
    }
    return ImageRecipeAccess::withColorFunction(image, [rows](float* pixels, int count) {
        pixelVectors::forEachFour(pixels, count, [&rows](float* four) {
            Floats red = pixelVectors::load(four);
            Floats green = pixelVectors::load(four + 4);
            Floats blue = pixelVectors::load(four + 8);
            Floats alpha = pixelVectors::load(four + 12);
            pixelVectors::transpose(red, green, blue, alpha);
            const auto channel = [&](const std::array<Floats, 5>& row) {
                return row[0] * red + row[1] * green + row[2] * blue + row[3] * alpha + row[4];
            };
            Floats redOut = channel(rows[0]);
            Floats greenOut = channel(rows[1]);
            Floats blueOut = channel(rows[2]);
            Floats alphaOut = channel(rows[3]);
            pixelVectors::transpose(redOut, greenOut, blueOut, alphaOut);
            pixelVectors::store(four, redOut);
            pixelVectors::store(four + 4, greenOut);
            pixelVectors::store(four + 8, blueOut);
            pixelVectors::store(four + 12, alphaOut);
        });
    });
}

// out = m x rgb + offset on the colour channels; alpha unchanged.
ImageRecipe withColorTransform(const ImageRecipe& image, const Matrix3& m, double offset = 0)
{
    std::array<std::array<double, 4>, 4> matrix{};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            matrix[row][column] = m[row][column];
    matrix[3][3] = 1;
    return withColorMatrix(image, matrix, {offset, offset, offset, 0});
}

Matrix3 mixed(const Matrix3& from, const Matrix3& to, double amount)
{
    Matrix3 result{};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            result[row][column] = from[row][column] + amount * (to[row][column] - from[row][column]);
    return result;
}

// Chromaticity (CIE 1960 u, v) of a black body at `kelvin` (Krystek's
// approximation, 1000 K to 15000 K).
Point blackBody(double kelvin)
{
    const double t = std::clamp(kelvin, 1000.0, 15000.0);
    const double u
        = (0.860117757 + 1.54118254e-4 * t + 1.28641212e-7 * t * t) / (1 + 8.42420235e-4 * t + 7.08145163e-7 * t * t);
    const double v
        = (0.317398726 + 4.22806245e-5 * t + 4.20481691e-8 * t * t) / (1 - 2.89741816e-5 * t + 1.61456053e-7 * t * t);
    return {u, v};
}

// Linear sRGB of the white of a light of `kelvin` and `tint`: the tint moves
// the chromaticity off the black-body line, perpendicular to it, by
// tint / 3000 in (u, v); positive tints are magenta, negative ones green.
std::array<double, 3> whiteOf(double kelvin, double tint)
{
    const Point point = blackBody(kelvin);
    const Point ahead = blackBody(kelvin + 1);
    const Point behind = blackBody(kelvin - 1);
    const double du = ahead.x - behind.x;
    const double dv = ahead.y - behind.y;
    const double length = std::hypot(du, dv);
    const double shift = length > 0 ? -tint / 3000 : 0;
    const double u = point.x + shift * (dv / std::max(length, 1e-12));
    const double v = point.y - shift * (du / std::max(length, 1e-12));
    const double denominator = 2 * u - 8 * v + 4;
    const double x = 3 * u / denominator;
    const double y = 2 * v / denominator;
    const double bigX = x / y;
    const double bigZ = (1 - x - y) / y;
    return {
        3.2406 * bigX - 1.5372 - 0.4986 * bigZ,
        -0.9689 * bigX + 1.8758 + 0.0415 * bigZ,
        0.0557 * bigX - 0.2040 + 1.0570 * bigZ,
    };
}

} // namespace

// Saturation mixes each colour with its luma (BT.601), brightness is added,
// contrast scales around 0.5:
//   c' = ((luma + s (c - luma)) + brightness - 0.5) x contrast + 0.5
ImageRecipe colorControls(const ImageRecipe& image, double brightness, double contrast, double saturation)
{
    if (brightness == 0 && contrast == 1 && saturation == 1)
        return image;
    Matrix3 m{};
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column)
            m[row][column] = contrast * ((1 - saturation) * lumaWeights[column] + (row == column ? saturation : 0));
    return withColorTransform(image, m, (brightness - 0.5) * contrast + 0.5);
}

ImageRecipe colorMatrix(const ImageRecipe& image, const Vector4& red, const Vector4& green, const Vector4& blue,
    const Vector4& alpha, const Vector4& bias)
{
    if (red == Vector4{1, 0, 0, 0} && green == Vector4{0, 1, 0, 0} && blue == Vector4{0, 0, 1, 0}
        && alpha == Vector4{0, 0, 0, 1} && bias == Vector4{0, 0, 0, 0})
        return image;
    const ImageRecipe result = withColorMatrix(image, {red, green, blue, alpha}, bias);
    // A bias on alpha would make transparent pixels visible; the result keeps
    // the input's extent all the same.
    return bias[3] != 0 ? ImageRecipeAccess::limitedToExtent(result) : result;
}

// c' = c x 2^ev
ImageRecipe exposureAdjust(const ImageRecipe& image, double ev)
{
    if (ev == 0)
        return image;
    const double factor = std::exp2(ev);
    return withColorTransform(image, Matrix3{{{factor, 0, 0}, {0, factor, 0}, {0, 0, factor}}});
}

// c' = c^power, with the sign kept for values below zero.
ImageRecipe gammaAdjust(const ImageRecipe& image, double power)
{
    if (power == 1)
        return image;
    const auto exponent = static_cast<float>(power);
    return ImageRecipeAccess::withColorFunction(image, [exponent](float* pixels, int count) {
        for (float* p = pixels; p < pixels + 4 * count; p += 4) {
            for (int c = 0; c < 3; ++c)
                p[c] = std::copysign(std::pow(std::abs(p[c]), exponent), p[c]);
        }
    });
}

// With Y the BT.601 luma and t = Y clamped to 0...1, shadows are lifted and
// highlights lowered by smooth bumps that vanish at black and white:
//   Y' = Y + shadowAmount x 27/8 t (1 - t)^2 - (1 - highlightAmount) x 27/8 t^2 (1 - t)
// and the colour is scaled by Y' / Y, which keeps hue and saturation.
ImageRecipe highlightShadowAdjust(const ImageRecipe& image, double highlightAmount, double shadowAmount)
{
    if (highlightAmount == 1 && shadowAmount == 0)
        return image;
    const double shadowWeight = 27.0 / 8 * shadowAmount;
    const double highlightWeight = 27.0 / 8 * (1 - highlightAmount);
    return ImageRecipeAccess::withColorFunction(image, [shadowWeight, highlightWeight](float* pixels, int count) {
        for (float* p = pixels; p < pixels + 4 * count; p += 4) {
            const double y = luma(p);
            if (!(y > 1e-6))
                continue;
            const double t = std::min(y, 1.0);
            const double lifted = y + shadowWeight * t * (1 - t) * (1 - t) - highlightWeight * t * t * (1 - t);
            const double factor = lifted / y;
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<float>(p[c] * factor);
        }
    });
}

// Turns the colour cube by `angle` radians around its grey diagonal
// (Rodrigues' rotation about (1, 1, 1) / sqrt 3); greys stay as they are.
ImageRecipe hueAdjust(const ImageRecipe& image, double angle)
{
    if (angle == 0)
        return image;
    const double c = std::cos(angle);
    const double s = std::sin(angle) / std::numbers::sqrt3;
    const double k = (1 - c) / 3;
    const Matrix3 m{{{c + k, k - s, k + s}, {k + s, c + k, k - s}, {k - s, k + s, c + k}}};
    return withColorTransform(image, m);
}

// The separable "lighten" blend mode with premultiplied colours S, D and
// alphas as, ab:
//   result = S (1 - ab) + D (1 - as) + max(S ab, D as),  alpha = as + ab - as ab
// For opaque images this is the per-channel maximum.
ImageRecipe lightenBlend(const ImageRecipe& image, const ImageRecipe& background)
{
    return ImageRecipeAccess::withPixelOperation(
        {image, background}, 0,
        [](const std::vector<VImage>& pixels) {
            return ImageRecipePixelPass::run(pixels, [](Pixels in, float* out, int count) {
                for (int i = 0; i < 4 * count; i += 4) {
                    const float* s = in[0] + i;
                    const float* d = in[1] + i;
                    for (int c = 0; c < 3; ++c)
                        out[i + c] = s[c] * (1 - d[3]) + d[c] * (1 - s[3]) + std::max(s[c] * d[3], d[c] * s[3]);
                    out[i + 3] = s[3] + d[3] - s[3] * d[3];
                }
            });
        },
        image.extent().united(background.extent()));
}

// Small luma changes are noise, larger ones edges. With c the colour, b its
// Gaussian blur (sigma 1 pixel, weighted by alpha) and d = c - b:
//   c' = b               where |luma(d)| < noiseLevel (smoothed)
//   c' = c + sharpness d elsewhere                    (sharpened)
ImageRecipe noiseReduction(const ImageRecipe& image, double noiseLevel, double sharpness)
{
    if (noiseLevel == 0 && sharpness == 0)
        return image;
    constexpr int margin = 4;
    return ImageRecipeAccess::withPixelOperation(
        {image}, margin,
        [noiseLevel, sharpness](const std::vector<VImage>& pixels) {
            const VImage blurred = pixels[0].gaussblur(1.0, VImage::option()->set("precision", VIPS_PRECISION_FLOAT));
            return ImageRecipePixelPass::run(
                {pixels[0], blurred}, [noiseLevel, sharpness](Pixels in, float* out, int count) {
                    for (int i = 0; i < 4 * count; i += 4) {
                        const float* original = in[0] + i;
                        const float* smooth = in[1] + i;
                        const float alpha = original[3];
                        std::array<float, 3> color{};
                        std::array<float, 3> detail{};
                        for (std::size_t c = 0; c < 3; ++c) {
                            color[c] = alpha > 0 ? original[c] / alpha : 0;
                            detail[c] = color[c] - (smooth[3] > 0 ? smooth[c] / smooth[3] : 0);
                        }
                        const bool isNoise = std::abs(luma(detail.data())) < noiseLevel;
                        for (std::size_t c = 0; c < 3; ++c)
                            out[i + static_cast<int>(c)] = alpha
                                * (isNoise ? color[c] - detail[c]
                                           : color[c] + static_cast<float>(sharpness) * detail[c]);
                        out[i + 3] = alpha;
                    }
                });
        },
        image.extent());
}

// Mixes each colour towards the sepia matrix by `intensity`:
//   sepia(r, g, b) = (0.393 r + 0.769 g + 0.189 b,
//                     0.349 r + 0.686 g + 0.168 b,
//                     0.272 r + 0.534 g + 0.131 b)
ImageRecipe sepiaTone(const ImageRecipe& image, double intensity)
{
    if (intensity == 0)
        return image;
    constexpr Matrix3 sepia{{{0.393, 0.769, 0.189}, {0.349, 0.686, 0.168}, {0.272, 0.534, 0.131}}};
    return withColorTransform(image, mixed(identity3, sepia, intensity));
}

// White balance: a light of temperature and tint `neutral` is rendered as if
// it were `targetNeutral`. Each channel is scaled by the ratio of the two
// lights' whites (linear sRGB), normalised to keep the luma of white, and
// raised to 1 / 2.2 because the stored values are gamma-encoded:
//   c' = c x (g_c / (0.299 g_r + 0.587 g_g + 0.114 g_b))^(1 / 2.2),  g = white(target) / white(neutral)
ImageRecipe temperatureAndTint(const ImageRecipe& image, Point neutral, Point targetNeutral)
{
    if (neutral == targetNeutral)
        return image;
    const auto from = whiteOf(neutral.x, neutral.y);
    const auto to = whiteOf(targetNeutral.x, targetNeutral.y);
    std::array<double, 3> gains{};
    for (std::size_t channel = 0; channel < 3; ++channel)
        gains[channel] = to[channel] / from[channel];
    const double norm = lumaWeights[0] * gains[0] + lumaWeights[1] * gains[1] + lumaWeights[2] * gains[2];
    Matrix3 m{};
    for (std::size_t channel = 0; channel < 3; ++channel)
        m[channel][channel] = std::pow(std::max(gains[channel] / norm, 0.0), 1 / 2.2);
    return withColorTransform(image, m);
}

} // namespace platform::imageFilterKernels
