#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>

class QLineEdit;

namespace platform {

// A text field's Undo and Redo ("undo" and "redo", the names of its own
// slots) act on its own typing only: what was typed since its text was last
// set or committed, and what it undid of that.
// While the field has no such typing to undo (or redo), the action and its
// key go on to the window: the action router passes the field by, and the
// field leaves the key to the menu item that has it, which the router then
// sends to the window's undo. A text field is a QLineEdit, or the editor of a
// spin box. Main thread only.
class TextFieldUndo : public QObject {
public:
    // The text field `responder` stands for when `action` is "undo" or
    // "redo"; nullptr for any other responder or action.
    static QLineEdit* textField(QObject* responder, const QByteArray& action);
    // Whether the field has typing of its own for `action` to act on.
    static bool hasStep(const QLineEdit& field, const QByteArray& action);
    // The field's typing so far is committed, the window's edit from now on:
    // the field's own Undo and Redo start again from here, its text, cursor
    // and selection left as they are.
    static void commitTyping(QLineEdit& field);
    // From now on the keys of Undo and Redo pass a focused field by as its
    // actions do; once is enough.
    static void passKeysOn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace platform
