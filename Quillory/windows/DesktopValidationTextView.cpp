#include "Quillory/windows/DesktopValidationTextView.h"

#include "Quillory/windows/DesktopValidationBoxView.h"

#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>

namespace quillory {

DesktopValidationTextView::DesktopValidationTextView(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    QFont systemFont = QApplication::font();
    systemFont.setPixelSize(13);
    setFont(systemFont);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
    viewport()->setAutoFillBackground(false);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (ownerIsWriting)
            return;
        if (!isEditing)
            textDidBeginEditing();
        textDidChange();
    });
}

void DesktopValidationTextView::replaceText(const QString& newText)
{
    ownerIsWriting = true;
    setPlainText(newText);
    ownerIsWriting = false;
    reloadTextColor();
}

void DesktopValidationTextView::updateValidField()
{
    const bool shownValid = isValidText || isEditing;
    if (shownValid == isValidField)
        return;
    viewport()->update();
    isValidField = shownValid;
    reloadTextColor();
    if (validationBoxView) {
        validationBoxView->isValidField = isValidField;
        validationBoxView->update();
    }
}

void DesktopValidationTextView::validateText()
{
    validate(text());
}

void DesktopValidationTextView::reloadTextColor()
{
    const QColor colour = isValidField ? QApplication::palette().color(QPalette::Text) : QColor(Qt::red);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, colour);
    setPalette(colours);
    // Only the colour changes; the font and every other attribute stay.
    QTextCharFormat format;
    format.setForeground(colour);
    const bool wasWriting = ownerIsWriting;
    ownerIsWriting = true;
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
    ownerIsWriting = wasWriting;
}

void DesktopValidationTextView::textDidBeginEditing()
{
    isEditing = true;
    updateValidField();
}

void DesktopValidationTextView::textDidChange()
{
    validateText();
    updateValidField();
}

void DesktopValidationTextView::textDidEndEditing()
{
    isEditing = false;
    updateValidField();
}

void DesktopValidationTextView::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    if (isEditing)
        textDidEndEditing();
    else
        updateValidField();
}

} // namespace quillory
