#pragma once

#include "Corvane/controls/AttributedString.h"

#include <QtWidgets/QPlainTextEdit>

#include <optional>

namespace corvane {

// A text view that shows a placeholder while its text is empty. The plain
// placeholder text is drawn in the placeholder (tertiary label) colour.
class PlaceholderTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit PlaceholderTextView(QWidget* parent = nullptr);

    const std::optional<AttributedString>& placeholderAttributedString() const { return placeholder; }
    void setPlaceholderAttributedString(const std::optional<AttributedString>& string);
    std::optional<QString> placeholderString() const;
    void setPlaceholderString(const std::optional<QString>& string);

private:
    std::optional<AttributedString> placeholder;
};

} // namespace corvane
