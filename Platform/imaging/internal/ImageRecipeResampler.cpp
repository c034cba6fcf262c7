#include "Platform/imaging/internal/ImageRecipeResampler.h"

#include "Platform/imaging/PixelVectors.h"

#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <vector>

using vips::VImage;

namespace platform {

namespace {

using pixelVectors::Ints;
using pixelVectors::Words;
// Four channels, or four consecutive samples, computed at once.
using Pixel = pixelVectors::Floats;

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
// source pixels it is made of, and their weights times `valueScale`, each in
// all four lanes.
struct AxisTaps {
    int count = 0;
    std::vector<int> first;
    std::vector<Pixel> weights;

    AxisTaps(int outputSize, int sourceSize, double scale, double offset, float valueScale)
    {
        const double widening = std::max(scale, 1.0);
        const double support = 2 * widening;
        // Taps beyond a small source's edges fold onto its edge pixels.
        const int taps = static_cast<int>(std::ceil(2 * support)) + 1;
        count = std::min(sourceSize, taps);
        first.resize(static_cast<std::size_t>(outputSize));
        weights.assign(static_cast<std::size_t>(outputSize) * static_cast<std::size_t>(count), Pixel{});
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
            Pixel* row = weights.data() + static_cast<std::size_t>(p) * static_cast<std::size_t>(count);
            for (int k = 0; k < count; ++k)
                row[k] = Pixel{} + static_cast<float>(sums[static_cast<std::size_t>(k)] / total) * valueScale;
        }
    }

