#include "Platform/imaging/internal/ImageRecipeResampler.h"

#include <vips/vips8>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using vips::VImage;

namespace platform {

namespace {

// Four channels computed at once.
using Pixel = float __attribute__((vector_size(16)));

// Byte values as floats: a table is cheaper than converting each one.
const std::array<float, 256> byteValues = [] {
    std::array<float, 256> values{};
    for (std::size_t value = 0; value < values.size(); ++value)
        values[value] = static_cast<float>(value);
    return values;
}();

// The Catmull-Rom cubic: it passes through the samples and keeps linear
// gradients linear.
double cubic(double x)
{
    x = std::abs(x);
    if (x < 1)
        return (1.5 * x - 2.5) * x * x + 1;
    if (x < 2)
        return ((-0.5 * x + 2.5) * x - 4) * x + 2;
    return 0;
}

// For every output pixel along one axis: the first of `count` consecutive
// source pixels it is made of, and their weights.
struct AxisTaps {
    int count = 0;
    std::vector<int> first;
    std::vector<float> weights;

    AxisTaps(int outputSize, int sourceSize, double scale, double offset)
    {
        const double widening = std::max(scale, 1.0);
        const double support = 2 * widening;
        // Taps beyond a small source's edges fold onto its edge pixels.
        const int taps = static_cast<int>(std::ceil(2 * support)) + 1;
        count = std::min(sourceSize, taps);
        first.resize(static_cast<std::size_t>(outputSize));
        weights.assign(static_cast<std::size_t>(outputSize) * static_cast<std::size_t>(count), 0.0F);
        std::vector<double> sums(static_cast<std::size_t>(count));
        for (int p = 0; p < outputSize; ++p) {
            // The output pixel's centre, in source pixel indices.
            const double centre = scale * (p + 0.5) + offset - 0.5;
            const int start = static_cast<int>(std::floor(centre - support)) + 1;
            const int window = std::clamp(start, 0, sourceSize - count);
            std::fill(sums.begin(), sums.end(), 0.0);
            double total = 0;
            for (int i = start; i < start + taps; ++i) {
                const double weight = cubic((i - centre) / widening);
                sums[static_cast<std::size_t>(std::clamp(i, 0, sourceSize - 1) - window)] += weight;
                total += weight;
            }
            first[static_cast<std::size_t>(p)] = window;
            float* row = weights.data() + static_cast<std::size_t>(p) * static_cast<std::size_t>(count);
            for (int k = 0; k < count; ++k)
                row[k] = static_cast<float>(sums[static_cast<std::size_t>(k)] / total);
        }
    }

