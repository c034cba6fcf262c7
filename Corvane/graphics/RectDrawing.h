#pragma once

#include "Platform/foundation/Rect.h"

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace corvane {

// Drawing shortcuts for rectangles. The painter works in the rectangle's own
// coordinates: give it `yUpTransform` so that top means maxY on screen.

QPainterPath nsPath(const platform::Rect& rect);
QPainterPath nsRoundedPath(const platform::Rect& rect, double radius);
// Strokes the outline with the painter's pen.
void stroke(QPainter& painter, const platform::Rect& rect);
// Makes the colour the pen's colour (it stays so), then strokes the outline.
void stroke(QPainter& painter, const platform::Rect& rect, const QColor& color);
// Makes the colour the brush (it stays so), then fills the rectangle with the
// painter's composition mode.
void fill(QPainter& painter, const platform::Rect& rect, const QColor& color);
// One side, in the pen's colour at the given line width.
void strokeTopLine(QPainter& painter, const platform::Rect& rect, double lineWidth);
void strokeBottomLine(QPainter& painter, const platform::Rect& rect, double lineWidth);
void strokeLeftLine(QPainter& painter, const platform::Rect& rect, double lineWidth);
void strokeRightLine(QPainter& painter, const platform::Rect& rect, double lineWidth);

} // namespace corvane
