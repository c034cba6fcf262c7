#include "Platform/imaging/internal/ImageRecipeSampling.h"

#include "Platform/imaging/internal/ImageLoader.h"
#include "Platform/imaging/internal/ImageRecipeNode.h"
#include "Platform/imaging/internal/ImageRecipePixelPass.h"
#include "Platform/imaging/internal/ImageRecipeResampler.h"
#include "Platform/imaging/internal/NegligibleCoefficient.h"

#include <vips/vips8>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using vips::VImage;

namespace platform::imageRecipeSampling {

namespace {

// Below this many pixels, a difference in placement is not worth a resample.
constexpr double placementTolerance = 1e-3;

bool nearlyInteger(double value)
{
    return std::abs(value - std::round(value)) < placementTolerance;
}

// Weights of the pixels [first, first + count) covered by [from, to].
VImage coverage(int first, int count, double from, double to, bool horizontal)
{
    std::vector<double> weights(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double pixel = first + i;
        weights[static_cast<std::size_t>(i)] = std::clamp(std::min(pixel + 1, to) - std::max(pixel, from), 0.0, 1.0);
    }
    return horizontal ? VImage::new_matrix(count, 1, weights.data(), count)
                      : VImage::new_matrix(1, count, weights.data(), count);
}

// u = scale * p + offset along one axis of the output, in pixel-corner coordinates.
struct AxisMapping {
    double scale;
    double offset;
};

// Reduces by whole factors first (a proper low-pass filter), so the final
// interpolation never shrinks by two or more and cannot alias.
VImage reducedByWholeFactors(VImage source, AxisMapping& x, AxisMapping& y)
{
    // A factor beyond the source's size would leave less than one pixel.
    const auto factor = [](double scale, int size) {
        return scale >= 2 ? static_cast<int>(std::min(std::floor(scale + 1e-9), static_cast<double>(size))) : 1;
    };
    const int factorX = factor(x.scale, source.width());
    const int factorY = factor(y.scale, source.height());
    if (factorX == 1 && factorY == 1)
        return source;
    const int paddedWidth = (source.width() + factorX - 1) / factorX * factorX;
    const int paddedHeight = (source.height() + factorY - 1) / factorY * factorY;
    if (paddedWidth != source.width() || paddedHeight != source.height())
        source = source.embed(0, 0, paddedWidth, paddedHeight, VImage::option()->set("extend", VIPS_EXTEND_COPY));
    x = {x.scale / factorX, x.offset / factorX};
    y = {y.scale / factorY, y.offset / factorY};
    // Rows first: reducing columns first would buffer many full-width rows.
    if (factorX > 1)
        source = source.reduceh(factorX);
    return factorY > 1 ? source.reducev(factorY) : source;
}

// Source pixels as the sources give them (premultiplied RGB or RGBA, 8-bit,
// 16-bit or float) -> float RGBA in 0...1. Done after the whole-factor
// reduction, so a large 8-bit frame is never widened to floats at full size.
VImage working(const VImage& source)
{
    const double maximum = source.format() == VIPS_FORMAT_UCHAR ? 255.0
        : source.format() == VIPS_FORMAT_USHORT                 ? 65535.0
                                                                : 1.0;
    VImage pixels = maximum == 1 ? source.cast(VIPS_FORMAT_FLOAT) : source.linear(1 / maximum, 0);
    return pixels.bands() == 4 ? pixels : pixels.bandjoin_const({1.0});
}

// Source pixels that are copied exactly: 8-bit ones stay 8-bit (nothing is
// computed on them), others become float.
VImage copied(const VImage& source)
{
    if (source.format() != VIPS_FORMAT_UCHAR)
        return working(source);
    return source.bands() == 4 ? source : source.bandjoin_const({255});
}

// Whether the mapping moves whole pixels without scaling them.
bool movesWholePixels(AxisMapping x, AxisMapping y, double extent)
{
    return std::abs(x.scale - 1) * extent < placementTolerance && std::abs(y.scale - 1) * extent < placementTolerance
        && nearlyInteger(x.offset) && nearlyInteger(y.offset);
}

VImage sampledAlongAxes(VImage source, AxisMapping x, AxisMapping y, int width, int height)
{
    if (source.format() == VIPS_FORMAT_UCHAR && (source.bands() == 3 || source.bands() == 4)
        && !movesWholePixels(x, y, std::max({width, height, source.width(), source.height()})))
        return ImageRecipeResampler::resampled(source, x.scale, x.offset, y.scale, y.offset, width, height);
    source = reducedByWholeFactors(source, x, y);
    if (movesWholePixels(x, y, std::max({width, height, source.width(), source.height()}))) {
        const int left = static_cast<int>(std::round(x.offset));
        const int top = static_cast<int>(std::round(y.offset));
        if (left == 0 && top == 0 && width == source.width() && height == source.height())
            return copied(source);
        return copied(source).embed(-left, -top, width, height, VImage::option()->set("extend", VIPS_EXTEND_COPY));
    }
    // The library's affine works on pixel centres: p + 0.5 = (u + 0.5 - offset) / scale.
    return working(source).affine({1 / x.scale, 0, 0, 1 / y.scale},
        VImage::option()
            ->set("interpolate", vips::VInterpolate::new_from_name("bicubic"))
            ->set("oarea", std::vector<int>{0, 0, width, height})
            ->set("odx", (0.5 - x.offset) / x.scale - 0.5)
            ->set("ody", (0.5 - y.offset) / y.scale - 0.5)
            ->set("extend", VIPS_EXTEND_COPY));
}

VImage sampledGenerally(VImage source, AffineTransform outputToSource, int width, int height)
{
    // Reduce by the whole factor of the shorter step first, as along the axes.
    const double step
        = std::min(std::hypot(outputToSource.a, outputToSource.b), std::hypot(outputToSource.c, outputToSource.d));
    AxisMapping x{step, 0};
    AxisMapping y{step, 0};
    source = reducedByWholeFactors(source, x, y);
    const double factor = step / x.scale;
    outputToSource = outputToSource.concatenating(AffineTransform::scale(1 / factor, 1 / factor));
    const AffineTransform f = outputToSource.inverted();
    return working(source).affine({f.a, f.c, f.b, f.d},
        VImage::option()
            ->set("interpolate", vips::VInterpolate::new_from_name("bicubic"))
            ->set("oarea", std::vector<int>{0, 0, width, height})
            ->set("odx", 0.5 * (f.a + f.c) + f.tx - 0.5)
            ->set("ody", 0.5 * (f.b + f.d) + f.ty - 0.5)
            ->set("extend", VIPS_EXTEND_BACKGROUND));
}

using FloatPixel = std::array<float, 4>;

// Writes one colour, float RGBA, into every pixel of a region: a single pass
// where black, a conversion to floats and a linear map would take three.
int fill(VipsRegion* out, void*, void* color, void*, gboolean*)
{
    const auto& pixel = *static_cast<const FloatPixel*>(color);
    const VipsRect& area = out->valid;
    for (int y = area.top; y < area.top + area.height; ++y) {
        auto* row = reinterpret_cast<float*>(VIPS_REGION_ADDR(out, area.left, y));
        for (int x = 0; x < area.width; ++x)
            std::memcpy(row + 4 * x, pixel.data(), sizeof pixel);
    }
    return 0;
}

} // namespace

VImage asFloat(const VImage& pixels)
{
    return pixels.format() == VIPS_FORMAT_UCHAR ? ImageRecipePixelPass::toFloats(pixels) : pixels;
}

VImage filled(int width, int height, const std::array<float, 4>& color)
{
    VipsImage* out = vips_image_new();
    const VImage result(out);
    auto* pixel = new FloatPixel(color);
    g_signal_connect(
        out, "postclose", G_CALLBACK(+[](VipsImage*, gpointer data) { delete static_cast<FloatPixel*>(data); }), pixel);
    vips_image_init_fields(out, width, height, 4, VIPS_FORMAT_FLOAT, VIPS_CODING_NONE, VIPS_INTERPRETATION_MULTIBAND, 1, 1);
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_ANY, nullptr) != 0
        || vips_image_generate(out, nullptr, fill, nullptr, pixel, nullptr) != 0)
        throw vips::VError();
    return result;
}

