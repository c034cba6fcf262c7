/*
 * Draws into a QImage canvas through one long-lived QPainter and copies the result out as an
 * Image. The canvas holds premultiplied red, green, blue, alpha whatever layout was asked for, so
 * the layout matters only at the edges: asRgba presents incoming bitmaps to Qt, and makeImage
 * reorders the bytes going out. The painter's world transform is the shared state: the constructor
 * sets the flip to bottom-left user space, the transform calls build on it, and drawImage changes
 * it only between a save and a restore.
 */
#include "Platform/imaging/BitmapContext.h"

#include "Platform/imaging/ImagingRuntime.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// Both types list the coefficients in the same order, so they pass straight through without
// transposing.
QTransform toQTransform(const AffineTransform& t)
{
    return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty);
}

// The transform with every coefficient an exact integer when it moves whole
// pixels onto whole pixels without scaling; none otherwise.
std::optional<QTransform> pixelAligned(const QTransform& transform)
{
    // Wide enough for the noise of trigonometry: a quarter turn leaves about 6e-17 where 0
    // belongs, which rounds away. A shift of half a pixel is 0.5 from its nearest integer and
    // keeps the filtered path.
    constexpr double tolerance = 1e-9;
    const std::array<double, 6> values{transform.m11(), transform.m12(), transform.m21(),
                                       transform.m22(), transform.dx(),  transform.dy()};
    std::array<double, 6> rounded{};
    for (std::size_t index = 0; index < values.size(); ++index) {
        rounded[index] = std::round(values[index]);
        if (std::abs(values[index] - rounded[index]) > tolerance)
            return std::nullopt;
    }
    const auto [m11, m12, m21, m22, dx, dy] = rounded;
    // Whole numbers alone do not suffice: a scale of 2 passes the loop above but is neither of
    // these cases, so it is still filtered.
    const bool axisAligned = std::abs(m11) == 1 && std::abs(m22) == 1 && m12 == 0 && m21 == 0;
    const bool quarterTurned = std::abs(m12) == 1 && std::abs(m21) == 1 && m11 == 0 && m22 == 0;
    if (!axisAligned && !quarterTurned)
        return std::nullopt;
    return QTransform(m11, m12, m21, m22, dx, dy);
}

// Pixels in red, green, blue, alpha order, so one canvas format serves all layouts.
QImage asRgba(const Bitmap& bitmap)
{
    const auto bytesPerLine = static_cast<qsizetype>(bitmap.bytesPerRow);
    switch (bitmap.layout) {
    case BitmapLayout::rgba:
        return QImage(bitmap.bytes.data(), bitmap.width, bitmap.height, bytesPerLine,
                      QImage::Format_RGBA8888_Premultiplied);
    case BitmapLayout::bgra:
        // Qt reads this format as 32-bit words with alpha in the highest byte, which a
        // little-endian processor stores as blue, green, red, alpha.
        return QImage(bitmap.bytes.data(), bitmap.width, bitmap.height, bytesPerLine,
                      QImage::Format_ARGB32_Premultiplied);
    case BitmapLayout::argb: {
        // The alpha-first order is copied into the canvas's own: the indices are 1, 2, 3, 0, so
        // red comes from byte 1 and alpha from byte 0.
        const auto channels = rgbaByteIndices(bitmap.layout);
        QImage converted(bitmap.width, bitmap.height, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < bitmap.height; ++y) {
            const std::uint8_t* from = bitmap.row(y);
            uchar* to = converted.scanLine(y);
            for (int x = 0; x < bitmap.width; ++x, from += 4, to += 4) {
                for (std::size_t channel = 0; channel < 4; ++channel)
                    to[channel] = from[channels[channel]];
            }
        }
        return converted;
    }
    }
    return {};
}

} // namespace

