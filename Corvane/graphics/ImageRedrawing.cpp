/*
 * Makes new images by drawing or copying an existing one into a fresh bitmap. Resizing, cropping,
 * transforming and plain copying each work out a size and a transform, then use makeContext, which
 * rounds the size and reports a failure. The crop overloads feed one another, from a single
 * fraction to a pair and then to insets. EXIF orientation takes another path: it moves pixels one
 * by one between bitmaps, needing no context, and the left, right and undo functions all rely on
 * it.
 */
#include "Corvane/graphics/ImageRedrawing.h"

#include "Corvane/graphics/ImageReading.h"
#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/Rect.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>

namespace corvane {

using platform::AffineTransform;
using platform::Bitmap;
using platform::BitmapContext;
using platform::BitmapLayout;
using platform::Image;
using platform::Rect;

namespace {

void reportContextFailure()
{
    platform::reportDiagnostic(platform::DiagnosticStream::standardOutput, "CGContext.createRGBBitmapContex cannot create context");
}

// A length rounded half away from zero to whole pixels, or none when it
// cannot size a bitmap.
std::optional<int> wholePixels(double length)
{
    // This test must come first: NaN passes both range comparisons below, and converting it to int
    // is undefined.
    if (!std::isfinite(length))
        return std::nullopt;
    const double rounded = std::round(length);
    // The range is checked after rounding, so 0.5 becomes 1 and is accepted, while 0.4 becomes 0
    // and is refused.
    if (rounded < 1 || rounded > INT_MAX)
        return std::nullopt;
    return static_cast<int>(rounded);
}

// A context of that size in whole pixels, or none when its bitmap cannot be made.
std::unique_ptr<BitmapContext> contextOfSize(double width, double height, BitmapLayout layout)
{
    const auto pixelWidth = wholePixels(width);
    const auto pixelHeight = wholePixels(height);
    return pixelWidth && pixelHeight ? BitmapContext::create(*pixelWidth, *pixelHeight, layout) : nullptr;
}

// Adds the failure message to contextOfSize. Callers that must stay silent use contextOfSize
// directly.
std::unique_ptr<BitmapContext> makeContext(double width, double height, BitmapLayout layout = BitmapLayout::rgba)
{
    auto context = contextOfSize(width, height, layout);
    if (!context)
        reportContextFailure();
    return context;
}

// The image drawn into (0, 0, its width, its height) of the context, under `transform`.
std::optional<Image> redrawnInto(const std::unique_ptr<BitmapContext>& context, const Image& image,
                                 const AffineTransform& transform)
{
    if (!context)
        return std::nullopt;
    // The transform affects only what is drawn after it, so it has to be set before the image is
    // drawn.
    context->concatenate(transform);
    context->drawImage(image, rect(image));
    return context->makeImage();
}

std::optional<Image> redrawn(const Image& image, double width, double height, const AffineTransform& transform,
                             BitmapLayout layout = BitmapLayout::rgba)
{
    return redrawnInto(makeContext(width, height, layout), image, transform);
}

// The callback runs once, before the image is taken, and not at all when there is no context. It
// must hold a function, since calling an empty std::function throws. The context belongs to this
// call, so the callback must not keep the reference.
std::optional<Image> drawn(int width, int height, BitmapLayout layout,
                           const std::function<void(BitmapContext&)>& drawing)
{
    const auto context = makeContext(width, height, layout);
    if (!context)
        return std::nullopt;
    drawing(*context);
    return context->makeImage();
}

std::array<std::uint8_t, 4> rgbaPixel(const Bitmap& bitmap, int x, int y)
{
    const std::uint8_t* p = bitmap.pixel(x, y);
    // The layout tells where each channel sits in the pixel's bytes, so sources with alpha first
    // and alpha last both come out as red, green, blue, alpha.
    const auto [red, green, blue, alpha] = platform::rgbaByteIndices(bitmap.layout);
    return {p[red], p[green], p[blue], p[alpha]};
}

} // namespace

namespace images {

std::optional<Image> empty(int width, int height)
{
    return draw(width, height, [](BitmapContext&) {});
}

std::optional<Image> draw(int width, int height, const std::function<void(BitmapContext&)>& drawing)
{
    return rgbaDraw(width, height, drawing);
}

std::optional<Image> rgbaDraw(int width, int height, const std::function<void(BitmapContext&)>& drawing)
{
    return drawn(width, height, BitmapLayout::rgba, drawing);
}

std::optional<Image> argbDraw(int width, int height, const std::function<void(BitmapContext&)>& drawing)
{
    return drawn(width, height, BitmapLayout::argb, drawing);
}

} // namespace images

std::optional<Image> oriented(const Image& image, int exifOrientation)
{
    if (exifOrientation < 1 || exifOrientation > 8)
        return std::nullopt;
    if (exifOrientation == 1)
        return image;
    const Bitmap& from = image.bitmap();
    const int w = from.width;
    const int h = from.height;
    const bool quarterTurn = exifOrientation >= 5;
    // Orientations 5 to 8 exchange the sides: a 4 by 3 image needs a 3 by 4 bitmap.
    Bitmap to(quarterTurn ? h : w, quarterTurn ? w : h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int toX = x;
            int toY = y;
            // Maps each source pixel to its place in the result. With w 4 and h 3, orientation 6
            // sends (0, 0) to (2, 0), the top right corner, and (0, 2) to (0, 0). Each case is one
            // to one, so every target pixel is written exactly once.
            switch (exifOrientation) {
            case 2: toX = w - 1 - x; break;
            case 3: toX = w - 1 - x; toY = h - 1 - y; break;
            case 4: toY = h - 1 - y; break;
            case 5: toX = y; toY = x; break;
            case 6: toX = h - 1 - y; toY = x; break;
            case 7: toX = h - 1 - y; toY = w - 1 - x; break;
            case 8: toX = y; toY = w - 1 - x; break;
            }
            const auto pixel = rgbaPixel(from, x, y);
            std::memcpy(to.pixel(toX, toY), pixel.data(), pixel.size());
        }
    }
    return Image(std::move(to));
}

