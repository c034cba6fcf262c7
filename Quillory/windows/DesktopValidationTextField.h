#pragma once

#include "Quillory/windows/TextValidation.h"

#include <QtWidgets/QLineEdit>

namespace quillory {

// A one-line input that tests its text on every change and tells its owner
// when the result changes. Every change but the owner's counts as the user's,
// whether typed or set through the accessibility interfaces. Faulty text is
// not shown as faulty while the user types it: it turns red when the edit ends
// and back at once when the text passes again. The owner shows
// `validationMessage` where it wants to; the field shows no message itself.
class DesktopValidationTextField : public QLineEdit, public TextValidation {
    Q_OBJECT

public:
    explicit DesktopValidationTextField(QWidget* parent = nullptr);

    // Corners of 8 with the rounded frame, square without it.
    bool roundedBezel = true;

    // Puts text in as the owner, not as an edit of the user; the owner then
    // validates it when it wants to.
    void replaceText(const QString& text);
    void validateText();
    // Shows the text as valid while it passes or is being edited.
    void updateValidField();

    void textDidBeginEditing();
    void textDidChange();
    void textDidEndEditing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void recolourText();

    bool ownerIsWriting = false;
};

} // namespace quillory
