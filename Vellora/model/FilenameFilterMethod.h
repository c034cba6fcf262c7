#pragma once

#include <QtCore/QString>

#include <array>
#include <optional>

namespace vellora {

// How the importer filters file names by the user's pattern. Stored by its raw value.
class FilenameFilterMethod {
public:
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

    constexpr FilenameFilterMethod(Case value) : value_(value) {}
    constexpr operator Case() const { return value_; }

    static constexpr std::array<Case, 4> allCases() { return {noFiltering, matchPrefix, matchSuffix, matchRegex}; }
    // "no_filtering", "match_prefix", "match_suffix", "match_regex".
    QString rawValue() const;
    static std::optional<FilenameFilterMethod> fromRawValue(const QString& rawValue);
    // The title the import options show.
    QString localizedDescription() const;

private:
    Case value_;
};

} // namespace vellora
