#pragma once

#include "Vellora/model/KeyValueEntry.h"
#include "Vellora/model/KeyValueRows.h"
#include "Vellora/model/TextLocalizer.h"

#include "Corvane/foundation/coding/HashCombine.h"
#include "Corvane/foundation/coding/RecordFields.h"

#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace vellora {

// How a filter record shows its values in rows: rounded to a whole number
// ("%d"), with two decimals ("%.2f") or as a percentage.
enum class FilterRowFormat { wholeNumber, decimal, percent };

// What every adjustment filter record shares, from its field table: a record
// holds one to four real values (its table, in order, with their coding keys,
// defaults as member initialisers and row labels) and a hidden flag, which
// takes no part in coding but does in equality. A record states
//     CodingKeys, fields(), headlineKey, rowFormat
// and derives from KeyframedFilterRecord<Record>.
template <typename Record>
class KeyframedFilterRecord {
public:
    // A hidden keyframe keeps its place and values but is not rendered.
    bool isHidden = false;

    // Every real value by its key.
    auto keyframedValues() const
    {
        std::map<typename Record::CodingKeys, double> values;
        corvane::recordFields::forEach<Record>([&](const auto& field) { values.emplace(field.key, self().*field.member); });
        return values;
    }

    // A visible record with the values of the map; a key the map lacks keeps
    // its default.
    template <typename KeyedValues>
    static Record fromKeyframedValues(const KeyedValues& values)
    {
        Record record;
        corvane::recordFields::forEach<Record>([&](const auto& field) {
            if (const auto found = values.find(field.key); found != values.end())
                record.*field.member = found->second;
        });
        return record;
    }

    // The localized title of the filter.
    QString headlineValue() const { return TextLocalizer::localize(Record::headlineKey); }

    // A text row per value, without a header.
    std::vector<KeyValueEntry> propertyEntries() const
    {
        return keyValueRows::propertyRows(self(), [](double value) {
            switch (Record::rowFormat) {
            case FilterRowFormat::wholeNumber: return KeyValueEntry::formatRounded(value);
            case FilterRowFormat::decimal: return KeyValueEntry::formatDouble(value);
            case FilterRowFormat::percent: return KeyValueEntry::formatPercent(value);
            }
            return KeyValueEntry::formatDouble(value);
        });
    }

    // The header with the title, then the value rows.
    std::vector<KeyValueEntry> keyValueEntries() const
    {
        std::vector<KeyValueEntry> rows{KeyValueEntry::header(headlineValue())};
        for (auto& row : propertyEntries())
            rows.push_back(std::move(row));
        return rows;
    }

    void encode(corvane::KeyedEncoder& encoder) const { corvane::recordFields::encode(self(), encoder); }
    // Every value is required; the result is visible.
    static Record decode(const corvane::KeyedDecoder& decoder) { return corvane::recordFields::decode(decoder, Record()); }

    friend bool operator==(const Record& left, const Record& right)
    {
        return left.isHidden == right.isHidden && corvane::recordFields::diff(left, right).empty();
    }

    // Agrees with equality: the values as compared (0 and -0 alike), then
    // the hidden flag.
    std::size_t hashValue() const
    {
        std::size_t seed = corvane::recordFields::hash(self());
        corvane::hashCombine(seed, isHidden);
        return seed;
    }

private:
    const Record& self() const { return static_cast<const Record&>(*this); }
};

} // namespace vellora

// Every filter record hashes as its `hashValue()`.
template <typename Record>
    requires std::derived_from<Record, vellora::KeyframedFilterRecord<Record>>
struct std::hash<Record> {
    std::size_t operator()(const Record& record) const noexcept { return record.hashValue(); }
};
