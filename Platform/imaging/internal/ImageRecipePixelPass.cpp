#include "Platform/imaging/internal/ImageRecipePixelPass.h"

#include <vips/vips8>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

using vips::VImage;

namespace platform {

namespace {

struct Pass {
    std::vector<VImage> inputs; // keeps the inputs alive as long as the output
    ImageRecipePixelPass::RowFunction function;
};

int generate(VipsRegion* out, void* sequence, void*, void* data, gboolean*)
{
    auto** regions = static_cast<VipsRegion**>(sequence);
    const auto* pass = static_cast<const Pass*>(data);
    const VipsRect& area = out->valid;
    std::vector<const float*> rows(pass->inputs.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (vips_region_prepare(regions[i], &area) != 0)
            return -1;
    }
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = reinterpret_cast<const float*>(VIPS_REGION_ADDR(regions[i], area.left, y));
        pass->function(rows, reinterpret_cast<float*>(VIPS_REGION_ADDR(out, area.left, y)), area.width);
    }
    return 0;
}

using Floats = float __attribute__((vector_size(16)));
using Ints = int __attribute__((vector_size(16)));

struct Widening {
    VImage input; // kept alive as long as the output
    std::array<float, 256> values;
};

int generateFloats(VipsRegion* out, void* sequence, void*, void* data, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(sequence);
    const auto& values = static_cast<const Widening*>(data)->values;
    const VipsRect& area = out->valid;
    if (vips_region_prepare(in, &area) != 0)
        return -1;
    const auto count = static_cast<std::size_t>(area.width) * static_cast<std::size_t>(out->im->Bands);
    for (int y = area.top; y < area.top + area.height; ++y) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(VIPS_REGION_ADDR(in, area.left, y));
        auto* floats = reinterpret_cast<float*>(VIPS_REGION_ADDR(out, area.left, y));
        for (std::size_t i = 0; i < count; ++i)
            floats[i] = values[bytes[i]];
    }
    return 0;
}

struct Quantising {
    VImage input; // kept alive as long as the output
    std::array<int, 4> indices;
};

int generateBytes(VipsRegion* out, void* sequence, void*, void* data, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(sequence);
    const auto& indices = static_cast<const Quantising*>(data)->indices;
    const VipsRect& area = out->valid;
    if (vips_region_prepare(in, &area) != 0)
        return -1;
    for (int y = area.top; y < area.top + area.height; ++y) {
        const auto* pixel = reinterpret_cast<const float*>(VIPS_REGION_ADDR(in, area.left, y));
        auto* bytes = reinterpret_cast<std::uint8_t*>(VIPS_REGION_ADDR(out, area.left, y));
        for (int x = 0; x < area.width; ++x, pixel += 4, bytes += 4) {
            Floats value;
            std::memcpy(&value, pixel, sizeof value);
            // No colour above its alpha; NaN fails every comparison and ends at 0.
            const Floats ceiling{value[3], value[3], value[3], 1};
            value = ceiling < value ? ceiling : value;
            value = value * 255.0F + 0.5F;
            value = value > 0 ? value : 0;
            value = value < 255 ? value : 255;
            const Ints rounded = __builtin_convertvector(value, Ints);
            for (std::size_t c = 0; c < 4; ++c)
                bytes[indices[c]] = static_cast<std::uint8_t>(rounded[c]);
        }
    }
    return 0;
}

// An image whose regions `generate` computes from the same regions of
// `state->input`, in `format`; the image owns the state.
template <typename State>
VImage generatedFrom(State* state, VipsBandFormat format, VipsGenerateFn generate)
{
    VipsImage* out = vips_image_new();
    g_signal_connect(out, "postclose", G_CALLBACK(+[](VipsImage*, gpointer data) { delete static_cast<State*>(data); }), state);
    const VImage result(out);
    VipsImage* in = state->input.get_image();
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_THINSTRIP, in, nullptr) != 0)
        throw vips::VError();
    out->BandFmt = format;
    if (vips_image_generate(out, vips_start_one, generate, vips_stop_one, in, state) != 0)
        throw vips::VError();
    return result;
}

} // namespace

VImage ImageRecipePixelPass::toFloats(const VImage& input)
{
    auto* widening = new Widening{input, {}};
    for (std::size_t value = 0; value < widening->values.size(); ++value)
        widening->values[value] = static_cast<float>(value) / 255.0F;
    return generatedFrom(widening, VIPS_FORMAT_FLOAT, generateFloats);
}

VImage ImageRecipePixelPass::toBytes(const VImage& input, std::array<int, 4> byteIndices)
{
    return generatedFrom(new Quantising{input.cast(VIPS_FORMAT_FLOAT), byteIndices}, VIPS_FORMAT_UCHAR, generateBytes);
}

VImage ImageRecipePixelPass::run(const std::vector<VImage>& inputs, RowFunction function)
{
    auto* pass = new Pass{{}, std::move(function)};
    for (const VImage& input : inputs)
        pass->inputs.push_back(input.cast(VIPS_FORMAT_FLOAT));
    VipsImage* out = vips_image_new();
    g_signal_connect(
        out, "postclose", G_CALLBACK(+[](VipsImage*, gpointer data) { delete static_cast<Pass*>(data); }), pass);
    auto** array = static_cast<VipsImage**>(vips_malloc(VIPS_OBJECT(out), sizeof(VipsImage*) * (inputs.size() + 1)));
    for (std::size_t i = 0; i < pass->inputs.size(); ++i)
        array[i] = pass->inputs[i].get_image();
    array[inputs.size()] = nullptr;
    const VImage result(out);
    if (vips_image_pipeline_array(out, VIPS_DEMAND_STYLE_THINSTRIP, array) != 0
        || vips_image_generate(out, vips_start_many, generate, vips_stop_many, array, pass) != 0)
        throw vips::VError();
    return result;
}

} // namespace platform
