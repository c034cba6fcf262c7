/*
 * Helpers around QPainter and QImage that make bitmaps, build paths, paint gradients and lay out
 * text. Fills, strokes and text ask GraphicsContext for the painter's shadow and draw it first, so
 * that the shape itself lands on top. The gradient helpers turn colours into stops and paint them
 * over the painter's window or a given rectangle. Text in a rectangle is handled as text in a
 * shape, so both share one line-fitting loop.
 */
#include "Corvane/graphics/DrawingHelpers.h"

#include "Corvane/graphics/GraphicsContext.h"
#include "Platform/foundation/ConcurrentPerform.h"
#include "Platform/foundation/Diagnostics.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QGlyphRun>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainterPathStroker>
#include <QtGui/QRadialGradient>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>
#include <QtGui/QTextOption>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace corvane {

namespace {

std::optional<QImage> bitmap(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    QImage image(width, height, format);
    if (image.isNull())
        return std::nullopt;
    // A new QImage holds uninitialised pixels, so it is cleared before anyone reads or blends with
    // it.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

std::optional<QImage> rgbaBitmap(int width, int height)
{
    return bitmap(width, height, QImage::Format_RGBA8888_Premultiplied);
}

std::optional<QImage> argbBitmap(int width, int height)
{
    return bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
}

std::optional<QImage> rgbaBitmap(int width, int height, const PixelBlock& pixel)
{
    auto image = rgbaBitmap(width, height);
    if (!image)
        return std::nullopt;
    // bits() may detach the image, so the pointer is taken once, before the parallel work begins.
    uchar* pixels = image->bits();
    const qsizetype bytesPerLine = image->bytesPerLine();
    // Columns run in parallel, and the rows within each column too. The blocks capture locals by
    // reference, so this relies on concurrentPerform() returning after its last call has finished.
    platform::concurrentPerform(static_cast<std::size_t>(width), [&](std::size_t x) {
        platform::concurrentPerform(static_cast<std::size_t>(height), [&](std::size_t y) {
            pixel(pixels, bytesPerLine, static_cast<int>(x), static_cast<int>(y));
        });
    });
    return image;
}

qsizetype pixelOffset(const QImage& image, int x, int y)
{
    // Widened before multiplying, so large images do not overflow int. With 40 bytes per line and
    // 4 per pixel, pixel (2, 3) is at 3 * 40 + 2 * 4 = 128.
    return static_cast<qsizetype>(y) * image.bytesPerLine() + static_cast<qsizetype>(x) * (image.depth() / 8);
}

void useTemporaryGState(QPainter& painter, const std::function<void()>& block)
{
    // The block must balance its own saves and restores, or restore() would bring back the wrong
    // state.
    painter.save();
    block();
    painter.restore();
}

QPainterPath roundedRectPath(const QRectF& rect, std::optional<double> radius)
{
    // A 100 by 40 rectangle without a radius gets 20, which makes its short ends half circles.
    const double r = radius.value_or(std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

QPainterPath roundedRectPath(const QSizeF& size, RectCorners corners, double radius)
{
    const double w = size.width();
    const double h = size.height();
    const double r = radius;
    QPainterPath path;
    // The outline starts at the bottom right corner, runs up the right side, along the top and
    // down the left side, and is left open; filling joins its end to the start along the bottom
    // edge.
    path.moveTo(w, h);
    // Bottom right, top right, top left, bottom left, each rounded when chosen.
    if (corners.contains(RectCorners::bottomRight)) {
        path.lineTo(w - r, h);
        // Both control points sit on the corner, so the curve hugs it more closely than a quarter
        // circle. With w and h 100 and r 8 it runs from (92, 100) to (100, 92) through (99, 99).
        path.cubicTo(w, h, w, h, w, h - r);
    } else {
        path.lineTo(w, h);
    }
    if (corners.contains(RectCorners::topRight)) {
        path.lineTo(w, r);
        path.cubicTo(w, 0, w, 0, w - r, 0);
    } else {
        path.lineTo(w, 0);
    }
    if (corners.contains(RectCorners::topLeft)) {
        path.lineTo(r, 0);
        path.cubicTo(0, 0, 0, 0, 0, r);
    } else {
        path.lineTo(0, 0);
    }
    if (corners.contains(RectCorners::bottomLeft)) {
        path.lineTo(0, h - r);
        path.cubicTo(0, h, 0, h, r, h);
    } else {
        path.lineTo(0, h);
    }
    return path;
}

void clip(QPainter& painter, const QRectF& rect, double radius)
{
    auto path = roundedRectPath(rect, radius);
    path.setFillRule(Qt::WindingFill);
    // This replaces a clip already set instead of narrowing it; call it within
    // useTemporaryGState() to get the earlier one back.
    painter.setClipPath(path);
}

void appendTriangle(QPainterPath& path, const QPointF& a, const QPointF& b, const QPointF& c)
{
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.lineTo(a);
}

void fill(QPainter& painter, const QPainterPath& path, const QColor& color)
{
    if (const auto shadow = GraphicsContext::shadowOf(painter))
        shadow->draw(painter, path);
    painter.fillPath(path, color);
}

void stroke(QPainter& painter, const QPainterPath& path, const QColor& color)
{
    const QPen pen(color);
    if (const auto shadow = GraphicsContext::shadowOf(painter)) {
        // The shadow is cast from an area, so the line is first turned into its outline, with the
        // same pen that then draws it.
        QPainterPathStroker outline(pen);
        shadow->draw(painter, outline.createStroke(path));
    }
    painter.strokePath(path, pen);
}

void setFillColoredPattern(QPainter& painter, const QImage& tile, double alpha)
{
    // Working on a converted copy leaves the caller's tile as it was and guarantees an alpha
    // channel to fade.
    QImage faded = tile.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // An alpha that is infinite or not a number counts as fully opaque.
    const double opacity = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    if (opacity < 1) {
        QPainter fader(&faded);
        // DestinationIn keeps the tile's pixels multiplied by the alpha of the fill: 0.5 becomes
        // 128 of 255. The fader ends with this block, before the image is made into a brush.
        fader.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        fader.fillRect(faded.rect(), QColor(0, 0, 0, static_cast<int>(std::lround(opacity * 255))));
    }
    painter.setBrush(QBrush(faded));
}

ColorStops colorStops(const QGradient& gradient)
{
    ColorStops stops;
    for (const QGradientStop& stop : gradient.stops()) {
        stops.locations.push_back(stop.first);
        stops.colors.push_back(stop.second);
    }
    return stops;
}

QGradientStops gradientStops(const std::vector<QColor>& colors)
{
    std::vector<double> locations;
    // Three colours land at 0, 0.5 and 1. A single colour is set to 0 directly, as the division
    // would be by zero, and gets its second stop below.
    for (std::size_t index = 0; index < colors.size(); ++index)
        locations.push_back(colors.size() == 1 ? 0.0 : static_cast<double>(index) / static_cast<double>(colors.size() - 1));
    auto stops = gradientStops(colors, locations);
    if (colors.size() == 1)
        stops.append({1.0, colors.front()});
    return stops;
}

QGradientStops gradientStops(const std::vector<QColor>& colors, const std::vector<double>& locations)
{
    QGradientStops stops;
    // If the lists differ in length, the surplus of the longer one is ignored.
    for (std::size_t index = 0; index < std::min(colors.size(), locations.size()); ++index)
        stops.append({locations[index], colors[index]});
    return stops;
}

void drawLinearGradient(QPainter& painter, const QGradientStops& stops, const QPointF& start, const QPointF& end)
{
    QLinearGradient gradient(start, end);
    gradient.setStops(stops);
    // Fills the painter's whole logical window; beyond the start and end points the outermost
    // colours continue.
    painter.fillRect(painter.window(), gradient);
}

void drawRadialGradient(QPainter& painter, const QGradientStops& stops, const QPointF& center, double radius)
{
    QRadialGradient gradient(center, radius);
    gradient.setStops(stops);
    painter.fillRect(painter.window(), gradient);
}

void drawVerticalGradient(QPainter& painter, const QGradientStops& stops, const QRectF& rect)
{
    // y grows downwards, so starting at bottom() puts the first stop at the lower edge.
    QLinearGradient gradient(QPointF(rect.center().x(), rect.bottom()), QPointF(rect.center().x(), rect.top()));
    gradient.setStops(stops);
    painter.fillRect(rect, gradient);
}

void drawHorizontalGradient(QPainter& painter, const QGradientStops& stops, const QRectF& rect)
{
    QLinearGradient gradient(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()));
    gradient.setStops(stops);
    painter.fillRect(rect, gradient);
}

void drawString(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font, const QColor& color)
{
    QPainterPath shape;
    shape.addRect(rect);
    drawString(painter, text, shape, font, color);
}

void drawString(QPainter& painter, const QString& text, const QPainterPath& shape, const QFont& font, const QColor& color)
{
    const QRectF bounds = shape.boundingRect();
    // Passing the device makes the layout measure the font at the resolution it is drawn at.
    QTextLayout layout(text, font, painter.device());
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    // Breaks between words where possible, and inside a word too long for its line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // Each line takes the part of the shape across its height.
    const double lineHeight = QFontMetricsF(font, painter.device()).height();
    double y = bounds.top();
    layout.beginLayout();
    // The half unit of slack admits a last line that overshoots the bottom slightly, for instance
    // through rounding.
    while (y + lineHeight <= bounds.bottom() + 0.5) {
        // The room the shape has across the whole height of the line: what it
        // has at its top, middle and bottom alike.
        double left = bounds.left();
        double right = bounds.right();
        for (const double at : {y + 0.25, y + lineHeight / 2, y + lineHeight - 0.25}) {
            QPainterPath thin;
            // A strip 0.25 high around the sampled height; the outer two samples stay just inside
            // the line's top and bottom.
            thin.addRect(QRectF(bounds.left(), at - 0.125, bounds.width(), 0.25));
            const QRectF span = shape.intersected(thin).boundingRect();
            // The spans are narrowed to what they share: 10 to 90, 5 to 95 and 20 to 80 leave 20
            // to 80. An empty span moves both limits to the opposite edges, so no width remains.
            left = std::max(left, span.isEmpty() ? bounds.right() : span.left());
            right = std::min(right, span.isEmpty() ? bounds.left() : span.right());
        }
        const QRectF across(QPointF(left, y), QPointF(std::max(left, right), y + lineHeight));
        if (across.width() < 1) {
            // Too narrow for text: move down without creating a line, so the text carries on at
            // the next height with room.
            y += lineHeight;
            continue;
        }
        // An invalid line means that the whole text has been placed.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(across.width());
        line.setPosition(QPointF(across.left(), y));
        // Advances by the height the line really took, which can differ from the font's own when a
        // fallback font is used.
        y += line.height();
    }
    layout.endLayout();
    // The glyph outlines give the shadow its shape. Their positions are relative to the layout's
    // origin, and the layout is drawn at (0, 0), so the shadow and the text line up.
    QPainterPath glyphs;
    for (int index = 0; index < layout.lineCount(); ++index) {
        for (const QGlyphRun& run : layout.lineAt(index).glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype glyph = 0; glyph < indexes.size(); ++glyph)
                glyphs.addPath(raw.pathForGlyph(indexes[glyph]).translated(positions[glyph]));
        }
    }
    if (const auto shadow = GraphicsContext::shadowOf(painter))
        shadow->draw(painter, glyphs);
    // Scoped so that the caller's pen survives.
    useTemporaryGState(painter, [&] {
        painter.setPen(color);
        layout.draw(&painter, QPointF());
    });
}

Qt::Alignment textAlignment(int storedAlignment)
{
    switch (storedAlignment) {
    case 0: return Qt::AlignLeft;
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignJustify;
    case 4: return Qt::AlignLeading;
    default:
        platform::reportDiagnostic(platform::DiagnosticStream::standardOutput, "NOT SUPPORTED NSTextAlignment");
        return Qt::AlignLeft;
    }
}

platform::EdgeInsets allInsets(double inset)
{
    // The values go in by position: top, left, bottom, right.
    return {inset, inset, inset, inset};
}

platform::EdgeInsets topAndBottomInsets(double inset)
{
    return {inset, 0, inset, 0};
}

platform::EdgeInsets leftAndRightInsets(double inset)
{
    return {0, inset, 0, inset};
}

double minInset(const platform::EdgeInsets& insets)
{
    return std::min({insets.top, insets.left, insets.bottom, insets.right});
}

double maxInset(const platform::EdgeInsets& insets)
{
    return std::max({insets.top, insets.left, insets.bottom, insets.right});
}

} // namespace corvane
