/*
 * Paints a blurred drop shadow by rasterising the shape into an off-screen premultiplied image in
 * device pixels, box-blurring that image and drawing it at the mapped offset. Setting and clearing
 * only hand a value to the graphics context; painting happens in `draw`, which returns early when
 * nothing would show and skips the image when there is no blur.
 */
#include "Corvane/graphics/Shadow.h"

#include "Corvane/graphics/GraphicsContext.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>
#include <vector>

namespace corvane {

namespace {

// One pass of a box blur of `radius` along rows (or columns) of a premultiplied image.
void boxBlur(QImage& image, int radius, bool alongRows)
{
    const int lines = alongRows ? image.height() : image.width();
    const int length = alongRows ? image.width() : image.height();
    const int window = 2 * radius + 1;
    // Results are written back into the image, so the window has to read from a copy of the
    // unblurred line.
    std::vector<QRgb> line(static_cast<std::size_t>(length));
    for (int index = 0; index < lines; ++index) {
        const auto at = [&](int position) -> QRgb& {
            const int x = alongRows ? position : index;
            const int y = alongRows ? index : position;
            return reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        };
        for (int position = 0; position < length; ++position)
            line[static_cast<std::size_t>(position)] = at(position);
        int sums[4] = {0, 0, 0, 0};
        const auto add = [&](int position, int sign) {
            if (position < 0 || position >= length)
                return;
            const QRgb pixel = line[static_cast<std::size_t>(position)];
            sums[0] += sign * qRed(pixel);
            sums[1] += sign * qGreen(pixel);
            sums[2] += sign * qBlue(pixel);
            sums[3] += sign * qAlpha(pixel);
        };
        // Holds all but the last pixel of the first window; the loop below adds that one before it
        // writes.
        for (int position = -radius; position < radius; ++position)
            add(position, 1);
        for (int position = 0; position < length; ++position) {
            add(position + radius, 1);
            // Pixels outside the line count as transparent but the divisor stays the full window,
            // so edges fade out: at radius 1, alphas 0, 255, 0 become 85, 85, 85.
            at(position) = qRgba(sums[0] / window, sums[1] / window, sums[2] / window, sums[3] / window);
            add(position - radius, -1);
        }
    }
}

} // namespace

Shadow::Shadow(double x, double y, double blur, const QColor& shadowColor)
    : offset(x, y)
    , blurRadius(blur)
    , color(shadowColor)
{
}

void Shadow::set(double x, double y, double blur, const QColor& color)
{
    GraphicsContext::setShadow(Shadow(x, y, blur, color));
}

void Shadow::clear()
{
    GraphicsContext::setShadow(std::nullopt);
}

void Shadow::draw(QPainter& painter, const QPainterPath& shape) const
{
    // A NaN, infinite or negative blur becomes 0 and takes the sharp path below.
    const double blur = std::isfinite(blurRadius) && blurRadius > 0 ? std::min(blurRadius, 256.0) : 0;
    if (shape.isEmpty() || !color.isValid() || color.alpha() == 0 || !std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    if (blur == 0) {
        painter.fillPath(shape.translated(offset), color);
        return;
    }
    // Three box passes each way come close to a Gaussian of the blur radius.
    const int radius = std::max(1, static_cast<int>(std::lround(blur / 2)));
    // Each pass spreads colour by `radius`, so three need that much room: blur 10 gives radius 5
    // and margin 16.
    const int margin = 3 * radius + 1;
    const QRectF area = shape.boundingRect().adjusted(-margin, -margin, margin, margin);
    const QTransform toDevice = painter.deviceTransform();
    const QRect deviceArea = toDevice.mapRect(area).toAlignedRect();
    // Bounds the image allocated below; a larger shadow is left out altogether.
    if (deviceArea.isEmpty() || deviceArea.width() > 16384 || deviceArea.height() > 16384)
        return;
    QImage cast(deviceArea.size(), QImage::Format_ARGB32_Premultiplied);
    cast.fill(Qt::transparent);
    {
        QPainter onCast(&cast);
        onCast.setRenderHint(QPainter::Antialiasing);
        onCast.translate(-deviceArea.topLeft());
        // Combining applies `toDevice` first and the shift to the image's corner after it.
        onCast.setTransform(toDevice, true);
        onCast.fillPath(shape, color);
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(cast, radius, true);
        boxBlur(cast, radius, false);
    }
    painter.save();
    painter.resetTransform();
    // Subtracting the mapped origin drops the translation from the offset: at scale 2 moved by
    // (100, 50), offset (3, 4) becomes (6, 8).
    painter.drawImage(deviceArea.topLeft() + toDevice.map(offset) - toDevice.map(QPointF()), cast);
    painter.restore();
}

} // namespace corvane
