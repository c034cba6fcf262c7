#include "Vellora/model/FilenameFilterMethod.h"

#include "Vellora/model/TextLocalizer.h"

#include <algorithm>

namespace vellora {

namespace {

struct MethodRow {
    FilenameFilterMethod::Case method;
    const char* rawValue;
    const char* titleKey;
};

constexpr std::array<MethodRow, 4> methodRows{{
    {FilenameFilterMethod::noFiltering, "no_filtering", "FilenameMatchFilteringNoFiltering"},
    {FilenameFilterMethod::matchPrefix, "match_prefix", "FilenameMatchFilteringMatchPrefix"},
    {FilenameFilterMethod::matchSuffix, "match_suffix", "FilenameMatchFilteringMatchSuffix"},
    {FilenameFilterMethod::matchRegex, "match_regex", "FilenameMatchFilteringMatchRegex"},
}};

const MethodRow& rowOf(FilenameFilterMethod::Case method)
{
    return *std::ranges::find(methodRows, method, &MethodRow::method);
}

} // namespace

QString FilenameFilterMethod::rawValue() const
{
    return QString::fromLatin1(rowOf(value_).rawValue);
}

std::optional<FilenameFilterMethod> FilenameFilterMethod::fromRawValue(const QString& rawValue)
{
    const auto found = std::ranges::find_if(methodRows, [&](const MethodRow& row) { return rawValue == QLatin1String(row.rawValue); });
    if (found == methodRows.end())
        return std::nullopt;
    return FilenameFilterMethod(found->method);
}

QString FilenameFilterMethod::localizedDescription() const
{
    return TextLocalizer::localize(QString::fromLatin1(rowOf(value_).titleKey));
}

} // namespace vellora
