/*
 * Records drawing commands as tagged elements and replays them, in the order they were added, into
 * a new QPainterPath. The appending methods fix where each point sits in an element, and
 * buildPainterPath() reads the points back by those positions.
 */
#include "Corvane/graphics/BezierPath.h"

#include "Platform/foundation/Diagnostics.h"

namespace corvane {

void BezierPath::moveTo(const QPointF& point)
{
    pathElements.push_back({ElementType::moveTo, {point}});
}

void BezierPath::lineTo(const QPointF& point)
{
    pathElements.push_back({ElementType::lineTo, {point}});
}

void BezierPath::curveTo(const QPointF& end, const QPointF& control1, const QPointF& control2)
{
    // The end point arrives first but is stored last, so that the replay can pass points 0, 1 and
    // 2 straight to cubicTo().
    pathElements.push_back({ElementType::curveTo, {control1, control2, end}});
}

void BezierPath::quadraticCurveTo(const QPointF& end, const QPointF& control)
{
    pathElements.push_back({ElementType::quadraticCurveTo, {control, end}});
}

void BezierPath::closePath()
{
    pathElements.push_back({ElementType::closePath, {}});
}

QPainterPath BezierPath::buildPainterPath() const
{
    QPainterPath path;
    for (const Element& element : pathElements) {
        switch (element.type) {
        case ElementType::moveTo:
            path.moveTo(element.points[0]);
            break;
        case ElementType::lineTo:
            path.lineTo(element.points[0]);
            break;
        case ElementType::curveTo:
            path.cubicTo(element.points[0], element.points[1], element.points[2]);
            break;
        case ElementType::closePath:
            path.closeSubpath();
            break;
        case ElementType::quadraticCurveTo:
            // The current point does not move here, so a line that follows starts where the
            // element before the curve ended.
            platform::reportDiagnostic(platform::DiagnosticStream::standardOutput, "Quadratic curve not supported");
            break;
        }
    }
    return path;
}

} // namespace corvane
