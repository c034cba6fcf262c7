/*
 * Renders a rectangle of an image recipe into memory, as 8-bit pixels in a chosen channel order or
 * as floats. Both routes first turn the rectangle into a whole pixel size, then have the recipe's
 * node build a libvips pipeline and run it into the destination. A finished write is not yet a
 * success: the decodes opened along the way are asked how they ended before true is returned.
 * Failures come back as false or no value, with the reason left in `ImagingFailure`, so a
 * destination may hold partial pixels after one.
 */
#include "Platform/imaging/RenderContext.h"

#include "Platform/imaging/ImageRecipe.h"
#include "Platform/imaging/internal/ImageRecipeAccess.h"
#include "Platform/imaging/internal/ImageRecipePixelPass.h"
#include "Platform/imaging/internal/ImageRecipeSampling.h"
#include "Platform/imaging/internal/ImagingFailure.h"
#include "Platform/imaging/internal/ImagingThreadShare.h"

#include <vips/vips8>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

using vips::VImage;

namespace platform {

namespace {

VImage evaluated(const ImageRecipe& recipe, const Rect& rect, const Size& size)
{
    // Row 0 is the top row and world y points up, so the grid starts at the left and upper edges:
    // a 100 x 50 rectangle at (10, 20) starts at (10, 70). The edges stay fractional; only the
    // size was rounded. `size` must come from `pixelSize`, which keeps these casts in range.
    const ImageRecipeGrid grid = ImageRecipeGrid::unitGrid(
        rect.minX(), rect.maxY(), static_cast<int>(size.width), static_cast<int>(size.height));
    return ImageRecipeAccess::node(recipe).evaluate(grid);
}

// Runs the pipeline on at most `threads` threads into `destination`, rows
// `bytesPerRow` apart; contiguous rows are written in place, without a copy.
void computeInto(const VImage& image, int threads, void* destination, std::size_t bytesPerRow)
{
    const auto rowBytes = static_cast<std::size_t>(VIPS_IMAGE_SIZEOF_LINE(image.get_image()));
    const bool contiguous = bytesPerRow == rowBytes;
    // The wrapped image borrows `destination`, which must stay valid until the write ends. With
    // padded rows the pixels go to a temporary image first.
    VImage target = contiguous
        ? VImage::new_from_memory(destination, rowBytes * static_cast<std::size_t>(image.height()), image.width(),
            image.height(), image.bands(), image.format())
        : VImage::new_memory();
    const ImagingThreadShare share;
    target.set("concurrency", threads > 0 ? threads : share.threads());
    // The pixels are computed here. A failure throws `VError`, which the callers catch.
    image.write(target);
    if (contiguous)
        return;
    // Only `rowBytes` are copied per row, so padding keeps its contents; `bytesPerRow` must not be
    // smaller, or rows would overlap.
    const auto* rows = static_cast<const std::uint8_t*>(target.data());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(static_cast<std::uint8_t*>(destination) + bytesPerRow * static_cast<std::size_t>(y),
            rows + rowBytes * static_cast<std::size_t>(y), rowBytes);
}

// Starts a render: the rectangle's size in pixels, with the imaging runtime
// started (clearing the failure starts it), or nothing, recorded as the
// failure, when it has no pixels.
std::optional<Size> renderableSize(const Rect& rect)
{
    ImagingFailure::clear();
    const std::optional<Size> size = RenderContext::pixelSize(rect);
    if (!size)
        ImagingFailure::record("no pixels to render in that rectangle");
    return size;
}

} // namespace

RenderContext::RenderContext(int threadCount_, RenderWorkingFormat workingFormat_)
    : threads(threadCount_), format(workingFormat_)
{
}

std::optional<Size> RenderContext::pixelSize(const Rect& rect)
{
    if (rect.isNull() || rect.isInfinite())
        return std::nullopt;
    // Sides round to the nearest whole pixel: 99.5 gives 100, while 0.4 gives 0 and is refused
    // below.
    const double width = std::round(rect.width());
    const double height = std::round(rect.height());
    constexpr double largest = imageRecipeSampling::largestComputableSide;
    // Written as a negated test so that a NaN side, which fails every comparison, is refused too.
    if (!(width >= 1 && height >= 1 && width <= largest && height <= largest))
        return std::nullopt;
    return Size{width, height};
}

std::optional<Bitmap> RenderContext::createBitmap(
    const ImageRecipe& recipe, const Rect& rect, BitmapLayout layout, std::vector<std::uint8_t> storage) const
{
    const std::optional<Size> size = renderableSize(rect);
    if (!size)
        return std::nullopt;
    Bitmap bitmap(static_cast<int>(size->width), static_cast<int>(size->height), layout, std::move(storage));
    // `draw` measures the same rectangle again and gets the same size, so its rows fit the bitmap.
    if (!draw(recipe, rect, layout, bitmap.bytes.data(), bitmap.bytesPerRow))
        return std::nullopt;
    return bitmap;
}

bool RenderContext::draw(
    const ImageRecipe& recipe, const Rect& rect, BitmapLayout layout, std::uint8_t* destination, std::size_t bytesPerRow) const
{
    const std::optional<Size> size = renderableSize(rect);
    if (!size)
        return false;
    try {
        VImage pixels = evaluated(recipe, rect, *size);
        // 8-bit results are the source's own bytes, in RGBA order.
        const bool computedAsRgba = pixels.format() == VIPS_FORMAT_UCHAR;
        // Other formats get their channel order during the conversion to bytes, so they skip the
        // reordering loop below.
        if (!computedAsRgba)
            pixels = ImageRecipePixelPass::toBytes(pixels, rgbaByteIndices(layout));
        computeInto(pixels, threads, destination, bytesPerRow);
        if (!ImagingFailure::restOfOpenedDecodesReads())
            return false;
        if (!computedAsRgba || layout == BitmapLayout::rgba)
            return true;
        const auto rowBytes = static_cast<std::size_t>(size->width) * 4;
        for (int y = 0; y < static_cast<int>(size->height); ++y) {
            std::uint8_t* row = destination + bytesPerRow * static_cast<std::size_t>(y);
            for (std::size_t i = 0; i < rowBytes; i += 4) {
                // From RGBA bytes 10 20 30 255, the swap gives 30 20 10 255 and the rotation gives
                // 255 10 20 30, alpha first.
                if (layout == BitmapLayout::bgra)
                    std::swap(row[i], row[i + 2]);
                else
                    std::rotate(row + i, row + i + 3, row + i + 4);
            }
        }
        return true;
    } catch (const vips::VError& error) {
        ImagingFailure::recordLibraryError(error);
        return false;
    }
}

bool RenderContext::render(
    const ImageRecipe& recipe, const Rect& rect, float* destination, std::size_t floatsPerRow) const
{
    const std::optional<Size> size = renderableSize(rect);
    if (!size)
        return false;
    try {
        // Held until the decodes are asked how they ended: the pipeline owns them.
        const VImage pixels = imageRecipeSampling::asFloat(evaluated(recipe, rect, *size)).cast(VIPS_FORMAT_FLOAT);
        // `floatsPerRow` counts floats, not pixels: 100 RGBA pixels without padding are 400
        // floats, or 1600 bytes.
        computeInto(pixels, threads, destination, floatsPerRow * sizeof(float));
        return ImagingFailure::restOfOpenedDecodesReads();
    } catch (const vips::VError& error) {
        ImagingFailure::recordLibraryError(error);
        return false;
    }
}

} // namespace platform
