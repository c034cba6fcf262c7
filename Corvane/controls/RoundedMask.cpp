/*
 * Keeps a view's mask rounded by living as its child and event filter, so the mask is laid at once
 * by apply() and again on each resize.
 */
#include "Corvane/controls/RoundedMask.h"

#include <QtCore/QEvent>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

namespace corvane {

RoundedMask::RoundedMask(QWidget& view, double cornerRadius)
    : QObject(&view)
    , radius(cornerRadius)
{
    view.installEventFilter(this);
}

void RoundedMask::apply(QWidget& view, double cornerRadius)
{
    // Searching direct children only keeps a subview's own mask from being taken for this view's.
    auto* mask = view.findChild<RoundedMask*>(QString(), Qt::FindDirectChildrenOnly);
    if (mask)
        mask->radius = cornerRadius;
    else
        mask = new RoundedMask(view, cornerRadius);
    mask->clip(view);
}

bool RoundedMask::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == parent())
        clip(*static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

void RoundedMask::clip(QWidget& view) const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(view.rect()), radius, radius);
    // A mask region is made of whole pixels, so the curve is rounded to integer points.
    view.setMask(QRegion(path.toFillPolygon().toPolygon()));
}

} // namespace corvane
