#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtGui/QAction>

class QMenu;

namespace platform {

// A menu item (or shortcut) that sends a named action through ActionRouter:
// to its target when it has one, else along the responder chain. It is
// validated through the same route before its menu shows and again when it is
// triggered, so an item whose action nobody may take never runs it.
class RoutedAction : public QAction {
    Q_OBJECT

public:
    RoutedAction(const QString& text, QByteArray action, QObject* parent = nullptr);

    const QByteArray& action() const { return actionName; }
    QObject* target() const { return targetObject; }
    void setTarget(QObject* target) { targetObject = target; }

    // Sets the enabled state from ActionRouter::validate.
    void validate();
    // Validates every routed action of `menu` (and its submenus) each time it is about to show.
    static void validateBeforeShowing(QMenu* menu);
    static void validateMenu(QMenu* menu);

private:
    void send();

    QByteArray actionName;
    QPointer<QObject> targetObject;
};

} // namespace platform
