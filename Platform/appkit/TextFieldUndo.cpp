#include "Platform/appkit/TextFieldUndo.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QLineEdit>

namespace platform {

namespace {

constexpr const char* undoAction = "undo";
constexpr const char* redoAction = "redo";

QByteArray actionOfKey(const QKeyEvent& key)
{
    if (key.matches(QKeySequence::Undo))
        return undoAction;
    if (key.matches(QKeySequence::Redo))
        return redoAction;
    return {};
}

} // namespace

QLineEdit* TextFieldUndo::textField(QObject* responder, const QByteArray& action)
{
    if (action != undoAction && action != redoAction)
        return nullptr;
    if (auto* field = qobject_cast<QLineEdit*>(responder))
        return field;
    if (auto* box = qobject_cast<QAbstractSpinBox*>(responder))
        return box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

bool TextFieldUndo::hasStep(const QLineEdit& field, const QByteArray& action)
{
    // Setting or committing the text ends the field's own history.
    return action == undoAction ? field.isUndoAvailable() : field.isRedoAvailable();
}

void TextFieldUndo::commitTyping(QLineEdit& field)
{
    // With nothing typed since the history began (all of it undone, say),
    // what was undone stays to redo.
    if (!field.isUndoAvailable())
        return;
    const int cursor = field.cursorPosition();
    const bool selected = field.hasSelectedText();
    const int anchor = field.selectionStart() == cursor ? field.selectionEnd() : field.selectionStart();
    // Setting the text is the one way to end the field's history; the same
    // text changes nothing else but the cursor, put back after it.
    field.setText(field.text());
    if (selected)
        field.setSelection(anchor, cursor - anchor);
    else
        field.setCursorPosition(cursor);
}

void TextFieldUndo::passKeysOn()
{
    static QPointer<TextFieldUndo> installed;
    auto* application = QCoreApplication::instance();
    if (installed || !application)
        return;
    installed = new TextFieldUndo(application);
    application->installEventFilter(installed);
}

bool TextFieldUndo::eventFilter(QObject* watched, QEvent* event)
{
    // A focused field that claims a key keeps it from the menu items; left
    // unclaimed, the key goes to the item that has it.
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const QByteArray action = actionOfKey(*static_cast<QKeyEvent*>(event));
    const QLineEdit* field = textField(watched, action);
    return field && !hasStep(*field, action);
}

} // namespace platform
