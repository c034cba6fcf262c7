/*
 * Accepts each press and release before calling the matching handler, so the event stops here even
 * with no handler set, and a handler has the last word on acceptance.
 */
#include "Vellora/app/views/common/EventHandlerView.h"

#include <QtGui/QMouseEvent>

namespace vellora {

EventHandlerView::EventHandlerView(QWidget* parent) : QWidget(parent) {}

void EventHandlerView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (mouseDownEventHandler)
        mouseDownEventHandler(*this, *event);
}

void EventHandlerView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (mouseUpEventHandler)
        mouseUpEventHandler(*this, *event);
}

} // namespace vellora
