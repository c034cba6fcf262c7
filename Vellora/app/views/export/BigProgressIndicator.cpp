/*
 * Paints a progress ring from one stored fraction. The setter and a change of window activation
 * only ask for a repaint; the paint step works out the whole geometry afresh from the widget's
 * current size. It outlines the ring, clips to it, then lays a faint track and the accent arc
 * inside that clip.
 */
#include "Vellora/app/views/export/BigProgressIndicator.h"

#include "Vellora/app/views/common/SystemColors.h"

#include "Corvane/graphics/ColorHelpers.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace vellora {

namespace {

QRectF innerSquare(const QRectF& rect)
{
    const double side = std::min(rect.width(), rect.height());
    return {rect.center().x() - side / 2, rect.center().y() - side / 2, side, side};
}

QRectF shrunkBy(const QRectF& rect, double delta)
{
    return rect.adjusted(delta, delta, -delta, -delta);
}

} // namespace

BigProgressIndicator::BigProgressIndicator(QWidget* parent) : QWidget(parent) {}

void BigProgressIndicator::setProgressValue(double value)
{
    privateProgressValue = value;
    update();
}

void BigProgressIndicator::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        update();
}

void BigProgressIndicator::paintEvent(QPaintEvent*)
{
    const QRectF square = innerSquare(QRectF(rect()));
    const QRectF outer = shrunkBy(square, outerInset);
    const QRectF inner = shrunkBy(square, innerInset);
    if (outer.width() <= 0)
        return;
    // A square too small for the hole leaves a full disc.
    const double ring = outer.width() - std::max(0.0, inner.width());
    // In a 240 square the outer width is 236 and the inner 160, so ring is 76 and radius 80. The
    // arc's stroke then covers 42 to 118 from the centre, and the clip set below keeps only 80 to
    // 118.
    const double radius = (outer.width() - ring) / 2;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor separator = SystemColors::separator(palette());

    QPainterPath edges;
    edges.addEllipse(outer);
    if (inner.width() > 0)
        edges.addEllipse(inner);
    // Stroked before the clip is set, so the outer half of each line stays visible.
    painter.strokePath(edges, QPen(separator, 2));

    edges.setFillRule(Qt::OddEvenFill);
    painter.setClipPath(edges);
    painter.setPen(Qt::NoPen);
    painter.setBrush(corvane::withAlphaBlending(separator, 0.6));
    painter.drawEllipse(outer);

    // From the top, anticlockwise on screen: Qt's positive angles turn the same way.
    const QRectF arcRect(outer.center().x() - radius, outer.center().y() - radius, 2 * radius, 2 * radius);
    QPen arcPen(SystemColors::controlAccent(palette(), isActiveWindow()), ring);
    arcPen.setCapStyle(Qt::FlatCap);
    painter.setPen(arcPen);
    painter.setBrush(Qt::NoBrush);
    // Qt counts sixteenths of a degree: 0.25 gives 1440, a quarter turn from the top to the left.
    painter.drawArc(arcRect, 90 * 16, qRound(360.0 * privateProgressValue * 16));
}

} // namespace vellora
