/*
 * Compiles a pattern once through ICU and runs bounded searches with it. The constructor leaves
 * `compiled` null when compilation fails, and every search tests that first. A search then makes a
 * fresh matcher over a view of the caller's text. Its UErrorCode carries failures and exhausted
 * limits to the end, where it decides whether the result stands.
 */
#include "Corvane/foundation/text/RegularExpression.h"

#include "Platform/foundation/Diagnostics.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <string>
#include <utility>

namespace corvane {

namespace {

uint32_t icuFlags(RegexOptions options)
{
    uint32_t flags = 0;
    const std::pair<RegexOption, uint32_t> mapping[] = {
        {RegexOption::caseInsensitive, UREGEX_CASE_INSENSITIVE},
        {RegexOption::allowCommentsAndWhitespace, UREGEX_COMMENTS},
        {RegexOption::ignoreMetacharacters, UREGEX_LITERAL},
        {RegexOption::dotMatchesLineSeparators, UREGEX_DOTALL},
        {RegexOption::anchorsMatchLines, UREGEX_MULTILINE},
        {RegexOption::useUnixLineSeparators, UREGEX_UNIX_LINES},
        {RegexOption::useUnicodeWordBoundaries, UREGEX_UWORD},
    };
    for (const auto& [option, flag] : mapping) {
        if (options.testFlag(option))
            flags |= flag;
    }
    return flags;
}

// A read-only ICU view of a QString's UTF-16 buffer; `text` must outlive it.
icu::UnicodeString icuView(const QString& text)
{
    // This constructor aliases the buffer instead of copying it. The false tells ICU not to count
    // on a terminating NUL, so the length alone bounds the view.
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

// A user's pattern can backtrack without end ("(a+)+$" on a long name): each
// match gets a bounded amount of work and stack, and one that runs out of
// either counts as no match rather than hanging an import.
void limitMatchWork(icu::RegexMatcher& matcher, UErrorCode& status)
{
    constexpr int32_t timeLimit = 200;        // match-engine steps of roughly a millisecond each
    constexpr int32_t stackLimit = 1 << 20;   // bytes of backtracking stack
    matcher.setTimeLimit(timeLimit, status);
    matcher.setStackLimit(stackLimit, status);
}

bool ranOutOfWork(UErrorCode status)
{
    return status == U_REGEX_TIME_OUT || status == U_REGEX_STACK_OVERFLOW;
}

// Reports and returns true for the two limit errors alone; any other status, success or failure,
// gives false without a report.
bool stoppedForWork(UErrorCode status)
{
    if (!ranOutOfWork(status))
        return false;
    platform::reportDiagnostic(platform::DiagnosticStream::standardError,
        "regex match stopped (" + std::string(u_errorName(status)) + "); taken as no match");
    return true;
}

} // namespace

// The pattern object is immutable once compiled; every search makes its own
// matcher from it, which is what makes concurrent searches safe.
struct RegularExpression::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;

    // The matcher refers to `subject` without copying it, so the subject must outlive the matcher.
    // The limits are set only after a success, because a failed creation can leave `made` null.
    std::unique_ptr<icu::RegexMatcher> matcher(const icu::UnicodeString& subject, UErrorCode& status) const
    {
        std::unique_ptr<icu::RegexMatcher> made(pattern->matcher(subject, status));
        if (U_SUCCESS(status))
            limitMatchWork(*made, status);
        return made;
    }

    bool find(const QString& text, UErrorCode& status) const
    {
        const auto subject = icuView(text);
        const auto made = matcher(subject, status);
        const bool found = U_SUCCESS(status) && made->find(status);
        // The search can fail midway, so its answer holds only if the status is still a success
        // afterwards.
        return found && U_SUCCESS(status);
    }
};

RegularExpression::RegularExpression(const QString& pattern, RegexOptions options)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> made(icu::RegexPattern::compile(icuView(pattern), icuFlags(options), parseError, status));
    if (U_FAILURE(status)) {
        platform::reportDiagnostic(platform::DiagnosticStream::standardOutput,
            "invalid regex: " + std::string(u_errorName(status)) + " at line " + std::to_string(parseError.line) + ", offset " + std::to_string(parseError.offset));
        return;
    }
    compiled.reset(new Compiled{std::move(made)});
}

// The destructor and the moves are defined here, where Compiled is a complete type: unique_ptr
// needs that to delete it, and the header only declares the struct.
RegularExpression::~RegularExpression() = default;
RegularExpression::RegularExpression(RegularExpression&&) noexcept = default;
RegularExpression& RegularExpression::operator=(RegularExpression&&) noexcept = default;

std::vector<std::vector<QString>> RegularExpression::captureMatches(const QString& text) const
{
    if (!compiled)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const auto subject = icuView(text);
    const auto matcher = compiled->matcher(subject, status);
    std::vector<std::vector<QString>> matches;
    // An error set by find or by a group lookup stays in `status` and ends the loop.
    while (U_SUCCESS(status) && matcher->find(status)) {
        std::vector<QString> groups;
        // Group 0, the whole match, is skipped, so a pattern without groups gives one empty list
        // per match.
        for (int32_t group = 1; group <= matcher->groupCount(); ++group) {
            const auto start = matcher->start(group, status);
            // ICU gives -1 for a group that took no part. Leaving it out moves later groups down:
            // "(a)|(b)" on "b" gives the single entry "b", at index 0.
            if (start < 0)
                continue;
            const auto end = matcher->end(group, status);
            groups.push_back(text.mid(start, end - start));
        }
        matches.push_back(std::move(groups));
    }
    // Matches found before a limit was hit are dropped as well, so a stopped search never passes
    // for a complete one.
    if (stoppedForWork(status))
        return {};
    return matches;
}

bool RegularExpression::finds(const QString& text) const
{
    if (!compiled)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool found = compiled->find(text, status);
    if (stoppedForWork(status))
        return false;
    return found;
}

std::optional<bool> RegularExpression::findsWithinWorkLimit(const QString& text) const
{
    // An invalid pattern gives false; nullopt is kept for a search that a limit cut short.
    if (!compiled)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool found = compiled->find(text, status);
    if (ranOutOfWork(status))
        return std::nullopt;
    return found;
}

} // namespace corvane
