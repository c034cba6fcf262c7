/*
 * Sends its action on press, not on release, and accepts a press even when no action is set, so it
 * goes no further.
 */
#include "Quillory/windows/DesktopClickRegionControl.h"

#include "Platform/appkit/ActionRouter.h"

#include <QtGui/QMouseEvent>

namespace quillory {

DesktopClickRegionControl::DesktopClickRegionControl(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void DesktopClickRegionControl::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (isEnabled() && !action.isEmpty())
        platform::ActionRouter::sendAction(action, target, this);
}

} // namespace quillory