VImage transparent(int width, int height)
{
    return filled(width, height, {0, 0, 0, 0});
}

VImage clipped(
    const ImageRecipeGrid& grid, const Rect& pixelRect, const std::function<VImage(const ImageRecipeGrid&)>& inner)
{
    constexpr double epsilon = 1e-6;
    if (pixelRect.isNull())
        return transparent(grid.width, grid.height);
    const double x0 = std::max(0.0, pixelRect.minX());
    const double x1 = std::min(static_cast<double>(grid.width), pixelRect.maxX());
    const double y0 = std::max(0.0, pixelRect.minY());
    const double y1 = std::min(static_cast<double>(grid.height), pixelRect.maxY());
    if (!(x1 - x0 > epsilon) || !(y1 - y0 > epsilon))
        return transparent(grid.width, grid.height);
    const int left = static_cast<int>(std::floor(x0 + epsilon));
    const int right = static_cast<int>(std::ceil(x1 - epsilon));
    const int top = static_cast<int>(std::floor(y0 + epsilon));
    const int bottom = static_cast<int>(std::ceil(y1 - epsilon));
    const int width = right - left;
    const int height = bottom - top;

    VImage image = inner(grid.window(left, top, width, height));
    if (x0 > left + epsilon || x1 < right - epsilon)
        image = (asFloat(image) * coverage(left, width, x0, x1, true).replicate(1, height)).cast(VIPS_FORMAT_FLOAT);
    if (y0 > top + epsilon || y1 < bottom - epsilon)
        image = (asFloat(image) * coverage(top, height, y0, y1, false).replicate(width, 1)).cast(VIPS_FORMAT_FLOAT);
    if (left == 0 && top == 0 && width == grid.width && height == grid.height)
        return image;
    return image.embed(left, top, grid.width, grid.height);
}

