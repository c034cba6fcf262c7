#pragma once

// Conveniences for drawing with QPainter: bitmaps with per-pixel access,
// state scoping, rounded paths and clips, gradients across a rectangle, text
// in a shape, edge insets and text alignment. Rectangles and points are in
// Qt's y-down coordinates: a corner called top-left is drawn at the top left.

#include "Corvane/graphics/RectCorners.h"
#include "Platform/foundation/EdgeInsets.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QGradient>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <functional>
#include <optional>
#include <vector>

namespace corvane {

// A transparent bitmap, 8 bits per component, 4 bytes per pixel, alpha
// premultiplied and last (RGBA) or first (ARGB, as Qt orders it in a 32-bit
// word); none when it cannot be allocated.
std::optional<QImage> rgbaBitmap(int width, int height);
std::optional<QImage> argbBitmap(int width, int height);
// An RGBA bitmap whose pixels have each been handed to `pixel`, many at once:
// a call may touch only the bytes of its own pixel (see pixelOffset).
using PixelBlock = std::function<void(uchar* pixels, qsizetype bytesPerLine, int x, int y)>;
std::optional<QImage> rgbaBitmap(int width, int height, const PixelBlock& pixel);
// The byte offset of pixel (x, y).
qsizetype pixelOffset(const QImage& image, int x, int y);

// Runs `block` between saving and restoring the painter's state.
void useTemporaryGState(QPainter& painter, const std::function<void()>& block);

// A rounded rectangle; without a radius, half the smaller side (a capsule).
QPainterPath roundedRectPath(const QRectF& rect, std::optional<double> radius = std::nullopt);
// A rectangle of `size` at the origin whose chosen corners only are rounded.
QPainterPath roundedRectPath(const QSizeF& size, RectCorners corners, double radius);
// Clips to the rounded rectangle (non-zero winding).
void clip(QPainter& painter, const QRectF& rect, double radius);
// Moves to a, then lines to b, c and back to a, leaving the subpath open.
void appendTriangle(QPainterPath& path, const QPointF& a, const QPointF& b, const QPointF& c);
// Fill or stroke the path; while the painter is the current graphics context
// (GraphicsContext.h) with a shadow, the shadow is cast first.
void fill(QPainter& painter, const QPainterPath& path, const QColor& color);
void stroke(QPainter& painter, const QPainterPath& path, const QColor& color);
// Makes `tile`, repeated, the painter's fill, at `alpha` of its own opacity.
void setFillColoredPattern(QPainter& painter, const QImage& tile, double alpha);

// Stops evenly spaced from 0 to 1; one colour stands at 0 and 1 alike, so no
// location is ever undefined.
QGradientStops gradientStops(const std::vector<QColor>& colors);
// Stops at the given locations (as many as colours).
QGradientStops gradientStops(const std::vector<QColor>& colors, const std::vector<double>& locations);
// The colours and locations of a gradient's stops, stop by stop.
struct ColorStops {
    std::vector<QColor> colors;
    std::vector<double> locations;
};
ColorStops colorStops(const QGradient& gradient);
void drawLinearGradient(QPainter& painter, const QGradientStops& stops, const QPointF& start, const QPointF& end);
void drawRadialGradient(QPainter& painter, const QGradientStops& stops, const QPointF& center, double radius);
// Across the rectangle only: from its bottom edge up, or from its left edge right.
void drawVerticalGradient(QPainter& painter, const QGradientStops& stops, const QRectF& rect);
void drawHorizontalGradient(QPainter& painter, const QGradientStops& stops, const QRectF& rect);

// The text laid out and wrapped inside the rectangle, or inside the shape:
// each line as wide as the shape is across that line, from its top down.
// Lines that find no room are not drawn. The current shadow is cast.
void drawString(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font, const QColor& color);
void drawString(QPainter& painter, const QString& text, const QPainterPath& shape, const QFont& font, const QColor& color);

// The alignment of a stored text-alignment value: 0 left, 1 right, 2 center,
// 3 justified, 4 natural (the writing direction's leading edge). Any other
// value writes "NOT SUPPORTED NSTextAlignment" on standard output and aligns left.
Qt::Alignment textAlignment(int storedAlignment);

platform::EdgeInsets allInsets(double inset);
platform::EdgeInsets topAndBottomInsets(double inset);
platform::EdgeInsets leftAndRightInsets(double inset);
double minInset(const platform::EdgeInsets& insets);
double maxInset(const platform::EdgeInsets& insets);

} // namespace corvane
