/*
 * Stores layout data in images, draws them stretched, makes tinted, mask and solid images, and
 * reads the sizes and pixmaps of icons. The alignment rectangle and cap insets travel as text
 * inside the QImage, so they need no separate bookkeeping. roundedMask sets cap insets that
 * drawStretched later reads to keep the corners unstretched, and tintedImage carries a scaled
 * alignment rectangle over to its result.
 */
#include "Corvane/graphics/ImageHelpers.h"

#include <QtCore/QStringList>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace corvane {

namespace {

// Each key is shared by one getter and its setter. The two must stay different, or storing one
// value would overwrite the other.
const QString alignmentRectKey = QStringLiteral("corvane.alignmentRect");
const QString capInsetsKey = QStringLiteral("corvane.capInsets");

// Four numbers stored as text in the image's metadata.
std::optional<std::array<double, 4>> storedNumbers(const QImage& image, const QString& key)
{
    // A key that was never set gives an empty text, which splits into one part and so fails the
    // count check below.
    const QStringList parts = image.text(key).split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    std::array<double, 4> numbers{};
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        bool ok = false;
        numbers[index] = parts[static_cast<qsizetype>(index)].toDouble(&ok);
        // One bad number rejects all four, so callers fall back to their default and never use a
        // half-read value. "nan" and "inf" can parse as doubles, hence the separate finite check.
        if (!ok || !std::isfinite(numbers[index]))
            return std::nullopt;
    }
    return numbers;
}

void storeNumbers(QImage& image, const QString& key, const std::array<double, 4>& numbers)
{
    QStringList parts;
    // Seventeen significant digits are enough for a double to come back from the text unchanged.
    for (const double number : numbers)
        parts.append(QString::number(number, 'g', 17));
    image.setText(key, parts.join(QLatin1Char(' ')));
}

} // namespace

QRectF alignmentRect(const QImage& image)
{
    const auto numbers = storedNumbers(image, alignmentRectKey);
    return numbers ? QRectF((*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]) : imageRect(image);
}

void setAlignmentRect(QImage& image, const QRectF& rect)
{
    storeNumbers(image, alignmentRectKey, {rect.x(), rect.y(), rect.width(), rect.height()});
}

platform::EdgeInsets capInsets(const QImage& image)
{
    const auto numbers = storedNumbers(image, capInsetsKey);
    return numbers ? platform::EdgeInsets{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]} : platform::EdgeInsets{};
}

void setCapInsets(QImage& image, const platform::EdgeInsets& insets)
{
    // The order top, left, bottom, right must match the order in which capInsets fills EdgeInsets.
    storeNumbers(image, capInsetsKey, {insets.top, insets.left, insets.bottom, insets.right});
}

