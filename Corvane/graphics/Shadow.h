#pragma once

#include <QtCore/QPointF>
#include <QtGui/QColor>

class QPainter;
class QPainterPath;

namespace corvane {

// A shadow that the drawing helpers' fills, strokes and text cast while it is
// set in the current graphics context (GraphicsContext.h). The offset is in
// Qt's y-down coordinates: a positive y casts the shadow below the shape.
struct Shadow {
    QPointF offset;
    double blurRadius = 0;
    // Black at a third of full opacity unless given.
    QColor color = QColor(0, 0, 0, 85);

    Shadow() = default;
    Shadow(double x, double y, double blur, const QColor& shadowColor);

    // Makes a shadow and sets it in the current graphics context; nothing without one.
    static void set(double x, double y, double blur, const QColor& color);
    // The current graphics context casts no shadow from now on.
    static void clear();

    // Paints what `shape` (filled, in the painter's coordinates) casts: the
    // shape in the shadow's colour, moved by the offset and blurred.
    void draw(QPainter& painter, const QPainterPath& shape) const;

    bool operator==(const Shadow&) const = default;
};

} // namespace corvane
