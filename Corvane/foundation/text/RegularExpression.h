#pragma once

#include "Corvane/foundation/text/RegexOptions.h"

#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

namespace corvane {

// A pattern (ICU syntax) compiled once, for searching many texts with it.
// A pattern that does not compile writes "invalid regex: <description>" to
// standard output once, when it is compiled, and then matches nothing. Each
// search gets a bounded amount of work: a match that backtracks without end
// stops, is reported on standard error and gives no match. Searching is safe
// from several threads at once.
class RegularExpression {
public:
    explicit RegularExpression(const QString& pattern, RegexOptions options = {});
    ~RegularExpression();
    RegularExpression(RegularExpression&&) noexcept;
    RegularExpression& operator=(RegularExpression&&) noexcept;

    bool isValid() const { return compiled != nullptr; }

    // For every match in `text`, in order, its capture groups 1...n; a group
    // that took no part in the match is left out.
    std::vector<std::vector<QString>> captureMatches(const QString& text) const;
    // The pattern finds a range somewhere in `text`.
    bool finds(const QString& text) const;
    // The same, with none for a match that stopped, which is then not
    // reported: for a caller that reports the stops of many searches at once.
    std::optional<bool> findsWithinWorkLimit(const QString& text) const;

private:
    struct Compiled;
    std::unique_ptr<const Compiled> compiled;
};

} // namespace corvane
