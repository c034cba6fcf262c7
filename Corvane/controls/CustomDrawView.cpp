/*
 * Hands painting to the owner's function with a painter open on the view, or paints nothing
 * without one.
 */
#include "Corvane/controls/CustomDrawView.h"

#include <QtGui/QPainter>

namespace corvane {

CustomDrawView::CustomDrawView(QWidget* parent)
    : QWidget(parent)
{
}

void CustomDrawView::paintEvent(QPaintEvent*)
{
    if (!drawBlock)
        return;
    QPainter painter(this);
    drawBlock(*this, painter);
}

} // namespace corvane
