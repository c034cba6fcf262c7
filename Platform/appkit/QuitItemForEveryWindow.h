#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QAction;

namespace platform {

// Gives the application's quit item to every top-level window that shows
// without a quit item of its own (one with QAction::QuitRole among its
// actions or its children), so that the quit key works from every window of
// the application. Pop-ups, menus and tool tips are left out. Watches the
// application from construction until destroyed.
class QuitItemForEveryWindow : public QObject {
    Q_OBJECT

public:
    explicit QuitItemForEveryWindow(QAction* quitItem, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QAction> quit;
};

} // namespace platform
