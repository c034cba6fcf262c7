#pragma once

#include "Platform/appkit/WindowController.h"

#include <QtWidgets/QWidget>

#include <functional>

class QKeyEvent;

namespace quillory {

// The base of every kit window: shows its window as an ordinary front window
// or in an application-modal run, and undoes exactly that however the window
// goes away (`dismissWindow()`, its close button, any other close), calling
// `onDismiss` once after each close. A modal presentation returns only when
// the window is dismissed. Owns its window. Main thread only.
//
// A window that is not a dialog still answers as one: Return pressed where no
// control takes it presses the focused push button, else the enabled default
// button; and assistive technology sees it as a window.
class DesktopPopUpWindowController : public platform::WindowController {
    Q_OBJECT

public:
    // None is allowed: presenting then does nothing.
    explicit DesktopPopUpWindowController(QWidget* window = nullptr);

    // The window's flags as they were before a modal presentation.
    Qt::WindowFlags oldStyleMask;
    bool isModal = false;
    bool isPopUp = false;
    std::function<void()> onDismiss;

    virtual void presentWindow(bool modal);
    virtual void dismissWindow();

protected:
    // A close while the window is up takes it down first; a close is never refused.
    bool windowShouldClose() override;
    void windowWillClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pressDefaultButton(const QKeyEvent& key);
    void dismissalSteps();
    void centre();
};

} // namespace quillory
