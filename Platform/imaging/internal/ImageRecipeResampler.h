#pragma once

#include "Platform/imaging/internal/ImagingInternal.h"

namespace vips {
class VImage;
}

namespace platform {

// Scales and shifts 8-bit RGB or premultiplied RGBA pixels along the axes
// with a cubic filter, widened by the reduction when shrinking so that fine
// detail averages out instead of aliasing. Each output pixel is computed in
// one separable pass straight from the 8-bit pixels, which is several times
// faster than widening the source to floats and interpolating those.
class ImageRecipeResampler {
public:
    enum class Output {
        floatRgba,   // four float channels in 0...1
        sourceBytes, // 8-bit, with the source's channels, rounded
    };

    // Along each axis an output pixel corner p lies at source pixel corner
    // u = scale * p + offset (scale above 0). Source pixels beyond the edges
    // repeat the edge. Gives `width` x `height` pixels.
    static vips::VImage resampled(const vips::VImage& source, double scaleX, double offsetX, double scaleY,
        double offsetY, int width, int height, Output output = Output::floatRgba);
};

} // namespace platform
