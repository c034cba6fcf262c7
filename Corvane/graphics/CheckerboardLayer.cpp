/*
 * Paints one pattern cell as four half-size squares. The setters store the new value before
 * calling updatePattern(), so that anything reading the layer from there on finds the new state.
 */
#include "Corvane/graphics/CheckerboardLayer.h"

#include "Corvane/graphics/ColorHelpers.h"

namespace corvane {

CheckerboardLayer::CheckerboardLayer(QObject* parent)
    : PatternLayer(parent), first(grayColor(0.7, 1)), second(grayColor(1, 1))
{
}

void CheckerboardLayer::setCellSize(const QSizeF& size)
{
    cell = size;
    updatePattern();
}

void CheckerboardLayer::setColor1(const QColor& color)
{
    first = color;
    updatePattern();
}

void CheckerboardLayer::setColor2(const QColor& color)
{
    second = color;
    updatePattern();
}

void CheckerboardLayer::drawPattern(QPainter& painter) const
{
    // A 10 by 10 cell gives halves of 5: `first` fills the squares at (0, 5) and (5, 0), `second`
    // those at (0, 0) and (5, 5).
    const double hw = cell.width() / 2;
    const double hh = cell.height() / 2;
    // y grows downwards: the bottom half starts at hh.
    painter.fillRect(QRectF(0, hh, hw, hh), first);
    painter.fillRect(QRectF(hw, 0, hw, hh), first);
    painter.fillRect(QRectF(0, 0, hw, hh), second);
    painter.fillRect(QRectF(hw, hh, hw, hh), second);
}

} // namespace corvane