std::optional<Image> rotatedLeft(const Image& image)
{
    // Orientation 8 brings the top right pixel to the top left, a quarter turn anticlockwise.
    return oriented(image, 8);
}

std::optional<Image> rotatedRight(const Image& image)
{
    // Orientation 6 brings the bottom left pixel to the top left, a quarter turn clockwise.
    return oriented(image, 6);
}

std::optional<Image> unoriented(const Image& image, int exifOrientation)
{
    // Only the quarter turns 6 and 8 need each other to be undone. The mirrorings 2, 4, 5 and 7
    // and the half turn 3 are their own inverses, so applying them again restores the image.
    // Values outside 1 to 8 still give none.
    switch (exifOrientation) {
    case 6: return oriented(image, 8);
    case 8: return oriented(image, 6);
    default: return oriented(image, exifOrientation);
    }
}

std::optional<Image> oriented(const Image& image, platform::CaptureVideoOrientation captureOrientation)
{
    using platform::CaptureVideoOrientation;
    const double w = image.width();
    const double h = image.height();
    double width = w;
    double height = h;
    AffineTransform transform = AffineTransform::identity();
    switch (captureOrientation) {
    case CaptureVideoOrientation::portrait:
        width = h;
        height = w;
        // The rotation acts on the points first and the translation then brings the result back
        // into the bitmap. Here (x, y) goes to (y, w - x), which stays within h by w.
        transform = transform.translatedBy(0, w).rotatedBy(-std::numbers::pi / 2);
        break;
    case CaptureVideoOrientation::portraitUpsideDown:
        width = h;
        height = w;
        // Here (x, y) goes to (h - y, x), again within h by w.
        transform = transform.translatedBy(h, 0).rotatedBy(std::numbers::pi / 2);
        break;
    case CaptureVideoOrientation::landscapeRight:
        break;
    case CaptureVideoOrientation::landscapeLeft:
        // Negating both axes is a half turn, so the size stays the same and (x, y) goes to (w - x,
        // h - y).
        transform = transform.translatedBy(w, h).scaledBy(-1, -1);
        break;
    default:
        platform::reportDiagnostic(platform::DiagnosticStream::standardOutput, "NOT SUPPORTED AVCAPTUREVIDEOORIENTATION");
        break;
    }
    // No message here when the bitmap cannot be made.
    return redrawnInto(contextOfSize(width, height, BitmapLayout::rgba), image, transform);
}

