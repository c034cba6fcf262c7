/*
 * Turns Qt's window events into calls on the controller. Shows, hides, resizes and moves run
 * through QMainWindow before the controller hears of them, while a key goes to the controller
 * first and to QMainWindow only if left unaccepted. A flag and a timer fold a burst of resizes
 * into one start and one end. Numbers handed out on activation let frontmost() choose among the
 * windows.
 */
#include "Vellora/app/DocumentWindow.h"

#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/common/ItemAction.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

namespace vellora {

DocumentWindow::DocumentWindow(DocumentWindowController& controller)
    : windowController(controller)
{
    setObjectName(QStringLiteral("documentWindow"));
    resizeSettle.setSingleShot(true);
    resizeSettle.setInterval(resizeSettleMilliseconds);
    connect(&resizeSettle, &QTimer::timeout, this, [this] {
        resizing = false;
        windowController.windowDidEndLiveResize();
    });
}

DocumentWindow* DocumentWindow::frontmost()
{
    DocumentWindow* front = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* document = qobject_cast<DocumentWindow*>(window);
        // The higher number was activated later: of visible windows holding 3 and 7, the second
        // wins. One still at 0 is returned if no other is visible.
        if (document && document->isVisible() && (!front || document->activationOrder > front->activationOrder))
            front = document;
    }
    return front;
}

void DocumentWindow::performClose(QObject*)
{
    windowController.performClose();
}

bool DocumentWindow::validateUserInterfaceItem(QObject* item) const
{
    // Only the close command stops here; the others go on to the controller.
    return itemAction(item) == "performClose";
}

void DocumentWindow::keyPressEvent(QKeyEvent* event)
{
    windowController.keyDown(*event);
    if (!event->isAccepted())
        QMainWindow::keyPressEvent(event);
}

void DocumentWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    windowController.windowDidAppear();
}

void DocumentWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    windowController.windowDidDisappear();
}

void DocumentWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!isVisible())
        return;
    if (!resizing) {
        resizing = true;
        windowController.windowWillStartLiveResize();
    }
    // Starting a running timer begins its wait anew: resizes at 0, 100 and 200 ms report one start
    // at 0 and one end at 450.
    resizeSettle.start();
}

void DocumentWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (isVisible())
        windowController.windowDidMove();
}

void DocumentWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    static quint64 activations = 0;
    // Losing activation sends this event too, so only the gain is counted.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activationOrder = ++activations;
}

} // namespace vellora
