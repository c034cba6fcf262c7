#pragma once

#include <QtCore/QFlags>

namespace corvane {

// How a regular expression is compiled; each option maps to one ICU regex flag.
enum class RegexOption : unsigned {
    caseInsensitive = 1u << 0,
    allowCommentsAndWhitespace = 1u << 1,
    ignoreMetacharacters = 1u << 2,
    dotMatchesLineSeparators = 1u << 3,
    anchorsMatchLines = 1u << 4,
    useUnixLineSeparators = 1u << 5,
    useUnicodeWordBoundaries = 1u << 6,
};
using RegexOptions = QFlags<RegexOption>;

} // namespace corvane

Q_DECLARE_OPERATORS_FOR_FLAGS(corvane::RegexOptions)