    int firstOf(int p) const { return first[static_cast<std::size_t>(p)]; }
    const float* weightsOf(int p) const { return weights.data() + static_cast<std::size_t>(p) * static_cast<std::size_t>(count); }
};

struct Resampling {
    VImage source; // kept alive as long as the output
    AxisTaps x;
    AxisTaps y;
    ImageRecipeResampler::Output output;
};

void storeFloats(const Pixel* sums, std::size_t count, float* target)
{
    for (std::size_t p = 0; p < count; ++p) {
        const Pixel value = sums[p] / 255.0F;
        std::memcpy(target + 4 * p, &value, sizeof value);
    }
}

void storeBytes(const Pixel* sums, std::size_t count, int bands, std::uint8_t* target)
{
    using Ints = int __attribute__((vector_size(16)));
    for (std::size_t p = 0; p < count; ++p) {
        Pixel value = sums[p] + 0.5F;
        value = value > 0 ? value : 0;
        value = value < 255 ? value : 255;
        const Ints rounded = __builtin_convertvector(value, Ints);
        for (int channel = 0; channel < bands; ++channel)
            target[static_cast<std::size_t>(bands) * p + static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>(rounded[channel]);
    }
}

int generate(VipsRegion* out, void* sequence, void*, void* data, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(sequence);
    const auto* resampling = static_cast<const Resampling*>(data);
    const AxisTaps& x = resampling->x;
    const AxisTaps& y = resampling->y;
    const VipsRect& area = out->valid;
    const int left = x.firstOf(area.left);
    const int right = x.firstOf(area.left + area.width - 1) + x.count;
    const int top = y.firstOf(area.top);
    const int bottom = y.firstOf(area.top + area.height - 1) + y.count;
    VipsRect needed{left, top, right - left, bottom - top};
    if (vips_region_prepare(in, &needed) != 0)
        return -1;

    const int bands = resampling->source.bands();
    const auto width = static_cast<std::size_t>(area.width);
    std::vector<Pixel> line(static_cast<std::size_t>(right - left));
    std::vector<Pixel> rows(static_cast<std::size_t>(bottom - top) * width);
    for (int row = top; row < bottom; ++row) {
        const auto* source = reinterpret_cast<const std::uint8_t*>(VIPS_REGION_ADDR(in, left, row));
        if (bands == 4) {
            for (auto& pixel : line) {
                pixel = Pixel{byteValues[source[0]], byteValues[source[1]], byteValues[source[2]], byteValues[source[3]]};
                source += 4;
            }
        } else {
            for (auto& pixel : line) {
                pixel = Pixel{byteValues[source[0]], byteValues[source[1]], byteValues[source[2]], 255.0F};
                source += bands;
            }
        }
        Pixel* target = rows.data() + static_cast<std::size_t>(row - top) * width;
        // Four output pixels at a time, in registers: their sums do not wait
        // on each other.
        int p = 0;
        for (; p + 4 <= area.width; p += 4) {
            const int column = area.left + p;
            const float* w0 = x.weightsOf(column);
            const float* w1 = x.weightsOf(column + 1);
            const float* w2 = x.weightsOf(column + 2);
            const float* w3 = x.weightsOf(column + 3);
            const Pixel* t0 = line.data() + (x.firstOf(column) - left);
            const Pixel* t1 = line.data() + (x.firstOf(column + 1) - left);
            const Pixel* t2 = line.data() + (x.firstOf(column + 2) - left);
            const Pixel* t3 = line.data() + (x.firstOf(column + 3) - left);
            Pixel s0{};
            Pixel s1{};
            Pixel s2{};
            Pixel s3{};
            for (int k = 0; k < x.count; ++k) {
                s0 += w0[k] * t0[k];
                s1 += w1[k] * t1[k];
                s2 += w2[k] * t2[k];
                s3 += w3[k] * t3[k];
            }
            target[p] = s0;
            target[p + 1] = s1;
            target[p + 2] = s2;
            target[p + 3] = s3;
        }
        for (; p < area.width; ++p) {
            const float* weights = x.weightsOf(area.left + p);
            const Pixel* taps = line.data() + (x.firstOf(area.left + p) - left);
            Pixel sum{};
            for (int k = 0; k < x.count; ++k)
                sum += weights[k] * taps[k];
            target[p] = sum;
        }
    }

    std::vector<Pixel> sums(width);
    for (int q = 0; q < area.height; ++q) {
        const float* weights = y.weightsOf(area.top + q);
        const Pixel* first = rows.data() + static_cast<std::size_t>(y.firstOf(area.top + q) - top) * width;
        const auto count = static_cast<std::size_t>(y.count);
        std::size_t p = 0;
        for (; p + 4 <= width; p += 4) {
            Pixel s0{};
            Pixel s1{};
            Pixel s2{};
            Pixel s3{};
            for (std::size_t k = 0; k < count; ++k) {
                const Pixel* tap = first + k * width + p;
                s0 += weights[k] * tap[0];
                s1 += weights[k] * tap[1];
                s2 += weights[k] * tap[2];
                s3 += weights[k] * tap[3];
            }
            sums[p] = s0;
            sums[p + 1] = s1;
            sums[p + 2] = s2;
            sums[p + 3] = s3;
        }
        for (; p < width; ++p) {
            Pixel sum{};
            for (std::size_t k = 0; k < count; ++k)
                sum += weights[k] * first[k * width + p];
            sums[p] = sum;
        }
        auto* target = VIPS_REGION_ADDR(out, area.left, area.top + q);
        if (resampling->output == ImageRecipeResampler::Output::floatRgba)
            storeFloats(sums.data(), width, reinterpret_cast<float*>(target));
        else
            storeBytes(sums.data(), width, bands, reinterpret_cast<std::uint8_t*>(target));
    }
    return 0;
}

} // namespace

VImage ImageRecipeResampler::resampled(const VImage& source, double scaleX, double offsetX, double scaleY,
    double offsetY, int width, int height, Output output)
{
    auto* resampling = new Resampling{source, AxisTaps(width, source.width(), scaleX, offsetX),
        AxisTaps(height, source.height(), scaleY, offsetY), output};
    VipsImage* out = vips_image_new();
    g_signal_connect(out, "postclose",
        G_CALLBACK(+[](VipsImage*, gpointer data) { delete static_cast<Resampling*>(data); }), resampling);
    const VImage result(out);
    VipsImage* input = resampling->source.get_image();
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_THINSTRIP, input, nullptr) != 0)
        throw vips::VError();
    if (output == Output::floatRgba)
        vips_image_init_fields(out, width, height, 4, VIPS_FORMAT_FLOAT, VIPS_CODING_NONE, VIPS_INTERPRETATION_sRGB, 1, 1);
    else
        vips_image_init_fields(out, width, height, source.bands(), VIPS_FORMAT_UCHAR, VIPS_CODING_NONE,
            source.interpretation(), 1, 1);
    if (vips_image_generate(out, vips_start_one, generate, vips_stop_one, input, resampling) != 0)
        throw vips::VError();
    return result;
}

} // namespace platform
