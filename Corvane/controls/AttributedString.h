#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QTextCharFormat>

#include <optional>
#include <vector>

class QPainter;

namespace corvane {

// Text with character attributes (font, colours, ...) held as runs that cover
// the whole text. An attribute dictionary is a QTextCharFormat: adding one
// replaces the properties it sets and keeps the others.
class AttributedString {
public:
    struct Run {
        int start = 0;
        int length = 0;
        QTextCharFormat attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(const QString& text, const QTextCharFormat& attributes = {});

    const QString& string() const { return text; }
    int length() const { return static_cast<int>(text.size()); }
    bool isEmpty() const { return text.isEmpty(); }
    const std::vector<Run>& runs() const { return attributeRuns; }
    // The attributes of the character at `position`; empty outside the text.
    QTextCharFormat attributesAt(int position) const;

    void append(const QString& appended, const QTextCharFormat& attributes);
    void append(const AttributedString& appended);
    // The whole text replaced; the new text takes the attributes of the first character.
    void replaceAllCharacters(const QString& replacement);
    // Adds `attributes` over the whole text.
    void addAttributes(const QTextCharFormat& attributes);
    void addForegroundColor(const QColor& color);

    // The whole string as an HTML document; none when the text cannot be converted.
    std::optional<QString> htmlDocument() const;
    // The whole string as a rich-text-format document (RichTextWriter.h).
    std::optional<QByteArray> rtf() const;
    // Draws the string wrapped in `rect`, the last visible line ending in an
    // ellipsis when the text does not fit.
    void drawTruncated(QPainter& painter, const QRectF& rect) const;

    bool operator==(const AttributedString&) const = default;

    // A new string of `text` with `attributes`.
    static AttributedString format(const QTextCharFormat& attributes, const QString& text);
    // A copy of `string` with `attributes` added over its whole length; `string` is left alone.
    static AttributedString update(const QTextCharFormat& attributes, const AttributedString& string);

private:
    QString text;
    std::vector<Run> attributeRuns;
};

} // namespace corvane
