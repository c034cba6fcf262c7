#include "Quillory/windows/DesktopPopUpWindowController.h"

#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/ModalRun.h"

#include <QtGui/QScreen>
#include <QtWidgets/QLayout>

namespace quillory {

DesktopPopUpWindowController::DesktopPopUpWindowController(QWidget* window_) : platform::WindowController(window_) {}

void DesktopPopUpWindowController::presentWindow(bool modal)
{
    if (!window() || isPopUp)
        return;
    if (!modal) {
        isModal = false;
        isPopUp = true;
        centre();
        showWindow();
        return;
    }
    oldStyleMask = window()->windowFlags();
    // The window is down here, so changing its flags shows nothing yet.
    window()->setWindowFlags(oldStyleMask & ~Qt::WindowMinimizeButtonHint);
    isModal = true;
    isPopUp = true;
    centre();
    platform::ModalRun::run(window());
    // A window that went away without being dismissed (hidden, say) is taken
    // down all the same.
    if (isPopUp)
        dismissalSteps();
}

void DesktopPopUpWindowController::dismissWindow()
{
    if (isPopUp)
        dismissalSteps();
}

bool DesktopPopUpWindowController::windowShouldClose()
{
    if (isPopUp)
        dismissalSteps();
    return true;
}

void DesktopPopUpWindowController::windowWillClose()
{
    if (isPopUp)
        dismissalSteps();
    if (onDismiss)
        onDismiss();
}

void DesktopPopUpWindowController::dismissalSteps()
{
    const bool wasModal = isModal;
    isModal = false;
    isPopUp = false;
    if (wasModal && platform::ModalRun::window() == window())
        platform::ModalRun::stop(platform::ModalResponse::stop);
    if (!window())
        return;
    close();
    // Given back once the window is down, where changing flags is harmless.
    if (wasModal)
        window()->setWindowFlags(oldStyleMask);
}

void DesktopPopUpWindowController::centre()
{
    // Laid out to its content, unless its owner gave it a size.
    if (QLayout* layout = window()->layout())
        layout->activate();
    if (!window()->testAttribute(Qt::WA_Resized))
        window()->adjustSize();
    if (const QScreen* screen = window()->screen()) {
        QRect frame = window()->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window()->move(frame.topLeft());
    }
}

} // namespace quillory
