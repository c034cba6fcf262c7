#include "Corvane/foundation/text/StringMatching.h"

#include "Platform/foundation/DataDetector.h"
#include "Platform/foundation/Diagnostics.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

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
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

std::unique_ptr<icu::RegexPattern> compile(const QString& pattern, uint32_t flags, UErrorCode& status, UParseError& parseError)
{
    return std::unique_ptr<icu::RegexPattern>(icu::RegexPattern::compile(icuView(pattern), flags, parseError, status));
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

const icu::RegexPattern& emailPattern()
{
    static const auto pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        auto compiled = compile(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64}"), 0, status, parseError);
        if (U_FAILURE(status))
            qFatal("The e-mail pattern does not compile: %s", u_errorName(status));
        return compiled;
    }();
    return *pattern;
}

} // namespace

std::vector<std::vector<QString>> captureMatches(const QString& text, const QString& pattern, RegexOptions options)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const auto compiled = compile(pattern, icuFlags(options), status, parseError);
    if (U_FAILURE(status)) {
        platform::reportDiagnostic(platform::DiagnosticStream::standardOutput,
            "invalid regex: " + std::string(u_errorName(status)) + " at line " + std::to_string(parseError.line) + ", offset " + std::to_string(parseError.offset));
        return {};
    }
    const auto subject = icuView(text);
    const std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(subject, status));
    if (U_SUCCESS(status))
        limitMatchWork(*matcher, status);
    std::vector<std::vector<QString>> matches;
    while (U_SUCCESS(status) && matcher->find(status)) {
        std::vector<QString> groups;
        for (int32_t group = 1; group <= matcher->groupCount(); ++group) {
            const auto start = matcher->start(group, status);
            if (start < 0)
                continue;
            const auto end = matcher->end(group, status);
            groups.push_back(text.mid(start, end - start));
        }
        matches.push_back(std::move(groups));
    }
    if (status == U_REGEX_TIME_OUT || status == U_REGEX_STACK_OVERFLOW) {
        platform::reportDiagnostic(platform::DiagnosticStream::standardError,
            "regex match stopped (" + std::string(u_errorName(status)) + "); taken as no match");
        return {};
    }
    return matches;
}

std::vector<std::vector<QString>> caseInsensitiveCaptureMatches(const QString& text, const QString& pattern)
{
    return captureMatches(text, pattern, RegexOption::caseInsensitive);
}

bool isValidEmail(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto subject = icuView(text);
    const std::unique_ptr<icu::RegexMatcher> matcher(emailPattern().matcher(subject, status));
    return U_SUCCESS(status) && matcher->matches(status) && U_SUCCESS(status);
}

bool isValidLink(const QString& text)
{
    return isValid(text, platform::TextCheckingType::link);
}

bool isValid(const QString& text, platform::TextCheckingType type)
{
    const auto detector = platform::DataDetector::create(type);
    if (!detector)
        return false;
    const auto range = detector->firstMatch(text);
    return range && range->count() == text.size();
}

bool isValidMessage(const QString& text)
{
    return !text.isEmpty();
}

} // namespace corvane
