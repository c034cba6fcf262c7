#pragma once

#include <QtCore/QEventLoop>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

namespace quillory {

// The base of every kit window: shows its window as an ordinary front window
// or as an application-modal one, and undoes exactly that however the window
// goes away (`dismissWindow()`, its close button, any other close), calling
// `onDismiss` once after each close. A modal presentation returns only when
// the window is dismissed. Main thread only.
class DesktopPopUpWindowController : public QObject {
    Q_OBJECT

public:
    // Takes the window (none is allowed: presenting then does nothing).
    explicit DesktopPopUpWindowController(std::unique_ptr<QWidget> window = nullptr);
    ~DesktopPopUpWindowController() override;

    QWidget* window() const { return ownedWindow.get(); }

    // The window's flags as they were before a modal presentation.
    Qt::WindowFlags oldStyleMask;
    bool isModal = false;
    bool isPopUp = false;
    std::function<void()> onDismiss;

    virtual void presentWindow(bool modal);
    virtual void dismissWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dismissalSteps();
    void centre();

    std::unique_ptr<QWidget> ownedWindow;
    QPointer<QEventLoop> modalRun;
};

} // namespace quillory
