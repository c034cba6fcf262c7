/*
 * Finds the first link in a text with one shared regular expression and gives its range without
 * the closing punctuation. create() builds a detector for links alone; firstMatch() then trims the
 * match from its end.
 */
#include "Platform/foundation/DataDetector.h"

namespace platform {

namespace {

const QRegularExpression& linkExpression()
{
    static const QRegularExpression expression(QStringLiteral(
        R"(\b[a-z][a-z0-9+.\-]*://[^\s<>"]+)"
        R"(|\bmailto:[^\s<>"]+)"
        R"(|\b[a-z0-9._%+\-]+@(?:[a-z0-9\-]+\.)+[a-z]{2,}\b)"
        R"(|\b(?:[a-z0-9](?:[a-z0-9\-]*[a-z0-9])?\.)+[a-z]{2,}(?::\d{1,5})?(?:[/?#][^\s<>"]*)?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

bool isTrailingPunctuation(QChar character)
{
    return QStringView(u".,;:!?'\")]").contains(character);
}

} // namespace

DataDetector::DataDetector(QRegularExpression detectorExpression)
    : expression(std::move(detectorExpression))
{
}

std::optional<DataDetector> DataDetector::create(TextCheckingType type)
{
    if (type != TextCheckingType::link)
        return std::nullopt;
    return DataDetector(linkExpression());
}

std::optional<IndexRange> DataDetector::firstMatch(const QString& text) const
{
    const auto match = expression.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // In "(example.org/a)." the match runs from 1 to 16; dropping the full stop and the bracket
    // gives [1, 14).
    auto end = match.capturedEnd();
    while (end > match.capturedStart() && isTrailingPunctuation(text[end - 1]))
        --end;
    return IndexRange{static_cast<int>(match.capturedStart()), static_cast<int>(end)};
}

} // namespace platform
