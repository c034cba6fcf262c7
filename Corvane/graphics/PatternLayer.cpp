/*
 * Fills a layer's bounds with a repeated cell that a subclass draws. The first draw asks for the
 * cell size, renders the cell into an image and caches both; later draws reuse them until
 * updatePattern drops the image. A subclass must therefore call updatePattern when its size or
 * drawing changes.
 */
#include "Corvane/graphics/PatternLayer.h"

#include <QtGui/QBrush>

#include <cmath>

namespace corvane {

namespace {

constexpr double maximumCellSide = 4096;

} // namespace

PatternLayer::PatternLayer(QObject* parent) : Layer(parent) {}

void PatternLayer::updatePattern()
{
    pattern.reset();
    setNeedsDisplay();
}

QSizeF PatternLayer::patternSize() const
{
    // qFatal ends the program, so no value needs to be returned.
    qFatal("Corvane/PatternLayer:56: Fatal error: patternSize() should be overriden by subclass");
}

void PatternLayer::drawPattern(QPainter&) const
{
    qFatal("Corvane/PatternLayer:60: Fatal error: drawPattern(in:) should be overriden by subclass");
}

void PatternLayer::draw(QPainter& painter)
{
    if (!pattern) {
        const QSizeF size = patternSize();
        // An empty or oversized cell leaves the cache unset: no tiles are painted, and the next
        // draw asks for the size again.
        if (size.width() > 0 && size.height() > 0 && size.width() <= maximumCellSide && size.height() <= maximumCellSide) {
            // A fractional cell is drawn on whole pixels a few times over, and
            // the brush scales it back, so tiles repeat at the exact cell size.
            const double oversampling = size.width() == std::floor(size.width()) && size.height() == std::floor(size.height()) ? 1 : 4;
            const int width = static_cast<int>(std::ceil(size.width() * oversampling));
            const int height = static_cast<int>(std::ceil(size.height() * oversampling));
            QImage cell(width, height, QImage::Format_ARGB32_Premultiplied);
            cell.fill(Qt::transparent);
            QPainter cellPainter(&cell);
            // Lets drawPattern work in cell units while filling the rounded-up image: a side of
            // 10.3 becomes ceil(41.2) = 42 pixels, at a scale of 42 / 10.3.
            cellPainter.scale(width / size.width(), height / size.height());
            drawPattern(cellPainter);
            pattern = cell;
            patternCellSize = size;
        }
    }
    if (pattern) {
        // Tiles start at the bounds' corner, whatever the painter's origin.
        QBrush tiles(*pattern);
        QTransform placement;
        placement.translate(bounds().left(), bounds().top());
        // Undoes the cell's scale, here 10.3 / 42. It follows the translation so that the offset
        // itself is not scaled.
        placement.scale(patternCellSize.width() / pattern->width(), patternCellSize.height() / pattern->height());
        tiles.setTransform(placement);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(bounds(), tiles);
        painter.restore();
    }
    // Runs last, so whatever the base class draws lands on top of the tiles.
    Layer::draw(painter);
}

} // namespace corvane
