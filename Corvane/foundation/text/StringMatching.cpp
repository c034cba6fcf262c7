/*
 * Checks entered text and pulls out regex captures by handing the work on: patterns to
 * RegularExpression, dates and phone numbers to their own recognisers, the remaining item types to
 * a platform detector. Nothing here trims the text before passing it on.
 */
#include "Corvane/foundation/text/StringMatching.h"

#include "Corvane/foundation/dates/DateRecognition.h"
#include "Corvane/foundation/text/PhoneNumberRecognition.h"
#include "Corvane/foundation/text/RegularExpression.h"

#include "Platform/foundation/DataDetector.h"

namespace corvane {

namespace {

// Anchored at both ends (\z, not $, which would admit a final line break).
const RegularExpression& emailExpression()
{
    // Built on the first call and shared afterwards. Only ASCII is admitted, and the part after
    // the last dot needs at least two letters, so a numeric ending fails.
    static const RegularExpression expression(QStringLiteral("^(?:[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,64})\\z"));
    return expression;
}

} // namespace

std::vector<std::vector<QString>> captureMatches(const QString& text, const QString& pattern, RegexOptions options)
{
    return RegularExpression(pattern, options).captureMatches(text);
}

std::vector<std::vector<QString>> caseInsensitiveCaptureMatches(const QString& text, const QString& pattern)
{
    return captureMatches(text, pattern, RegexOption::caseInsensitive);
}

bool isValidEmail(const QString& text)
{
    return emailExpression().finds(text);
}

bool isValidLink(const QString& text)
{
    return isValid(text, platform::TextCheckingType::link);
}

bool isValid(const QString& text, platform::TextCheckingType type)
{
    if (type == platform::TextCheckingType::date)
        return isOneDate(text);
    if (type == platform::TextCheckingType::phoneNumber)
        return isOnePhoneNumber(text);
    const auto detector = platform::DataDetector::create(type);
    if (!detector)
        return false;
    // Lengths are compared in UTF-16 units: a 10-unit match in an 11-unit text is refused, even if
    // the extra unit is a space.
    const auto range = detector->firstMatch(text);
    return range && range->count() == text.size();
}

bool isValidMessage(const QString& text)
{
    return !text.isEmpty();
}

} // namespace corvane
