#pragma once

#include "Quillory/windows/TextValidation.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTextEdit>

#include <optional>

namespace quillory {

class DesktopValidationBoxView;

// The multi-line counterpart of DesktopValidationTextField: plain text in the
// system font of 13 pixels, tested on every change, shown red once an edit
// ends with faulty text, with its frame drawn by `validationBoxView`. With a
// maximum length, whatever would make the text longer (typing, a paste, a
// drop, the accessibility interfaces) keeps only the whole characters that fit.
class DesktopValidationTextView : public QTextEdit, public TextValidation {
    Q_OBJECT

public:
    explicit DesktopValidationTextView(QWidget* parent = nullptr);

    QPointer<DesktopValidationBoxView> validationBoxView;
    // In UTF-16 code units, as QString counts; none: no bound.
    std::optional<int> maximumLength;

    QString text() const { return toPlainText(); }
    // Whether the last change of the text lost what did not fit the maximum
    // length, however little: the owner tells the user so.
    bool lastChangeWasCut() const { return lastChangeCut; }
    // Puts text in as the owner, not as an edit of the user.
    void replaceText(const QString& text);

    void updateValidField();
    void validateText();
    void reloadTextColor();

    void textDidBeginEditing();
    void textDidChange();
    void textDidEndEditing();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Whether it cut what the change added.
    bool cutToMaximumLength(int position, int added);

    bool ownerIsWriting = false;
    bool lastChangeCut = false;
};

} // namespace quillory
