#include "Corvane/graphics/ImageHelpers.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvane {

QImage tintedImage(const QImage& image, const QColor& color, double scale)
{
    if (image.width() == 0 || image.height() == 0)
        return image;
    const QSize size(static_cast<int>(std::lround(image.width() * scale)), static_cast<int>(std::lround(image.height() * scale)));
    QImage tinted(size, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRect(QPoint(0, 0), size), color);
    painter.end();
    return tinted;
}

QImage roundedMask(double radius)
{
    const int side = std::max(1, static_cast<int>(std::ceil(2 * radius)));
    QImage mask(side, side, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    painter.fillPath(path, Qt::black);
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
    for (const QSize& size : icon.availableSizes())
        largest = largest.expandedTo(size);
    return largest;
}

bool hasRepresentation(const QIcon& icon)
{
    return !icon.availableSizes().isEmpty();
}

} // namespace corvane
