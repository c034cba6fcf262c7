/*
 * Keeps the placeholder as an attributed string and passes its text and leading colour on to the
 * plain-text editor, with the plain-string setter going through the attributed one.
 */
#include "Corvane/controls/PlaceholderTextView.h"

#include <QtGui/QGuiApplication>

namespace corvane {

PlaceholderTextView::PlaceholderTextView(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

void PlaceholderTextView::setPlaceholderAttributedString(const std::optional<AttributedString>& string)
{
    placeholder = string;
    setPlaceholderText(string ? string->string() : QString());
    // Only the format at position 0 counts, as the editor draws the whole placeholder in one
    // palette colour.
    const QTextCharFormat attributes = string ? string->attributesAt(0) : QTextCharFormat();
    if (attributes.hasProperty(QTextFormat::ForegroundBrush)) {
        QPalette colours = palette();
        colours.setColor(QPalette::PlaceholderText, attributes.foreground().color());
        setPalette(colours);
    }
}

std::optional<QString> PlaceholderTextView::placeholderString() const
{
    if (!placeholder)
        return std::nullopt;
    return placeholder->string();
}

void PlaceholderTextView::setPlaceholderString(const std::optional<QString>& string)
{
    if (!string) {
        setPlaceholderAttributedString(std::nullopt);
        return;
    }
    QTextCharFormat attributes;
    // An explicit colour from the application palette replaces one that an earlier attributed
    // placeholder left in this widget's palette.
    attributes.setForeground(QGuiApplication::palette().color(QPalette::PlaceholderText));
    setPlaceholderAttributedString(AttributedString(*string, attributes));
}

} // namespace corvane
