#include "Platform/imaging/internal/ImageRecipeColorNode.h"

#include "Platform/imaging/internal/ImageRecipePixelPass.h"
#include "Platform/imaging/internal/ImageRecipeSampling.h"

#include <vips/vips8>

#include <utility>

namespace platform {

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
            // Opaque pixels, the usual ones in photographs, skip the
            // division and the multiplication.
            for (int i = 0; i < 4 * count; i += 4) {
                const float alpha = input[i + 3];
                if (alpha == 1) {
                    for (int c = 0; c < 3; ++c)
                        output[i + c] = input[i + c];
                } else {
                    const float divisor = alpha > 0 ? alpha : 1;
                    for (int c = 0; c < 3; ++c)
                        output[i + c] = alpha > 0 ? input[i + c] / divisor : 0;
                }
                output[i + 3] = alpha;
            }
            for (const Function& step : steps)
                step(output, count);
            for (int i = 0; i < 4 * count; i += 4) {
                const float alpha = output[i + 3];
                if (alpha != 1) {
                    for (int c = 0; c < 3; ++c)
                        output[i + c] *= alpha;
                }
            }
        });
}

} // namespace platform