std::unique_ptr<BitmapContext> BitmapContext::create(int width, int height, BitmapLayout layout)
{
    if (!ImagingRuntime::withinPixelLimit(width, height))
        return nullptr;
    std::unique_ptr<BitmapContext> context(new BitmapContext(width, height, layout));
    // The constructor cannot report failure, so a canvas that was not allocated or a painter that
    // did not start is caught here.
    if (context->canvas.isNull() || !context->qpainter.isActive())
        return nullptr;
    return context;
}

// With a height of 100, user y 0 maps to canvas y 100 and user y 100 to canvas y 0. The canvas is
// declared before the painter, so the painter is destroyed first, while the image it paints on
// still exists.
BitmapContext::BitmapContext(int width, int height, BitmapLayout layout)
    : bitmapLayout(layout), canvas(width, height, QImage::Format_RGBA8888_Premultiplied)
{
    if (canvas.isNull())
        return;
    // A new QImage's memory is uninitialised, so it is cleared before anything is drawn.
    canvas.fill(Qt::transparent);
    qpainter.begin(&canvas);
    qpainter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Rows are stored top-down; user space grows upwards from the bottom.
    qpainter.setWorldTransform(QTransform(1, 0, 0, -1, 0, height));
}

void BitmapContext::translateBy(double x, double y)
{
    concatenate(AffineTransform::translation(x, y));
}

void BitmapContext::rotateBy(double radians)
{
    concatenate(AffineTransform::rotation(radians));
}

void BitmapContext::scaleBy(double sx, double sy)
{
    concatenate(AffineTransform::scale(sx, sy));
}

void BitmapContext::concatenate(const AffineTransform& transform)
{
    // The true argument puts the new step before the existing transform instead of replacing it.
    // After translateBy(10, 0) and scaleBy(2, 2), the point (1, 1) becomes (2, 2), then (12, 2).
    qpainter.setWorldTransform(toQTransform(transform), true);
}

void BitmapContext::drawImage(const Image& image, const Rect& rect)
{
    const QImage source = asRgba(image.bitmap());
    // Everything changed below, the placement as well as the hints, is undone by the restore at
    // the end.
    qpainter.save();
    // The image's top row goes to the top of the rectangle.
    concatenate(AffineTransform::translation(rect.origin.x, rect.origin.y + rect.size.height)
                    .scaledBy(rect.size.width / image.width(), -rect.size.height / image.height()));
    // Filtering is not exact even where every source pixel lands on one
    // destination pixel (copies, mirrors, quarter turns): copy those pixels
    // unfiltered, through the transform with its rounding noise removed.
    if (const auto pixelExact = pixelAligned(qpainter.worldTransform())) {
        // The whole transform was tested, including the caller's steps and the base flip. That
        // flip and the placement's own cancel out, so an unscaled copy at whole coordinates ends
        // up with m22 = 1.
        qpainter.setWorldTransform(*pixelExact);
        qpainter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    }
    // One unit is now one source pixel, so the image is drawn at the origin at its own size.
    qpainter.drawImage(QPointF(0, 0), source);
    qpainter.restore();
}

// The pixels are copied, so later drawing does not alter an image already handed out.
Image BitmapContext::makeImage() const
{
    Bitmap bitmap(canvas.width(), canvas.height(), bitmapLayout);
    const auto channels = rgbaByteIndices(bitmapLayout);
    for (int y = 0; y < bitmap.height; ++y) {
        const uchar* from = canvas.constScanLine(y);
        std::uint8_t* to = bitmap.row(y);
        if (bitmapLayout == BitmapLayout::rgba) {
            std::memcpy(to, from, bitmap.bytesPerRow);
            continue;
        }
        for (int x = 0; x < bitmap.width; ++x, from += 4, to += 4) {
            // The reverse of the mapping in asRgba: for blue-first output, red from byte 0 goes to
            // byte 2.
            for (std::size_t channel = 0; channel < 4; ++channel)
                to[channels[channel]] = from[channel];
        }
    }
    return Image(std::move(bitmap));
}

} // namespace platform
