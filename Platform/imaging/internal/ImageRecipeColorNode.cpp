#include "Platform/imaging/internal/ImageRecipeColorNode.h"

#include "Platform/imaging/internal/ImageRecipePixelPass.h"
#include "Platform/imaging/internal/ImageRecipeSampling.h"

#include <vips/vips8>

#include <cstring>
#include <utility>

namespace platform {

namespace {

bool opaque(const float* rgba, int count)
{
    bool all = true;
    for (int i = 3; i < 4 * count; i += 4)
        all = all && rgba[i] == 1;
    return all;
}

} // namespace

ImageRecipeColorNode::ImageRecipeColorNode(
    std::shared_ptr<const ImageRecipeNode> input_, std::vector<Function> functions)
    : ImageRecipeNode(input_->extent()), source(std::move(input_)), steps(std::move(functions))
{
}

vips::VImage ImageRecipeColorNode::evaluate(const ImageRecipeGrid& grid) const
{
    return ImageRecipePixelPass::run({imageRecipeSampling::asFloat(source->evaluate(grid))},
        [steps = steps](std::span<const float* const> inputs, float* output, int count) {
            const float* input = inputs[0];
            // Rows of opaque pixels, the usual ones in photographs, skip the
            // division and the multiplication.
            if (opaque(input, count)) {
                std::memcpy(output, input, sizeof(float) * 4 * static_cast<std::size_t>(count));
            } else {
                for (int i = 0; i < 4 * count; i += 4) {
                    const float alpha = input[i + 3];
                    const float divisor = alpha > 0 ? alpha : 1;
                    for (int c = 0; c < 3; ++c)
                        output[i + c] = alpha > 0 ? input[i + c] / divisor : 0;
                    output[i + 3] = alpha;
                }
            }
            for (const Function& step : steps)
                step(output, count);
            if (opaque(output, count))
                return;
            for (int i = 0; i < 4 * count; i += 4) {
                for (int c = 0; c < 3; ++c)
                    output[i + c] *= output[i + 3];
            }
        });
}

} // namespace platform
