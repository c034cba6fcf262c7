/*
 * Builds paths for rectangles and draws their outlines, fills and single sides in the painter's
 * current coordinates. Side lines share strokeLine, which puts the painter's state back; the
 * coloured stroke and fill leave their pen or brush set.
 */
#include "Corvane/graphics/RectDrawing.h"

#include "Corvane/graphics/RectGeometry.h"

#include <QtCore/QRectF>
#include <QtGui/QPen>

namespace corvane {

using platform::Point;
using platform::Rect;

namespace {

// In the painter's own coordinates, so no flip here.
QRectF painterRect(const Rect& rect)
{
    // minY goes in as Qt's top edge, so which side appears uppermost depends on the painter's
    // transform.
    return {rect.minX(), rect.minY(), rect.width(), rect.height()};
}

void strokeLine(QPainter& painter, Point from, Point to, double lineWidth)
{
    // Working on a copy of the current pen keeps its colour and style; only the width differs.
    QPen pen = painter.pen();
    pen.setWidthF(lineWidth);
    painter.save();
    painter.setPen(pen);
    painter.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
    painter.restore();
}

} // namespace

QPainterPath nsPath(const Rect& rect)
{
    QPainterPath path;
    path.addRect(painterRect(rect));
    return path;
}

QPainterPath nsRoundedPath(const Rect& rect, double radius)
{
    QPainterPath path;
    // The radius is in the painter's units, not a percentage of the sides.
    path.addRoundedRect(painterRect(rect), radius, radius);
    return path;
}

void stroke(QPainter& painter, const Rect& rect)
{
    // strokePath draws the outline alone, whereas drawPath would also fill with the current brush.
    painter.strokePath(nsPath(rect), painter.pen());
}

void stroke(QPainter& painter, const Rect& rect, const QColor& color)
{
    QPen pen = painter.pen();
    pen.setColor(color);
    // The pen stays on the painter, so later strokes use this colour too.
    painter.setPen(pen);
    stroke(painter, rect);
}

void fill(QPainter& painter, const Rect& rect, const QColor& color)
{
    // fillRect takes the colour directly; the brush matters only to drawing after this call.
    painter.setBrush(color);
    painter.fillRect(painterRect(rect), color);
}

void strokeTopLine(QPainter& painter, const Rect& rect, double lineWidth)
{
    strokeLine(painter, topLeft(rect), topRight(rect), lineWidth);
}

void strokeBottomLine(QPainter& painter, const Rect& rect, double lineWidth)
{
    strokeLine(painter, bottomLeft(rect), bottomRight(rect), lineWidth);
}

void strokeLeftLine(QPainter& painter, const Rect& rect, double lineWidth)
{
    strokeLine(painter, topLeft(rect), bottomLeft(rect), lineWidth);
}

void strokeRightLine(QPainter& painter, const Rect& rect, double lineWidth)
{
    strokeLine(painter, topRight(rect), bottomRight(rect), lineWidth);
}

} // namespace corvane
