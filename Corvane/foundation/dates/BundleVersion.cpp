/*
 * Reads a dotted version text into three numbers, writes them back as text and compares them with
 * the main bundle's version. Unreadable parts become 0 instead of failing, so rawValue may differ
 * from the text that was read.
 */
#include "Corvane/foundation/dates/BundleVersion.h"

#include "Corvane/foundation/files/BundleInformation.h"
#include "Corvane/foundation/text/StringHelpers.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace corvane {

namespace {

std::int64_t parsePart(const QString& part)
{
    const std::string text = part.toStdString();
    const char* first = text.data();
    const char* last = first + text.size();
    const bool hasSign = first != last && (*first == '+' || *first == '-');
    const char* digits = first + (hasSign ? 1 : 0);
    // An empty part, a lone sign or one stray character makes the whole part 0: 3b gives 0, not 3.
    if (digits == last || !std::all_of(digits, last, [](char character) { return character >= '0' && character <= '9'; }))
        return 0;
    std::int64_t value = 0;
    // from_chars takes a minus sign but no plus sign.
    const auto [end, error] = std::from_chars(*first == '+' ? digits : first, last, value);
    // A number too large for 64 bits sets the error and gives 0.
    return (error == std::errc() && end == last) ? value : 0;
}

} // namespace

BundleVersion BundleVersion::fromString(const QString& text)
{
    const auto trimmed = strip(text);
    const auto parts = (trimmed.isEmpty() ? QStringLiteral("0.0.0") : trimmed).split(QLatin1Char('.'));
    // Missing parts count as 0 and those past the third are ignored: 2.5 gives 2, 5, 0.
    const auto part = [&](qsizetype index) { return index < parts.size() ? parsePart(parts[index]) : 0; };
    return {part(0), part(1), part(2)};
}

QString BundleVersion::rawValue() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

bool BundleVersion::isCurrent() const
{
    return *this == BundleInformation::main().version();
}

} // namespace corvane
