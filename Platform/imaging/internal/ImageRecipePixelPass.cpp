#include "Platform/imaging/internal/ImageRecipePixelPass.h"

#include <vips/vips8>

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

} // namespace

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
