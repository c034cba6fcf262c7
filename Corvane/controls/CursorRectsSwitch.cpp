/*
 * Shows the arrow over a window while its cursors are switched off. The switch is a child object
 * of the window, found again by its type, and it filters the window's enter, leave and hide
 * events. setEnabled and the event filter both go through setOverriding, which keeps the
 * application's override cursor in step.
 */
#include "Corvane/controls/CursorRectsSwitch.h"

#include <QtCore/QEvent>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

namespace corvane {

CursorRectsSwitch& CursorRectsSwitch::of(QWidget& window)
{
    if (auto* made = window.findChild<CursorRectsSwitch*>(QString(), Qt::FindDirectChildrenOnly))
        return *made;
    return *new CursorRectsSwitch(window);
}

const CursorRectsSwitch* CursorRectsSwitch::find(const QWidget& window)
{
    return window.findChild<CursorRectsSwitch*>(QString(), Qt::FindDirectChildrenOnly);
}

CursorRectsSwitch::CursorRectsSwitch(QWidget& window)
    : QObject(&window), watchedWindow(window)
{
    window.installEventFilter(this);
}

CursorRectsSwitch::~CursorRectsSwitch()
{
    // An override left in place would outlive the window and keep the arrow across the
    // application.
    setOverriding(false);
}

void CursorRectsSwitch::setEnabled(bool isEnabled)
{
    enabled = isEnabled;
    // A pointer already over the window sends no new enter event, so its position is asked here.
    setOverriding(!enabled && watchedWindow.underMouse());
}

void CursorRectsSwitch::setOverriding(bool overriding)
{
    // Qt stacks override cursors, so each set is paired with one restore and a repeated state does
    // nothing.
    if (overriding == overridingCursor)
        return;
    overridingCursor = overriding;
    if (overriding)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

bool CursorRectsSwitch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &watchedWindow) {
        if (event->type() == QEvent::Enter)
            setOverriding(!enabled);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide)
            setOverriding(false);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane
