#pragma once

#include "Quillory/windows/TextValidation.h"

#include "Corvane/controls/Popover.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace quillory {

// A one-line input that tests its text on every change and tells its owner
// when the result changes. Faulty text is not shown as faulty while the user
// types it: it turns red when the edit ends and back at once when the text
// passes again. The owner shows `validationMessage` in `messagePopover` when it
// wants to; the field never shows or closes the popover itself.
class DesktopValidationTextField : public QLineEdit, public TextValidation {
    Q_OBJECT

public:
    explicit DesktopValidationTextField(QWidget* parent = nullptr);

    // Corners of 8 with the rounded frame, square without it.
    bool roundedBezel = true;

    corvane::Popover& messagePopover();
    QLabel& messageLabel();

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

    corvane::Popover* popover = nullptr;
    QLabel* label = nullptr;
};

} // namespace quillory
