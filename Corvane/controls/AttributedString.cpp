/*
 * Builds and renders text whose formats live in a list of consecutive runs. The constructor and
 * the appends add runs that continue where the text ends, and an empty piece adds none, so the
 * runs stay in order and without gaps. The HTML, RTF and drawing paths walk that list, cutting
 * each run's piece from the text or passing its range to a text layout.
 */
#include "Corvane/controls/AttributedString.h"

#include "Corvane/controls/RichTextWriter.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>

namespace corvane {

AttributedString::AttributedString(const QString& string, const QTextCharFormat& attributes)
    : text(string)
{
    // Empty text gets no run, so the attributes given with it are not kept.
    if (!text.isEmpty())
        attributeRuns.push_back({0, length(), attributes});
}

QTextCharFormat AttributedString::attributesAt(int position) const
{
    for (const Run& run : attributeRuns) {
        if (position >= run.start && position < run.start + run.length)
            return run.attributes;
    }
    return {};
}

void AttributedString::append(const QString& appended, const QTextCharFormat& attributes)
{
    if (appended.isEmpty())
        return;
    // The run must be added before the text grows, because length() is its start: with "abc" held,
    // "de" gets start 3 and length 2.
    attributeRuns.push_back({length(), static_cast<int>(appended.size()), attributes});
    text += appended;
}

void AttributedString::append(const AttributedString& appended)
{
    const int offset = length();
    for (Run run : appended.attributeRuns) {
        // A run starting at 2 in the appended string starts at 7 here when this one held 5
        // characters.
        run.start += offset;
        attributeRuns.push_back(run);
    }
    text += appended.text;
}

void AttributedString::replaceAllCharacters(const QString& replacement)
{
    // Read before the assignment below replaces the runs; for an empty string this is an empty
    // format.
    const QTextCharFormat attributes = attributesAt(0);
    *this = AttributedString(replacement, attributes);
}

void AttributedString::addAttributes(const QTextCharFormat& attributes)
{
    for (Run& run : attributeRuns)
        run.attributes.merge(attributes);
}

void AttributedString::addForegroundColor(const QColor& color)
{
    QTextCharFormat attributes;
    attributes.setForeground(color);
    addAttributes(attributes);
}

std::optional<QString> AttributedString::htmlDocument() const
{
    QTextDocument document;
    QTextCursor cursor(&document);
    for (const Run& run : attributeRuns)
        cursor.insertText(text.mid(run.start, run.length), run.attributes);
    const QString html = document.toHtml();
    if (html.isEmpty())
        return std::nullopt;
    return html;
}

std::optional<QByteArray> AttributedString::rtf() const
{
    std::vector<RichTextWriter::Run> written;
    for (const Run& run : attributeRuns)
        written.push_back({text.mid(run.start, run.length), run.attributes});
    return RichTextWriter::document(written);
}

void AttributedString::drawTruncated(QPainter& painter, const QRectF& rect) const
{
    QTextLayout layout(text, painter.font());
    QList<QTextLayout::FormatRange> formats;
    for (const Run& run : attributeRuns)
        formats.append({run.start, run.length, run.attributes});
    layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    layout.beginLayout();
    double y = 0;
    // Start of the last line that fits. It stays -1 when not even the first one does, and then
    // nothing is drawn.
    int lastVisibleStart = -1;
    bool truncated = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        if (y + line.height() > rect.height()) {
            truncated = true;
            break;
        }
        line.setPosition(QPointF(0, y));
        y += line.height();
        lastVisibleStart = line.textStart();
    }
    layout.endLayout();

    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // The line that did not fit is still in the layout without a position; it starts after the
        // last visible one, so the loop ends before drawing it.
        if (line.textStart() > lastVisibleStart)
            break;
        if (truncated && line.textStart() == lastVisibleStart) {
            // The last visible line shows what remains, cut with an ellipsis.
            const QTextCharFormat attributes = attributesAt(lastVisibleStart);
            // The cut line is drawn as one plain string, so it takes a single font and colour,
            // those of its first character.
            const QFont font = attributes.hasProperty(QTextFormat::FontFamilies) || attributes.hasProperty(QTextFormat::FontPointSize)
                ? attributes.font()
                : painter.font();
            painter.save();
            painter.setFont(font);
            if (attributes.hasProperty(QTextFormat::ForegroundBrush))
                painter.setPen(attributes.foreground().color());
            // Takes everything from the line's start to the end of the text, so that elidedText()
            // has the hidden part to cut; simplified() folds line breaks and repeated spaces into
            // single spaces.
            const QString rest = text.mid(lastVisibleStart).simplified();
            // drawText() places the baseline at the given point, hence the ascent added to the
            // line's top.
            painter.drawText(QPointF(rect.left(), rect.top() + line.y() + line.ascent()),
                QFontMetricsF(font).elidedText(rest, Qt::ElideRight, rect.width()));
            painter.restore();
            break;
        }
        line.draw(&painter, rect.topLeft());
    }
}

AttributedString AttributedString::format(const QTextCharFormat& attributes, const QString& text)
{
    return AttributedString(text, attributes);
}

AttributedString AttributedString::update(const QTextCharFormat& attributes, const AttributedString& string)
{
    AttributedString copy = string;
    copy.addAttributes(attributes);
    return copy;
}

} // namespace corvane
