/*
 * Runs the owner's test and stores a changed result before the callback, so the callback already
 * reads the new value.
 */
#include "Quillory/windows/TextValidation.h"

namespace quillory {

void TextValidation::validate(const QString& text)
{
    const bool passes = textValidationBlock ? textValidationBlock(text) : false;
    if (passes == isValidText)
        return;
    isValidText = passes;
    if (isValidTextDidChangeBlock)
        isValidTextDidChangeBlock();
}

} // namespace quillory
