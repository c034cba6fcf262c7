#pragma once

#include "Platform/foundation/StringEnumeration.h"

#include <QtCore/QString>

#include <array>

namespace vellora {

struct FilenameFilterMethodCases {
    enum Case {
        // Every image file passes.
        noFiltering,
        // The file name begins with the pattern.
        matchPrefix,
        // The file name ends with the pattern.
        matchSuffix,
        // The pattern, a regular expression, matches somewhere in the file name.
        matchRegex,
    };
    static constexpr std::array<platform::RawValueCase<Case>, 4> rawValues{{
        {noFiltering, "no_filtering"},
        {matchPrefix, "match_prefix"},
        {matchSuffix, "match_suffix"},
        {matchRegex, "match_regex"},
    }};
};

// How the importer filters file names by the user's pattern. Stored by its raw value.
class FilenameFilterMethod : public platform::StringEnumeration<FilenameFilterMethod, FilenameFilterMethodCases> {
public:
    using StringEnumeration::StringEnumeration;
    // The title the import options show.
    QString localizedDescription() const;
};

} // namespace vellora
