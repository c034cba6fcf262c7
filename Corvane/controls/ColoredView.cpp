/*
 * Paints an optional colour through an antialiased rounded path; the setters store their value and
 * schedule the repaint with update(), which Qt merges with other pending ones.
 */
#include "Corvane/controls/ColoredView.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace corvane {

ColoredView::ColoredView(QWidget* parent)
    : QWidget(parent)
{
}

void ColoredView::setBackgroundColor(const std::optional<QColor>& backgroundColor)
{
    color = backgroundColor;
    update();
}

void ColoredView::setCornerRadius(double cornerRadius)
{
    radius = cornerRadius;
    update();
}

void ColoredView::paintEvent(QPaintEvent*)
{
    if (!color)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // A radius of 0, the default, gives a plain rectangle.
    path.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(path, *color);
}

} // namespace corvane
