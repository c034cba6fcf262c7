#include "Corvane/graphics/PatternLayer.h"

#include <QtGui/QBrush>

#include <cmath>

namespace corvane {

PatternLayer::PatternLayer(QObject* parent) : Layer(parent) {}

void PatternLayer::updatePattern()
{
    pattern.reset();
    setNeedsDisplay();
}

QSizeF PatternLayer::patternSize() const
{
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
        const int width = static_cast<int>(std::ceil(size.width()));
        const int height = static_cast<int>(std::ceil(size.height()));
        if (width > 0 && height > 0 && width <= 4096 && height <= 4096) {
            QImage cell(width, height, QImage::Format_ARGB32_Premultiplied);
            cell.fill(Qt::transparent);
            QPainter cellPainter(&cell);
            drawPattern(cellPainter);
            pattern = cell;
        }
    }
    if (pattern)
        painter.fillRect(bounds(), QBrush(*pattern));
    Layer::draw(painter);
}

} // namespace corvane
