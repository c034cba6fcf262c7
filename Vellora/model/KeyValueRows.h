#pragma once

#include "Vellora/model/KeyValueEntry.h"
#include "Vellora/model/PropertyDifferenciable.h"
#include "Vellora/model/TextLocalizer.h"

#include "Corvane/foundation/coding/RecordFields.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

// The rows of a settings record, from its field table: one text row per field
// the table lists (`listedAs`), in table order, labelled by the localized
// label key, the value written by the formatter that fits its type.
namespace vellora::keyValueRows {

inline QString valueText(std::int64_t value) { return KeyValueEntry::formatInteger(value); }
inline QString valueText(double value) { return KeyValueEntry::formatDouble(value); }
inline QString valueText(bool value) { return KeyValueEntry::formatBool(value); }
inline QString valueText(const QString& value) { return KeyValueEntry::formatMetadata(value); }
inline QString valueText(const std::optional<QString>& value) { return KeyValueEntry::formatMetadata(value); }
inline QString valueText(const std::optional<QUrl>& value) { return KeyValueEntry::formatURL(value); }
inline QString valueText(const std::optional<platform::Rect>& value) { return KeyValueEntry::formatRect(value); }

// An enumeration shows its localized description, or its title.
template <typename T>
    requires requires(const T& value) { value.localizedDescription(); } || requires(const T& value) { value.title(); }
QString valueText(const T& value)
{
    if constexpr (requires { value.localizedDescription(); })
        return value.localizedDescription();
    else
        return value.title();
}

// The text rows, each value written by `format`.
template <typename Record, typename Format>
std::vector<KeyValueEntry> propertyRows(const Record& record, Format&& format)
{
    std::vector<KeyValueEntry> rows;
    corvane::recordFields::forEach<Record>([&](const auto& field) {
        if (field.rowLabel)
            rows.push_back(KeyValueEntry::text(TextLocalizer::localize(field.rowLabel), format(record.*field.member)));
    });
    return rows;
}

// The header, then the text rows; nothing at all for a record that lists
// nothing at its default value and is at it.
template <typename Record>
std::vector<KeyValueEntry> recordRows(const Record& record, const char* headerKey, bool listsAtDefault)
{
    if (!listsAtDefault && isIdentity(record))
        return {};
    std::vector<KeyValueEntry> rows{KeyValueEntry::header(TextLocalizer::localize(headerKey))};
    for (auto& row : propertyRows(record, [](const auto& value) { return valueText(value); }))
        rows.push_back(std::move(row));
    return rows;
}

} // namespace vellora::keyValueRows
