#pragma once

#include <QtCore/QPointF>
#include <QtGui/QPainterPath>

#include <array>
#include <vector>

namespace corvane {

// A path as a list of elements, as stored outlines keep them, quadratic
// curves included. buildPainterPath() turns it into a QPainterPath: moves,
// lines, cubic curves and closes carry over; a quadratic curve is not
// supported, writes "Quadratic curve not supported" on standard output and
// adds nothing.
class BezierPath {
public:
    enum class ElementType { moveTo, lineTo, curveTo, closePath, quadraticCurveTo };
    struct Element {
        ElementType type;
        // Up to three points: the end point last for curves (control points first).
        std::array<QPointF, 3> points;
    };

    void moveTo(const QPointF& point);
    void lineTo(const QPointF& point);
    void curveTo(const QPointF& end, const QPointF& control1, const QPointF& control2);
    void quadraticCurveTo(const QPointF& end, const QPointF& control);
    void closePath();

    const std::vector<Element>& elements() const { return pathElements; }
    QPainterPath buildPainterPath() const;

private:
    std::vector<Element> pathElements;
};

} // namespace corvane
