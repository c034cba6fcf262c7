#include "Corvane/controls/UserEdits.h"

#include "Platform/appkit/TextFieldUndo.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <utility>

namespace corvane {

namespace {

const char* const programChangeProperty = "corvane.programChange";
// The text the program last showed in a field.
const char* const shownTextProperty = "corvane.shownText";

bool isProgramChange(const QObject& control)
{
    return control.property(programChangeProperty).toBool();
}

// Runs `change` with the control's own changes taken as the program's.
void changeAsProgram(QObject& control, const std::function<void()>& change)
{
    const QPointer<QObject> guarded(&control);
    const bool outer = isProgramChange(control);
    control.setProperty(programChangeProperty, true);
    change();
    // The change may have closed the window the control was in.
    if (guarded)
        guarded->setProperty(programChangeProperty, outer);
}

// The text editor of a spin box, which tells typed text from set text.
QLineEdit* editor(QSpinBox& box)
{
    return box.findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

// Text the user is typing: changed in place, as keys do, while the control
// has the focus. The accessibility bus sets a text or inserts into it, with
// or without the focus.
bool isTyped(const QWidget& control, const QLineEdit* editor)
{
    return control.hasFocus() && editor && editor->isModified();
}

// Changed since the program last showed or committed its text.
bool isEdited(const QLineEdit* editor)
{
    return editor && editor->isModified();
}

// Committed: from now on the editor shows the model again, and the typing
// before is the window's to undo.
void commitEdit(QObject& control, QLineEdit* editor, const std::function<void()>& commit)
{
    const QPointer<QLineEdit> guarded(editor);
    changeAsProgram(control, commit);
    if (guarded)
        platform::TextFieldUndo::commitTyping(*guarded);
}

} // namespace

void onUserToggle(QAbstractButton& button, const QObject& context, std::function<void()> changed)
{
    QObject::connect(&button, &QAbstractButton::toggled, &context, [&button, changed = std::move(changed)] {
        if (!isProgramChange(button))
            changeAsProgram(button, changed);
    });
}

void showChecked(QAbstractButton& button, bool checked)
{
    changeAsProgram(button, [&] { button.setChecked(checked); });
}

void onUserTextChange(QLineEdit& field, const QObject& context, std::function<void()> changed)
{
    QObject::connect(&field, &QLineEdit::textChanged, &context, [&field, changed = std::move(changed)] {
        if (!isProgramChange(field))
            commitEdit(field, &field, changed);
    });
}

void onEditCommitted(QLineEdit& field, const QObject& context, std::function<void()> commit)
{
    QObject::connect(&field, &QLineEdit::editingFinished, &context, [&field, commit] {
        if (isEdited(&field))
            commitEdit(field, &field, commit);
    });
    QObject::connect(&field, &QLineEdit::textChanged, &context, [&field, commit] {
        if (!isProgramChange(field) && !isTyped(field, &field))
            commitEdit(field, &field, commit);
    });
}

void onEditCommitted(QSpinBox& box, const QObject& context, std::function<void()> commit)
{
    // Text set through the bus then changes the value at once; typed text
    // still waits for the edit's end.
    box.setKeyboardTracking(true);
    QObject::connect(&box, &QSpinBox::editingFinished, &context, [&box, commit] {
        if (isEdited(editor(box)))
            commitEdit(box, editor(box), commit);
    });
    QObject::connect(&box, &QSpinBox::valueChanged, &context, [&box, commit] {
        if (!isProgramChange(box) && !isTyped(box, editor(box)))
            commitEdit(box, editor(box), commit);
    });
}

void showText(QLineEdit& field, const QString& text)
{
    if (field.text() == text || isTyped(field, &field))
        return;
    field.setProperty(shownTextProperty, text);
    changeAsProgram(field, [&] { field.setText(text); });
}

void makeReadOnly(QLineEdit& field)
{
    field.setReadOnly(true);
    field.setProperty(shownTextProperty, field.text());
    QObject::connect(&field, &QLineEdit::textChanged, &field, [&field] {
        if (!isProgramChange(field))
            changeAsProgram(field, [&] { field.setText(field.property(shownTextProperty).toString()); });
    });
}

void showValue(QSpinBox& box, int value)
{
    if (box.value() == value || isTyped(box, editor(box)))
        return;
    changeAsProgram(box, [&] { box.setValue(value); });
}

} // namespace corvane