VImage resample(const SourceOpener& open, int sourceWidth, int sourceHeight, Point origin, const ImageRecipeGrid& grid)
{
    // Output pixel corner -> source pixel corner (rows downwards).
    const AffineTransform worldToSource{1, 0, 0, -1, -origin.x, origin.y + sourceHeight};
    const AffineTransform outputToSource = grid.pixelToWorld.concatenating(worldToSource);
    const AffineTransform& m = outputToSource;
    const double scale = std::max({std::abs(m.a), std::abs(m.b), std::abs(m.c), std::abs(m.d)});
    if (!(scale > 0) || !std::isfinite(scale))
        return transparent(grid.width, grid.height);

    const bool alongAxes = negligibleCoefficient(m.b, scale) && negligibleCoefficient(m.c, scale);
    const bool acrossAxes = negligibleCoefficient(m.a, scale) && negligibleCoefficient(m.d, scale);
    const double step = std::min(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    const bool mirrorX = alongAxes ? m.a < 0 : m.b < 0;
    const bool mirrorY = alongAxes ? m.d < 0 : m.c < 0;
    const VImage decoded = open(alongAxes && !mirrorY, ImageLoader::decodeShrink(step));
    // A decoder that shrank by s gives pixels s source pixels wide.
    const double shrink = decoded.width() < sourceWidth ? static_cast<double>(sourceWidth) / decoded.width() : 1;
    const double decodedShrink = std::exp2(std::round(std::log2(shrink)));
    const AffineTransform d
        = outputToSource.concatenating(AffineTransform::scale(1 / decodedShrink, 1 / decodedShrink));
    if (!alongAxes && !acrossAxes)
        return sampledGenerally(decoded, d, grid.width, grid.height);

    // Turn and mirror the source so that its rows and columns run like the
    // output's; these are exact pixel moves, no resampling.
    VImage source = decoded;
    if (acrossAxes)
        source = source.rot(VIPS_ANGLE_D90).flip(VIPS_DIRECTION_HORIZONTAL);
    if (mirrorX)
        source = source.flip(VIPS_DIRECTION_HORIZONTAL);
    if (mirrorY)
        source = source.flip(VIPS_DIRECTION_VERTICAL);
    AxisMapping x = alongAxes ? AxisMapping{d.a, d.tx} : AxisMapping{d.b, d.ty};
    AxisMapping y = alongAxes ? AxisMapping{d.d, d.ty} : AxisMapping{d.c, d.tx};
    if (mirrorX)
        x = {-x.scale, source.width() - x.offset};
    if (mirrorY)
        y = {-y.scale, source.height() - y.offset};

    // Where the source's own pixels lie (the last decoded pixel may reach past them).
    const double width = (alongAxes ? sourceWidth : sourceHeight) / decodedShrink;
    const double height = (alongAxes ? sourceHeight : sourceWidth) / decodedShrink;
    const double left = mirrorX ? source.width() - width : 0;
    const double top = mirrorY ? source.height() - height : 0;
    const Rect sourceInOutput{
        (left - x.offset) / x.scale, (top - y.offset) / y.scale, width / x.scale, height / y.scale};
    return clipped(grid, sourceInOutput, [&](const ImageRecipeGrid& window) {
        // The window starts some whole pixels into the grid.
        const AffineTransform windowToGrid = window.pixelToWorld.concatenating(grid.pixelToWorld.inverted());
        const AxisMapping windowX{x.scale, x.offset + x.scale * std::round(windowToGrid.tx)};
        const AxisMapping windowY{y.scale, y.offset + y.scale * std::round(windowToGrid.ty)};
        return sampledAlongAxes(source, windowX, windowY, window.width, window.height);
    });
}

VImage evaluatedAtUnitScale(const ImageRecipeNode& node, const ImageRecipeGrid& grid)
{
    // Two pixels of border give the interpolator its support.
    const Rect needed = grid.worldBounds().insetBy(-2, -2).intersection(node.extent()).integral();
    if (needed.isNull() || needed.isEmpty())
        return transparent(grid.width, grid.height);
    // Beyond what the image library can address (a huge plane seen from afar).
    if (!(needed.width() <= largestComputableSide && needed.height() <= largestComputableSide))
        throw vips::VError("the area to compute is too large");
    const int width = static_cast<int>(needed.width());
    const int height = static_cast<int>(needed.height());
    const VImage pixels = node.evaluate(ImageRecipeGrid::unitGrid(needed.minX(), needed.maxY(), width, height));
    return resample([pixels](bool, int) { return pixels; }, width, height, needed.origin, grid);
}

} // namespace platform::imageRecipeSampling
