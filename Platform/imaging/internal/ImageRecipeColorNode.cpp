#include "Platform/imaging/internal/ImageRecipeColorNode.h"

#include "Platform/imaging/PixelVectors.h"

#include "Platform/imaging/internal/ImageRecipePixelPass.h"

#include <vips/vips8>

#include <utility>

namespace platform {

namespace {

using pixelVectors::Floats;
using pixelVectors::Ints;

bool opaque(const float* rgba, int count)
{
    Ints all = Ints{} - 1;
    for (int i = 0; i < count; ++i)
        all &= pixelVectors::load(rgba + 4 * i) == 1;
    return all[3] != 0;
}

// Copies the row in the same pass that tells whether it is opaque.
bool copiedOpaque(const float* input, float* output, int count)
{
    Ints all = Ints{} - 1;
    for (int i = 0; i < count; ++i) {
        const Floats pixel = pixelVectors::load(input + 4 * i);
        pixelVectors::store(output + 4 * i, pixel);
        all &= pixel == 1;
    }
    return all[3] != 0;
}

// Straight colours from premultiplied ones: divided by alpha, black where
// alpha is not above zero.
void unpremultiply(const float* input, float* output, int count)
{
    for (int i = 0; i < count; ++i) {
        const Floats pixel = pixelVectors::load(input + 4 * i);
        const Floats alpha = Floats{} + pixel[3];
        const Ints visible = alpha > 0;
        Floats straight = visible ? pixel / (visible ? alpha : 1) : 0;
        straight[3] = pixel[3];
        pixelVectors::store(output + 4 * i, straight);
    }
}

void premultiply(float* rgba, int count)
{
    for (int i = 0; i < count; ++i) {
        const Floats pixel = pixelVectors::load(rgba + 4 * i);
        pixelVectors::store(rgba + 4 * i, pixel * Floats{pixel[3], pixel[3], pixel[3], 1});
    }
}

} // namespace

ImageRecipeColorNode::ImageRecipeColorNode(
    std::shared_ptr<const ImageRecipeNode> input_, std::vector<Function> functions)
    : ImageRecipeNode(input_->extent()), source(std::move(input_)), steps(std::move(functions))
{
}

vips::VImage ImageRecipeColorNode::evaluate(const ImageRecipeGrid& grid) const
{
    return ImageRecipePixelPass::run({source->evaluate(grid)},
        [steps = steps](std::span<const float* const> inputs, float* output, int count) {
            const float* input = inputs[0];
            // Rows of opaque pixels, the usual ones in photographs, skip the
            // division and the multiplication. A row handed over to be
            // changed in place needs no copy.
            if (input == output ? !opaque(output, count) : !copiedOpaque(input, output, count))
                unpremultiply(input, output, count);
            for (const Function& step : steps)
                step(output, count);
            if (!opaque(output, count))
                premultiply(output, count);
        },
        true);
}

} // namespace platform
