#pragma once

#include <QtCore/QTimer>
#include <QtWidgets/QMainWindow>

namespace vellora {

class DocumentWindowController;

// The window of a document. It hands its controller the keys that no widget
// inside took, its showing and hiding, and the start and end of a resize
// (a resize ends once the size has held still for a moment) and its moves. It takes the
// close command itself, before its controller in the responder chain.
class DocumentWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int resizeSettleMilliseconds = 250;

    explicit DocumentWindow(DocumentWindowController& controller);

    // The shown document window that was active last, or nullptr.
    static DocumentWindow* frontmost();

    // The close command: closes unless the controller refuses, as the close button does.
    Q_INVOKABLE void performClose(QObject* sender);
    Q_INVOKABLE bool validateUserInterfaceItem(QObject* item) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    DocumentWindowController& windowController;
    // When the window was last activated, counted over all document windows; 0 before.
    quint64 activationOrder = 0;
    QTimer resizeSettle;
    bool resizing = false;
};

} // namespace vellora
