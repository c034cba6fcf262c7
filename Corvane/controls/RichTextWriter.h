#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QTextCharFormat>

#include <vector>

namespace corvane {

// Writes runs of attributed text as a rich-text-format document: a font table
// and a colour table of what the runs use, then one group per run with its
// font, size, bold, italic, underline, strike-through and colour. Text is
// escaped: backslashes and braces, line and paragraph ends, tabs, and every
// character beyond ASCII as a Unicode escape. A run without a font family is
// in Helvetica, one without a size in 12 points.
class RichTextWriter {
public:
    struct Run {
        QString text;
        QTextCharFormat attributes;
    };

    static QByteArray document(const std::vector<Run>& runs);
};

} // namespace corvane
