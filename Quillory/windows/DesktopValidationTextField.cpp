/*
 * Runs the edit cycle of a validated line of text. A change by the user starts an edit, validates
 * and refreshes the look; editingFinished ends the edit, and only then can faulty text turn red.
 * Text put in by replaceText passes by this cycle.
 */
#include "Quillory/windows/DesktopValidationTextField.h"

#include "Quillory/windows/ValidationBezel.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace quillory {

DesktopValidationTextField::DesktopValidationTextField(QWidget* parent) : QLineEdit(parent)
{
    // The field draws its own frame behind the text.
    setFrame(false);
    setTextMargins(8, 4, 8, 4);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette colours = palette();
    // A transparent base lets the bezel painted beneath the text show through.
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
    recolourText();
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (ownerIsWriting)
            return;
        if (!isEditing)
            textDidBeginEditing();
        textDidChange();
    });
    // Return and a later loss of focus can both emit this signal; the check ends an edit only
    // once.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (isEditing)
            textDidEndEditing();
    });
}

void DesktopValidationTextField::replaceText(const QString& newText)
{
    // setText emits textChanged before it returns, so the flag covers exactly this change.
    ownerIsWriting = true;
    setText(newText);
    ownerIsWriting = false;
}

void DesktopValidationTextField::validateText()
{
    validate(text());
}

void DesktopValidationTextField::updateValidField()
{
    const bool shownValid = isValidText || isEditing;
    if (shownValid == isValidField)
        return;
    // Only schedules a repaint, which happens later and so sees the value assigned below.
    update();
    isValidField = shownValid;
    recolourText();
}

void DesktopValidationTextField::textDidBeginEditing()
{
    isEditing = true;
    updateValidField();
}

void DesktopValidationTextField::textDidChange()
{
    validateText();
    updateValidField();
}

void DesktopValidationTextField::textDidEndEditing()
{
    isEditing = false;
    updateValidField();
}

void DesktopValidationTextField::paintEvent(QPaintEvent* event)
{
    {
        // This painter must be gone before QLineEdit opens its own on the same widget, hence the
        // inner block.
        QPainter painter(this);
        ValidationBezel::draw(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), roundedBezel ? 8 : 0, isValidField);
    }
    QLineEdit::paintEvent(event);
}

void DesktopValidationTextField::focusOutEvent(QFocusEvent* event)
{
    // The base class goes first, as it may emit editingFinished and so end the edit before the
    // look is refreshed.
    QLineEdit::focusOutEvent(event);
    updateValidField();
}

void DesktopValidationTextField::recolourText()
{
    QPalette colours = palette();
    // The normal colour comes from the application, since the field's own palette may still hold
    // red.
    colours.setColor(QPalette::Text, isValidField ? QApplication::palette().color(QPalette::Text) : QColor(Qt::red));
    setPalette(colours);
}

} // namespace quillory
