/*
 * Ties a window to its controller: setWindow() installs an event filter and registers the
 * controller with ResponderChain, through which the static functions find it again. Close events
 * of the window pass through eventFilter(), which asks windowShouldClose() unless close() has set
 * the flag to skip the question, and then calls windowWillClose(). The destructor deletes the
 * window.
 */
#include "Platform/appkit/WindowController.h"

#include "Platform/appkit/ResponderChain.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QDialog>

namespace platform {

WindowController::WindowController(QWidget* window, QObject* parent) : QObject(parent)
{
    setWindow(window);
}

WindowController::~WindowController()
{
    if (ownedWindow) {
        // With the filter gone, events sent during the window's destruction no longer reach this
        // half-destroyed controller.
        ownedWindow->removeEventFilter(this);
        delete ownedWindow.data();
    }
}

void WindowController::setWindow(QWidget* window)
{
    if (window == ownedWindow)
        return;
    if (ownedWindow) {
        ownedWindow->removeEventFilter(this);
        // The previous window is let go but not deleted; only the window held at destruction is.
        ResponderChain::setController(ownedWindow, nullptr);
    }
    ownedWindow = window;
    if (window) {
        window->installEventFilter(this);
        ResponderChain::setController(window, this);
    }
}

void WindowController::forceLoadIfNeeded()
{
    if (isWindowLoaded())
        return;
    windowWillLoad();
    loadWindow();
    windowDidLoad();
}

void WindowController::showWindow()
{
    if (!ownedWindow)
        return;
    ownedWindow->show();
    ownedWindow->raise();
    ownedWindow->activateWindow();
}

void WindowController::performClose()
{
    if (ownedWindow && ownedWindow->isVisible())
        ownedWindow->close();
}

void WindowController::close()
{
    if (!ownedWindow)
        return;
    // QWidget::close() delivers its close event before it returns, so the flag covers just this
    // one close. windowWillClose() is still called.
    closingWithoutAsking = true;
    ownedWindow->close();
    closingWithoutAsking = false;
}

void WindowController::closeWithoutAsking(QWidget* window)
{
    if (!window)
        return;
    // The controller found must hold this very window; otherwise its close() would act on a
    // different one.
    if (auto* controller = qobject_cast<WindowController*>(ResponderChain::controller(window)); controller && controller->window() == window)
        controller->close();
    else
        window->close();
}

bool WindowController::mayClose(QWidget* window)
{
    if (!window)
        return true;
    if (auto* controller = qobject_cast<WindowController*>(ResponderChain::controller(window)); controller && controller->window() == window)
        return controller->windowShouldClose();
    // A dialog answers a close event by rejecting itself, so it is not asked:
    // its close is a rejection, which it always allows.
    if (qobject_cast<QDialog*>(window))
        return true;
    // Sent straight to the window, the event asks its closeEvent() without hiding it.
    QCloseEvent asking;
    QCoreApplication::sendEvent(window, &asking);
    return asking.isAccepted();
}

bool WindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ownedWindow && event->type() == QEvent::Close) {
        if (!closingWithoutAsking && !windowShouldClose()) {
            // An ignored event makes QWidget::close() leave the window open, and returning true
            // keeps the event from the window itself.
            event->ignore();
            return true;
        }
        windowWillClose();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