std::optional<Image> resizing(const Image& image, platform::Size size)
{
    const auto context = makeContext(size.width, size.height);
    if (!context)
        return std::nullopt;
    context->drawImage(image, Rect(0, 0, size.width, size.height));
    return context->makeImage();
}

std::optional<Image> fitting(const Image& image, platform::Size size)
{
    const double ratio = static_cast<double>(image.width()) / image.height();
    // A box narrower in proportion than the image limits the width, otherwise the height limits. A
    // 400 by 200 image has ratio 2, so a 100 by 100 box gives 100 by 50.
    const platform::Size target = size.width / size.height < ratio ? platform::Size{size.width, size.width / ratio}
                                                                   : platform::Size{ratio * size.height, size.height};
    return resizing(image, target);
}

std::optional<Image> cropping(const Image& image, CropInsets insets)
{
    // The insets come off both sides: a dx of 10 leaves 80 of a width of 100.
    const Rect kept = rect(image).insetBy(insets.dx, insets.dy);
    if (kept.isNull()) {
        reportContextFailure();
        return std::nullopt;
    }
    // The translation puts the kept rectangle's corner at the origin, and whatever falls outside
    // the smaller bitmap is cut off.
    return redrawn(image, kept.width(), kept.height(), AffineTransform::translation(-kept.minX(), -kept.minY()));
}

std::optional<Image> cropping(const Image& image, CropFractions fractions)
{
    // Each fraction is taken per side, so 0.1 of a width of 200 removes 20 at either edge and
    // leaves 160.
    return cropping(image, CropInsets{image.width() * fractions.px, image.height() * fractions.py});
}

std::optional<Image> cropping(const Image& image, double fraction)
{
    return cropping(image, CropFractions{fraction, fraction});
}

std::optional<Image> applying(const Image& image, const AffineTransform& transform)
{
    // Only the size of the transformed bounds is used. A shift of 10 to the right keeps the size,
    // so it leaves 10 empty columns and cuts off the last 10.
    const Rect transformed = rect(image).applying(transform);
    return redrawn(image, transformed.width(), transformed.height(), transform);
}

std::optional<Image> rgbaDrawnCopy(const Image& image)
{
    return redrawn(image, image.width(), image.height(), AffineTransform::identity());
}

std::optional<Image> drawnCopy(const Image& image)
{
    return rgbaDrawnCopy(image);
}

std::optional<Image> argbDrawnCopy(const Image& image)
{
    return redrawn(image, image.width(), image.height(), AffineTransform::identity(), BitmapLayout::argb);
}

platform::DisplayImage nsImage(const Image& image)
{
    return platform::DisplayImage(image);
}

std::int64_t offset(const Image& image, int x, int y)
{
    constexpr std::int64_t bytesPerPixel = 4; // 32 bits a pixel over 8 bits a component
    // Rows are stepped by bytesPerRow because a row may be longer than its pixels. With 64 bytes a
    // row, pixel (3, 2) is at 2 * 64 + 3 * 4 = 140. Widening before multiplying avoids int
    // overflow in large bitmaps.
    return static_cast<std::int64_t>(y) * static_cast<std::int64_t>(image.bitmap().bytesPerRow)
           + static_cast<std::int64_t>(x) * bytesPerPixel;
}

} // namespace corvane
