#include "Quillory/windows/DesktopPopUpWindowController.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QLayout>

namespace quillory {

DesktopPopUpWindowController::DesktopPopUpWindowController(std::unique_ptr<QWidget> window_) : ownedWindow(std::move(window_))
{
    if (ownedWindow)
        ownedWindow->installEventFilter(this);
}

DesktopPopUpWindowController::~DesktopPopUpWindowController()
{
    if (ownedWindow)
        ownedWindow->removeEventFilter(this);
    if (modalRun)
        modalRun->quit();
}

void DesktopPopUpWindowController::presentWindow(bool modal)
{
    if (!ownedWindow || isPopUp)
        return;
    if (modal) {
        oldStyleMask = ownedWindow->windowFlags();
        // The window is hidden here, so changing its flags shows nothing yet.
        ownedWindow->setWindowFlags(oldStyleMask & ~Qt::WindowMinimizeButtonHint);
        ownedWindow->setWindowModality(Qt::ApplicationModal);
        isModal = true;
        isPopUp = true;
        centre();
        ownedWindow->show();
        ownedWindow->raise();
        ownedWindow->activateWindow();
        QEventLoop run;
        modalRun = &run;
        run.exec(QEventLoop::DialogExec);
    } else {
        isModal = false;
        isPopUp = true;
        centre();
        ownedWindow->show();
        ownedWindow->raise();
        ownedWindow->activateWindow();
    }
}

void DesktopPopUpWindowController::dismissWindow()
{
    if (isPopUp)
        dismissalSteps();
}

void DesktopPopUpWindowController::dismissalSteps()
{
    const bool wasModal = isModal;
    isModal = false;
    isPopUp = false;
    if (wasModal && modalRun)
        modalRun->quit();
    if (!ownedWindow)
        return;
    ownedWindow->close();
    if (wasModal) {
        // Given back once the window is down, where changing flags is harmless.
        ownedWindow->setWindowModality(Qt::NonModal);
        ownedWindow->setWindowFlags(oldStyleMask);
    }
}

bool DesktopPopUpWindowController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ownedWindow.get() && event->type() == QEvent::Close) {
        // A close that got this far happens: the dismissal steps first when the
        // window is still up, then the owner hears of it.
        if (isPopUp)
            dismissalSteps();
        event->accept();
        if (onDismiss)
            onDismiss();
    }
    return QObject::eventFilter(watched, event);
}

void DesktopPopUpWindowController::centre()
{
    // Laid out to its content, unless its owner gave it a size.
    if (QLayout* layout = ownedWindow->layout())
        layout->activate();
    if (!ownedWindow->testAttribute(Qt::WA_Resized))
        ownedWindow->adjustSize();
    if (const QScreen* screen = ownedWindow->screen()) {
        QRect frame = ownedWindow->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        ownedWindow->move(frame.topLeft());
    }
}

} // namespace quillory
