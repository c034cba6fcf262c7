/*
 * Flips y by subtracting it from the container height, so a value comes back only if both
 * directions use the same height; sizes pass through unflipped.
 */
#include "Corvane/graphics/QtCoordinates.h"

namespace corvane {

QPointF toQt(platform::Point point, double containerHeight)
{
    return {point.x, containerHeight - point.y};
}

platform::Point fromQt(const QPointF& point, double containerHeight)
{
    return {point.x(), containerHeight - point.y()};
}

QSizeF toQt(platform::Size size)
{
    return {size.width, size.height};
}

platform::Size fromQt(const QSizeF& size)
{
    return {size.width(), size.height()};
}

QRectF toQt(const platform::Rect& rect, double containerHeight)
{
    // In a container 100 high, a rectangle from y 10 to 30 gets the Qt top 70.
    return {rect.minX(), containerHeight - rect.maxY(), rect.width(), rect.height()};
}

platform::Rect fromQt(const QRectF& rect, double containerHeight)
{
    // A negative height would otherwise swap top and bottom.
    const QRectF normalized = rect.normalized();
    return {normalized.left(), containerHeight - normalized.bottom(), normalized.width(), normalized.height()};
}

QTransform yUpTransform(double containerHeight)
{
    return QTransform(1, 0, 0, -1, 0, containerHeight);
}

} // namespace corvane