    int firstOf(int p) const { return first[static_cast<std::size_t>(p)]; }
    const Pixel* weightsOf(int p) const { return weights.data() + static_cast<std::size_t>(p) * static_cast<std::size_t>(count); }
};

struct Resampling {
    VImage source; // kept alive as long as the output
    AxisTaps x;
    AxisTaps y;
    ImageRecipeResampler::Output output;
};

// What a thread keeps from strip to strip, so that no strip allocates.
struct Sequence {
    VipsRegion* in = nullptr;
    std::vector<const std::uint8_t*> rows;
    std::vector<float> columns;
};

// The three callbacks below run inside the image library's C code: no
// exception may leave them; a failure is reported the library's way.
void* startSequence(VipsImage*, void* input, void*)
{
    VipsRegion* in = vips_region_new(static_cast<VipsImage*>(input));
    if (in == nullptr)
        return nullptr;
    auto* sequence = new (std::nothrow) Sequence{in, {}, {}};
    if (sequence == nullptr)
        g_object_unref(in);
    return sequence;
}

int stopSequence(void* sequence, void*, void*)
{
    auto* state = static_cast<Sequence*>(sequence);
    g_object_unref(state->in);
    delete state;
    return 0;
}

// target[j] = sum over k of weights[k] x rows[k][j], for `count` samples:
// the vertical pass, on the samples as they lie in the rows, whatever the
// number of channels.
void combineRows(const std::vector<const std::uint8_t*>& rows, const Pixel* weights, std::size_t count, float* target)
{
    std::size_t j = 0;
    for (; j + 16 <= count; j += 16) {
        Pixel s0{};
        Pixel s1{};
        Pixel s2{};
        Pixel s3{};
        for (std::size_t k = 0; k < rows.size(); ++k) {
            Words words;
            std::memcpy(&words, rows[k] + j, sizeof words);
            const Pixel& weight = weights[k];
            s0 += weight * pixelVectors::bytesAt<0>(words);
            s1 += weight * pixelVectors::bytesAt<1>(words);
            s2 += weight * pixelVectors::bytesAt<2>(words);
            s3 += weight * pixelVectors::bytesAt<3>(words);
        }
        pixelVectors::transpose(s0, s1, s2, s3);
        pixelVectors::store(target + j, s0);
        pixelVectors::store(target + j + 4, s1);
        pixelVectors::store(target + j + 8, s2);
        pixelVectors::store(target + j + 12, s3);
    }
    for (; j < count; ++j) {
        float sum = 0;
        for (std::size_t k = 0; k < rows.size(); ++k)
            sum += weights[k][0] * static_cast<float>(rows[k][j]);
        target[j] = sum;
    }
}

// The source pixel `index` of a vertically combined row, `bands` floats
// apart. With three bands the fourth lane holds the next pixel's red, which
// the caller replaces.
Pixel columnPixel(const float* columns, int bands, int index)
{
    return pixelVectors::load(columns + static_cast<std::ptrdiff_t>(bands) * index);
}

// The horizontal pass of output pixel `column`, `left` being the first
// source pixel in `columns`.
Pixel horizontalSum(const AxisTaps& x, const float* columns, int bands, int left, int column)
{
    const Pixel* weights = x.weightsOf(column);
    const int first = x.firstOf(column) - left;
    Pixel sum{};
    for (int k = 0; k < x.count; ++k)
        sum += weights[k] * columnPixel(columns, bands, first + k);
    return sum;
}

void storeFloats(const Pixel& value, bool opaque, float* target)
{
    Pixel stored = value;
    if (opaque)
        stored[3] = 1;
    pixelVectors::store(target, stored);
}

void storeBytes(const Pixel& sum, int bands, std::uint8_t* target)
{
    Pixel value = sum + 0.5F;
    value = value > 0 ? value : 0;
    value = value < 255 ? value : 255;
    const Ints rounded = __builtin_convertvector(value, Ints);
    for (int channel = 0; channel < bands; ++channel)
        target[channel] = static_cast<std::uint8_t>(rounded[channel]);
}

int generateRows(VipsRegion* out, void* sequence, void* data)
{
    auto* state = static_cast<Sequence*>(sequence);
    const auto* resampling = static_cast<const Resampling*>(data);
    const AxisTaps& x = resampling->x;
    const AxisTaps& y = resampling->y;
    const VipsRect& area = out->valid;
    const int left = x.firstOf(area.left);
    const int right = x.firstOf(area.left + area.width - 1) + x.count;
    const int top = y.firstOf(area.top);
    const int bottom = y.firstOf(area.top + area.height - 1) + y.count;
    VipsRect needed{left, top, right - left, bottom - top};
    if (vips_region_prepare(state->in, &needed) != 0)
        return -1;

    const int bands = resampling->source.bands();
    const bool floats = resampling->output == ImageRecipeResampler::Output::floatRgba;
    const auto samples = static_cast<std::size_t>(bands) * static_cast<std::size_t>(right - left);
    // One float more for the fourth lane of the last pixel of three bands.
    state->columns.resize(samples + 1);
    state->rows.resize(static_cast<std::size_t>(y.count));
    float* columns = state->columns.data();
    // Vertical first: every source row in the strip is read straight from its
    // bytes, and no row is resampled twice when strips overlap.
    for (int q = area.top; q < area.top + area.height; ++q) {
        for (int k = 0; k < y.count; ++k)
            state->rows[static_cast<std::size_t>(k)]
                = reinterpret_cast<const std::uint8_t*>(VIPS_REGION_ADDR(state->in, left, y.firstOf(q) + k));
        combineRows(state->rows, y.weightsOf(q), samples, columns);

        auto* target = VIPS_REGION_ADDR(out, area.left, q);
        // A source without alpha gives alpha 1 exactly, not a sum of weights
        // that may fall a rounding step short and make the pixel translucent.
        const bool opaque = bands == 3;
        const auto store = [&](const Pixel& sum, int p) {
            if (floats)
                storeFloats(sum, opaque, reinterpret_cast<float*>(target) + 4 * static_cast<std::ptrdiff_t>(p));
            else
                storeBytes(sum, bands, target + static_cast<std::ptrdiff_t>(bands) * p);
        };
        int p = 0;
        // Four output pixels at a time, in registers: their sums do not wait
        // on each other.
        for (; p + 4 <= area.width; p += 4) {
            const int column = area.left + p;
            const Pixel* w0 = x.weightsOf(column);
            const Pixel* w1 = x.weightsOf(column + 1);
            const Pixel* w2 = x.weightsOf(column + 2);
            const Pixel* w3 = x.weightsOf(column + 3);
            const int t0 = x.firstOf(column) - left;
            const int t1 = x.firstOf(column + 1) - left;
            const int t2 = x.firstOf(column + 2) - left;
            const int t3 = x.firstOf(column + 3) - left;
            Pixel s0{};
            Pixel s1{};
            Pixel s2{};
            Pixel s3{};
            for (int k = 0; k < x.count; ++k) {
                s0 += w0[k] * columnPixel(columns, bands, t0 + k);
                s1 += w1[k] * columnPixel(columns, bands, t1 + k);
                s2 += w2[k] * columnPixel(columns, bands, t2 + k);
                s3 += w3[k] * columnPixel(columns, bands, t3 + k);
            }
            store(s0, p);
            store(s1, p + 1);
            store(s2, p + 2);
            store(s3, p + 3);
        }
        for (; p < area.width; ++p)
            store(horizontalSum(x, columns, bands, left, area.left + p), p);
    }
    return 0;
}

int generateResampledRegion(VipsRegion* out, void* sequence, void*, void* data, gboolean*)
{
    try {
        return generateRows(out, sequence, data);
    } catch (const std::exception& error) {
        vips_error("resample", "%s", error.what());
        return -1;
    }
}

} // namespace

VImage ImageRecipeResampler::resampled(const VImage& source, double scaleX, double offsetX, double scaleY,
    double offsetY, int width, int height, Output output)
{
    // The passes read four lanes a pixel: fewer channels would read past a
    // row's end, other formats would be read as bytes.
    if (source.format() != VIPS_FORMAT_UCHAR || (source.bands() != 3 && source.bands() != 4))
        throw vips::VError("the resampler takes 8-bit pixels of three or four channels");
    // Floats are the bytes scaled to 0...1: the scale goes into the vertical
    // weights rather than into every pixel.
    const float valueScale = output == Output::floatRgba ? 1.0F / 255.0F : 1.0F;
    auto* resampling = new Resampling{source, AxisTaps(width, source.width(), scaleX, offsetX, 1),
        AxisTaps(height, source.height(), scaleY, offsetY, valueScale), output};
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
    if (vips_image_generate(out, startSequence, generateResampledRegion, stopSequence, input, resampling) != 0)
        throw vips::VError();
    return result;
}

} // namespace platform
