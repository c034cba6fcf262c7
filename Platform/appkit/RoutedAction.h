#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtGui/QAction>

class QMenu;

namespace platform {

// A menu item (or shortcut) that sends a named action through ActionRouter:
// to its target when it has one, else along the responder chain of the window
// whose menu holds it. It is validated through the same route each time it is
// triggered, so an item whose action nobody may take never runs it, and before
// its menu shows, for the look of the open menu only: a disabled QAction's
// shortcut never fires, so the item is enabled again once its menu hides (the
// accessibility bus asks it each time, GatedAccessible). The keys of Undo and Redo
// reach their items while the focused text field has no typing of its own
// for them (TextFieldUndo).
class RoutedAction : public QAction {
    Q_OBJECT

public:
    RoutedAction(const QString& text, QByteArray action, QObject* parent = nullptr);

    const QByteArray& action() const { return actionName; }
    QObject* target() const { return targetObject; }
    void setTarget(QObject* target) { targetObject = target; }

    // Whether the action may be taken now (ActionRouter::validate).
    bool isValid();
    // Sets the enabled state from isValid().
    void validate();
    // Validates every routed action of `menu` (and its submenus) each time it
    // is about to show, and enables them again when it hides.
    static void validateBeforeShowing(QMenu* menu);
    static void validateMenu(QMenu* menu);

private:
    void send();
    static void enableMenu(QMenu* menu);

    QByteArray actionName;
    QPointer<QObject> targetObject;
};

} // namespace platform
