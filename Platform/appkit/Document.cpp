/*
 * Ties a document's life to its windows. Adding a window controller makes the document an event
 * filter on that window; a close event queues a check, and when no window is visible any more the
 * check calls close. A direct call to close takes the same path, closing the windows before the
 * document leaves its controller.
 */
#include "Platform/appkit/Document.h"

#include "Platform/appkit/DocumentController.h"
#include "Platform/appkit/WindowController.h"

#include <QtCore/QEvent>

namespace platform {

Document::Document(QObject* parent) : QObject(parent) {}

Document::~Document() = default;

void Document::addWindowController(WindowController* windowController)
{
    if (!windowController)
        return;
    // The parent link carries the ownership; the list holds QPointers, which turn null when a
    // controller is deleted.
    windowController->setParent(this);
    controllers.emplace_back(windowController);
    if (auto* window = windowController->window())
        window->installEventFilter(this);
}

std::vector<WindowController*> Document::windowControllers() const
{
    std::vector<WindowController*> alive;
    for (const auto& windowController : controllers) {
        if (windowController)
            alive.push_back(windowController.data());
    }
    return alive;
}

void Document::showWindows()
{
    for (auto* windowController : windowControllers())
        windowController->showWindow();
}

void Document::close()
{
    if (closed)
        return;
    // Set first, because the windows closed below may send close events through eventFilter, and a
    // slot of documentWillClose may call close again.
    closed = true;
    Q_EMIT documentWillClose();
    for (auto* windowController : windowControllers())
        windowController->close();
    if (controller)
        controller->removeDocument(this);
}

bool Document::eventFilter(QObject* watched, QEvent* event)
{
    // The window controller may still refuse the close; whether the window
    // went away is known once the event has been handled.
    if (event->type() == QEvent::Close && !closed)
        QMetaObject::invokeMethod(this, &Document::closeWhenNoWindowIsOpen, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void Document::closeWhenNoWindowIsOpen()
{
    // Two windows closed in one turn queue two checks; the first may already have closed the
    // document.
    if (closed)
        return;
    // One visible window is enough to keep the document open, so closing one of two leaves it
    // alone.
    for (auto* windowController : windowControllers()) {
        if (windowController->window() && windowController->window()->isVisible())
            return;
    }
    close();
}

} // namespace platform
