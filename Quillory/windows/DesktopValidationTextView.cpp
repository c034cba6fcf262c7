#include "Quillory/windows/DesktopValidationTextView.h"

#include "Corvane/foundation/text/CharacterBoundaries.h"
#include "Quillory/windows/DesktopValidationBoxView.h"

#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <iterator>
#include <vector>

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
    // Cut before the document is laid out, which is what takes long: a line
    // of 300,000 characters takes seconds.
    connect(document(), &QTextDocument::contentsChange, this,
        [this](int position, int, int added) { lastChangeCut = cutToMaximumLength(position, added); });
}

bool DesktopValidationTextView::cutToMaximumLength(int position, int added)
{
    if (!maximumLength || added <= 0)
        return false;
    // The document counts its closing paragraph separator, and a change of
    // the whole document counts it among what was added.
    const int length = document()->characterCount() - 1;
    const int excess = length - *maximumLength;
    if (excess <= 0)
        return false;
    // Only what this change added is cut, from its end, and never inside a
    // character: an accent, a flag's second half, a skin tone or a joined
    // person goes with the character it belongs to.
    const int end = std::min(position + added, length);
    int cutFrom = std::max(position, end - excess);
    if (cutFrom >= end)
        return false;
    if (cutFrom > position) {
        // What is kept of the change is within the bound; one more code point tells whether a character goes on.
        QTextCursor kept(document());
        kept.setPosition(position);
        kept.setPosition(std::min(length, cutFrom + 2), QTextCursor::KeepAnchor);
        const std::vector<qsizetype> starts = corvane::characterBoundaries(kept.selectedText());
        cutFrom = position + int(*std::prev(std::upper_bound(starts.begin(), starts.end(), qsizetype(cutFrom - position))));
    }
    QTextCursor cut(document());
    cut.setPosition(cutFrom);
    cut.setPosition(end, QTextCursor::KeepAnchor);
    // One undo step with the change it cuts.
    cut.joinPreviousEditBlock();
    cut.removeSelectedText();
    cut.endEditBlock();
    return true;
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
    // A new colour changes no text: what the last change lost stays told.
    const bool wasCut = lastChangeCut;
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
    lastChangeCut = wasCut;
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
