/*
 * Builds the document back to front. The runs are written first into a body, which fills the font
 * and colour tables through indexIn(), whose results serve as the reference numbers in the body.
 * The header and the finished tables are then put ahead of it, as RTF needs them before the text.
 */
#include "Corvane/controls/RichTextWriter.h"

#include <QtGui/QColor>

#include <cmath>
#include <cstdint>

namespace corvane {

namespace {

const QString defaultFamily = QStringLiteral("Helvetica");
constexpr double defaultPointSize = 12;

QString familyOf(const QTextCharFormat& attributes)
{
    const QStringList families = attributes.fontFamilies().toStringList();
    return families.isEmpty() || families.front().isEmpty() ? defaultFamily : families.front();
}

// Index of `value` in `table`, added at the end when new.
template <typename T>
int indexIn(QList<T>& table, const T& value)
{
    // Equal values share one entry, and entries are only appended, so numbers already written to
    // the body stay valid.
    const qsizetype found = table.indexOf(value);
    if (found >= 0)
        return static_cast<int>(found);
    table.append(value);
    return static_cast<int>(table.size() - 1);
}

void appendEscaped(QByteArray& out, const QString& text)
{
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        switch (unit) {
        case u'\\':
            out += "\\\\";
            break;
        case u'{':
            out += "\\{";
            break;
        case u'}':
            out += "\\}";
            break;
        case u'\t':
            // The trailing space ends the control word and is swallowed by the reader.
            out += "\\tab ";
            break;
        case u'\n':
        case u'\r':
        case QChar::ParagraphSeparator:
            out += "\\par\n";
            break;
        case QChar::LineSeparator:
            out += "\\line ";
            break;
        default:
            if (unit < 0x20) {
                // Other control characters have no place in the text.
            } else if (unit < 0x80) {
                out += static_cast<char>(unit);
            } else {
                // A signed 16-bit number, then the one fallback character \uc1 announces.
                out += "\\u" + QByteArray::number(static_cast<int>(static_cast<std::int16_t>(unit))) + '?';
            }
        }
    }
}

} // namespace

QByteArray RichTextWriter::document(const std::vector<Run>& runs)
{
    QList<QString> fonts;
    QList<QRgb> colors;
    QByteArray body;
    for (const Run& run : runs) {
        const QTextCharFormat& attributes = run.attributes;
        body += "{\\f" + QByteArray::number(indexIn(fonts, familyOf(attributes)));
        const double points = attributes.fontPointSize() > 0 ? attributes.fontPointSize() : defaultPointSize;
        // RTF counts font size in half-points: 10.5 points gives \fs21.
        body += "\\fs" + QByteArray::number(std::lround(points * 2));
        // Weights below Bold, DemiBold included, are written as regular.
        if (attributes.fontWeight() >= QFont::Bold)
            body += "\\b";
        if (attributes.fontItalic())
            body += "\\i";
        if (attributes.fontUnderline())
            body += "\\ul";
        if (attributes.fontStrikeOut())
            body += "\\strike";
        if (attributes.hasProperty(QTextFormat::ForegroundBrush) && attributes.foreground().style() != Qt::NoBrush) {
            // Colour 0 is the reader's own text colour, so the table starts at 1.
            const QRgb color = attributes.foreground().color().rgb();
            // rgb() drops alpha, so colours that differ only in opacity share an entry.
            body += "\\cf" + QByteArray::number(indexIn(colors, color) + 1);
        }
        // This space ends the last control word; without it a run "12" after \fs24 would read as
        // \fs2412.
        body += ' ';
        appendEscaped(body, run.text);
        body += '}';
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n{\\fonttbl";
    for (int index = 0; index < fonts.size(); ++index) {
        out += "{\\f" + QByteArray::number(index) + "\\fnil ";
        appendEscaped(out, fonts[index]);
        out += ";}";
    }
    // The lone semicolon is the empty entry 0, which keeps the table in step with the + 1 used in
    // the runs.
    out += "}\n{\\colortbl;";
    for (const QRgb color : colors)
        out += "\\red" + QByteArray::number(qRed(color)) + "\\green" + QByteArray::number(qGreen(color)) + "\\blue"
            + QByteArray::number(qBlue(color)) + ';';
    out += "}\n\\pard\\plain " + body + "}";
    return out;
}

} // namespace corvane
