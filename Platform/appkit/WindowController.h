#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace platform {

// Owns a window and speaks for it: it follows the window in the responder
// chain and decides whether a close may happen. `windowShouldClose` is asked
// for every close (the window's close button, QWidget::close, performClose)
// except the controller's own `close()`; `windowWillClose` runs for every
// close that happens. Deleting the controller deletes its window.
class WindowController : public QObject {
    Q_OBJECT

public:
    explicit WindowController(QWidget* window = nullptr, QObject* parent = nullptr);
    ~WindowController() override;

    QWidget* window() const { return ownedWindow; }
    void setWindow(QWidget* window);
    bool isWindowLoaded() const { return !ownedWindow.isNull(); }
    // Without a window: windowWillLoad(), loadWindow(), windowDidLoad().
    void forceLoadIfNeeded();

    // Shows the window, brings it to the front and makes it the key window.
    void showWindow();
    // Asks windowShouldClose first, as the close button does.
    void performClose();
    void close();
    // Closes `window` through its controller without asking, or closes it
    // plainly when it has no WindowController.
    static void closeWithoutAsking(QWidget* window);
    // Asks whether `window` may close, closing nothing: its controller's
    // windowShouldClose; for a dialog without one, yes (its close rejects it);
    // for another window without one, whether it accepts a close event.
    static bool mayClose(QWidget* window);

protected:
    virtual void windowWillLoad() {}
    // Makes the window and hands it to setWindow(); nothing unless overridden.
    virtual void loadWindow() {}
    virtual void windowDidLoad() {}
    virtual bool windowShouldClose() { return true; }
    virtual void windowWillClose() {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> ownedWindow;
    bool closingWithoutAsking = false;
};

} // namespace platform
