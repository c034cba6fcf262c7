#pragma once

#include <QtCore/QString>

#include <vector>

namespace corvane {

// The UTF-16 positions at which the user-perceived characters (extended
// grapheme clusters) of `text` start, followed by text.size(): character i
// spans [boundaries[i], boundaries[i + 1]).
std::vector<qsizetype> characterBoundaries(QStringView text);

inline qsizetype characterCount(QStringView text)
{
    return static_cast<qsizetype>(characterBoundaries(text).size()) - 1;
}

} // namespace corvane
