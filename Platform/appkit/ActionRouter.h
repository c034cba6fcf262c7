#pragma once

#include <QtCore/QByteArray>

class QObject;

namespace platform {

// Sends actions by name. An action is an invocable method (a slot or a
// Q_INVOKABLE) of that name taking no argument or the sender as a QObject*.
// With a target the action goes to it; without one it goes to the first
// responder of the action chain (ResponderChain::actionChain) that has it:
// the chain of the window the sender is in (the window whose menu holds an
// item), else the key window's;
// a text field takes Undo and Redo only while it has typing of its own for
// them (TextFieldUndo), else they go on along the chain.
// Validation asks that same responder through its invocable
// `bool validateUserInterfaceItem(QObject* item)` when it has one.
// Main thread only.
class ActionRouter {
public:
    static bool implements(const QObject* responder, const QByteArray& action);
    // The object that would run the action sent by `sender`, or nullptr.
    static QObject* targetForAction(const QByteArray& action, QObject* target = nullptr, const QObject* sender = nullptr);
    // Runs the action; false when nothing took it.
    static bool sendAction(const QByteArray& action, QObject* target, QObject* sender);
    // Whether `item`, which sends `action` to `target`, should be enabled:
    // false when nothing would take the action, else the answer of the
    // taker's validateUserInterfaceItem, true when it has none.
    static bool validate(const QByteArray& action, QObject* target, QObject* item);
};

} // namespace platform
