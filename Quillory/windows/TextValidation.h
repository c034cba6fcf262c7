#pragma once

#include <QtCore/QString>

#include <functional>
#include <optional>

namespace quillory {

// The test of an input's text and where its result stands, for the validating
// field and text view.
class TextValidation {
public:
    // No test: every text fails.
    std::function<bool(const QString&)> textValidationBlock;
    // Called after each change of `isValidText`, never when it stays the same.
    std::function<void()> isValidTextDidChangeBlock;
    bool isValidText = false;
    // Shown as valid: grey frame and the normal text colour.
    bool isValidField = true;
    bool isEditing = false;
    // Kept for the owner; the input shows no message itself.
    std::optional<QString> validationMessage;

protected:
    // Tests `text` and tells the owner when the result changed.
    void validate(const QString& text);
};

} // namespace quillory
