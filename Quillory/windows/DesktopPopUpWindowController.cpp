#include "Quillory/windows/DesktopPopUpWindowController.h"

#include "Platform/appkit/GatedAccessible.h"
#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/ModalRun.h"
#include "Platform/appkit/ResponderChain.h"

#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QAccessibleWidget>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace quillory {
namespace {

// A plain widget is otherwise a filler to assistive technology; a dialog is
// already a dialog.
QAccessibleInterface* makePopUpWindowAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(QWidget::staticMetaObject.className()) || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    auto* controller = qobject_cast<DesktopPopUpWindowController*>(platform::ResponderChain::controller(widget));
    if (!widget->isWindow() || !controller || controller->window() != widget)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

DesktopPopUpWindowController::DesktopPopUpWindowController(QWidget* window_) : platform::WindowController(window_)
{
    // Before the first window is asked for its interface.
    [[maybe_unused]] static const bool installed = [] {
        platform::GatedAccessible::installFactory(&makePopUpWindowAccessible);
        return true;
    }();
}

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

bool DesktopPopUpWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // A key no control took comes up to the window.
    if (watched == window() && event->type() == QEvent::KeyPress && pressDefaultButton(*static_cast<QKeyEvent*>(event)))
        return true;
    return platform::WindowController::eventFilter(watched, event);
}

bool DesktopPopUpWindowController::pressDefaultButton(const QKeyEvent& key)
{
    const bool isReturn = (key.key() == Qt::Key_Return && key.modifiers() == Qt::NoModifier)
        || (key.key() == Qt::Key_Enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    // A dialog presses its default button itself.
    if (!isReturn || qobject_cast<QDialog*>(window()))
        return false;
    auto* pressed = qobject_cast<QPushButton*>(window()->focusWidget());
    if (!pressed || !pressed->isEnabled()) {
        const QList<QPushButton*> buttons = window()->findChildren<QPushButton*>();
        const auto found = std::find_if(buttons.begin(), buttons.end(),
            [](const QPushButton* button) { return button->isDefault() && button->isVisible() && button->isEnabled(); });
        pressed = found == buttons.end() ? nullptr : *found;
    }
    if (!pressed)
        return false;
    pressed->click();
    return true;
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
