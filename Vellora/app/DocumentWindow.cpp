#include "Vellora/app/DocumentWindow.h"

#include "Vellora/app/DocumentWindowController.h"

#include <QtGui/QKeyEvent>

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
    resizeSettle.start();
}

} // namespace vellora