void drawStretched(QPainter& painter, const QImage& image, const QRectF& target)
{
    if (image.isNull() || target.isEmpty())
        return;
    const platform::EdgeInsets caps = capInsets(image);
    const double width = image.width();
    const double height = image.height();
    // The left cap is limited first and the right one gets what remains, so the source edges never
    // run backwards. In an image 20 wide, caps of 15 and 10 become 15 and 5. Top and bottom work
    // alike.
    const double left = std::clamp(caps.left, 0.0, width), right = std::clamp(caps.right, 0.0, width - left);
    const double top = std::clamp(caps.top, 0.0, height), bottom = std::clamp(caps.bottom, 0.0, height - top);
    // Caps wider or taller than the target shrink in proportion.
    const double across = left + right > target.width() ? target.width() / (left + right) : 1;
    // For example, caps of 10 and 10 in a target 10 high give 0.5: each cap is drawn 5 high and
    // the middle row has no height.
    const double down = top + bottom > target.height() ? target.height() / (top + bottom) : 1;
    // Four edges per axis bound three columns and three rows, in image pixels for the source and
    // painter coordinates for the target. Cell i runs from edge i to edge i + 1.
    const double sourceX[] = {0, left, width - right, width};
    const double sourceY[] = {0, top, height - bottom, height};
    const double targetX[] = {target.left(), target.left() + left * across, target.right() - right * across, target.right()};
    const double targetY[] = {target.top(), target.top() + top * down, target.bottom() - bottom * down, target.bottom()};
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A middle with no pixels of its own (caps that meet) stretches the one line where they meet.
    const auto span = [](const double* edges, int index, double extent) {
        if (edges[index + 1] > edges[index])
            return std::pair{edges[index], edges[index + 1]};
        // Takes a strip one pixel wide centred on the shared edge, kept inside the image. For a
        // mask 20 wide with caps of 10 the edges are 0, 10, 10, 20, so the middle column reads
        // from 9.5 to 10.5.
        const double middle = std::clamp(edges[index], 0.5, extent - 0.5);
        return std::pair{middle - 0.5, middle + 0.5};
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const auto [fromLeft, fromRight] = span(sourceX, column, width);
            const auto [fromTop, fromBottom] = span(sourceY, row, height);
            const QRectF from(QPointF(fromLeft, fromTop), QPointF(fromRight, fromBottom));
            const QRectF to(QPointF(targetX[column], targetY[row]), QPointF(targetX[column + 1], targetY[row + 1]));
            // A cap of zero also gets a one-pixel source from span, but its target cell has no
            // extent, so it is skipped here.
            if (!from.isEmpty() && !to.isEmpty())
                painter.drawImage(to, image, from);
        }
    }
    painter.restore();
}

QImage tintedImage(const QImage& image, const QColor& color, double scale)
{
    if (image.width() == 0 || image.height() == 0)
        return image;
    // Rounded to whole pixels: 15 at a scale of 0.5 becomes 8.
    const QSize size(static_cast<int>(std::lround(image.width() * scale)), static_cast<int>(std::lround(image.height() * scale)));
    QImage tinted(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and drawing over them would blend with whatever they
    // held.
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    // Must be set after the picture is drawn: source-atop uses the opacity already in the
    // destination, so on the blank image it would leave nothing visible.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRect(QPoint(0, 0), size), color);
    // Ends painting before the image's text is changed and the image is returned.
    painter.end();
    // An image with no stored rectangle reports its full bounds, so the result gets an explicit
    // rectangle either way.
    const QRectF aligned = alignmentRect(image);
    setAlignmentRect(tinted, QRectF(aligned.topLeft() * scale, aligned.size() * scale));
    return tinted;
}

QImage roundedMask(double radius)
{
    // Rounded up to hold both corners: a radius of 4.2 gives 9 pixels. The minimum of 1 keeps a
    // radius of 0 from making a null image.
    const int side = std::max(1, static_cast<int>(std::ceil(2 * radius)));
    QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    painter.fillPath(path, Qt::black);
    painter.end();
    setCapInsets(mask, {radius, radius, radius, radius});
    return mask;
}

QImage solidImage(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

QRectF imageRect(const QImage& image)
{
    return QRectF(0, 0, image.width(), image.height());
}

QSize maxRepSize(const QIcon& icon)
{
    QSize largest(0, 0);
    // Width and height grow independently: sizes 16 x 32 and 32 x 16 give 32 x 32, which the icon
    // itself may not hold.
    for (const QSize& size : icon.availableSizes())
        largest = largest.expandedTo(size);
    return largest;
}

QRectF maxRepRect(const QIcon& icon)
{
    return QRectF(QPointF(0, 0), maxRepSize(icon));
}

bool hasRepresentation(const QIcon& icon)
{
    return !icon.availableSizes().isEmpty();
}

std::optional<QImage> toBitmapRep(const QIcon& icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        return std::nullopt;
    // At a ratio of 1 the icon gives back the pixmap it holds at that size.
    return icon.pixmap(sizes.first(), 1.0).toImage();
}

} // namespace corvane
