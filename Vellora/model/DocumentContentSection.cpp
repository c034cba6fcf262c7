#include "Vellora/model/DocumentContentSection.h"

#include <algorithm>

namespace vellora {

namespace {

struct SectionRow {
    DocumentContentSection::Case section;
    const char* rawValue;
};

// In section order. Two raw values differ from their case names.
constexpr std::array<SectionRow, 6> sectionRows{{
    {DocumentContentSection::frames, "importer"},
    {DocumentContentSection::transforms, "transforms"},
    {DocumentContentSection::adjustments, "adjustments"},
    {DocumentContentSection::blending, "blending"},
    {DocumentContentSection::preview, "speed"},
    {DocumentContentSection::export_, "export"},
}};

std::size_t positionOf(DocumentContentSection::Case section)
{
    return static_cast<std::size_t>(std::ranges::find(sectionRows, section, &SectionRow::section) - sectionRows.begin());
}

} // namespace

DocumentContentSection::DecodingErrors::DecodingErrors(Case value)
    : std::runtime_error("Raw value mismatch"), errorCase(value)
{
}

QString DocumentContentSection::DecodingErrors::rawValue() const
{
    return QStringLiteral("Raw value mismatch");
}

QString DocumentContentSection::rawValue() const
{
    return QString::fromLatin1(sectionRows[positionOf(value_)].rawValue);
}

std::optional<DocumentContentSection> DocumentContentSection::fromRawValue(const QString& rawValue)
{
    const auto found = std::ranges::find_if(sectionRows, [&](const SectionRow& row) { return rawValue == QLatin1String(row.rawValue); });
    if (found == sectionRows.end())
        return std::nullopt;
    return DocumentContentSection(found->section);
}

std::optional<DocumentContentSection> DocumentContentSection::previous() const
{
    const std::size_t position = positionOf(value_);
    if (position == 0)
        return std::nullopt;
    return DocumentContentSection(sectionRows[position - 1].section);
}

std::optional<DocumentContentSection> DocumentContentSection::next() const
{
    const std::size_t position = positionOf(value_) + 1;
    if (position == sectionRows.size())
        return std::nullopt;
    return DocumentContentSection(sectionRows[position].section);
}

} // namespace vellora
