#pragma once

#include "Corvane/foundation/coding/DecodingError.h"
#include "Corvane/foundation/coding/HashCombine.h"
#include "Corvane/foundation/coding/KeyedDecoder.h"
#include "Corvane/foundation/coding/KeyedEncoder.h"
#include "Corvane/foundation/coding/RecordField.h"
#include "Corvane/foundation/defaults/TypedUserDefaults.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>

// What a record's field table (RecordField.h) gives it: encoding in table
// order, decoding as strict or tolerant as each field says with every value
// range-checked, the difference set, and the saves and restores of its
// remembered fields. A record states its table as `static auto fields()`.
namespace corvane::recordFields {

template <typename T>
inline constexpr bool isOptional = false;
template <typename T>
inline constexpr bool isOptional<std::optional<T>> = true;

template <typename Record, typename Visit>
void forEach(Visit&& visit)
{
    std::apply([&](const auto&... field) { (visit(field), ...); }, Record::fields());
}

template <typename Field>
std::string keyOf(const Field& field)
{
    return std::string(field.key.rawText());
}

template <typename Record>
void encode(const Record& record, KeyedEncoder& encoder)
{
    forEach<Record>([&](const auto& field) { encoder.encode(keyOf(field), record.*field.member); });
}

// Reads every field of the table into `record` (the values of fields outside
// the table stay as given).
template <typename Record>
Record decode(const KeyedDecoder& decoder, Record record)
{
    forEach<Record>([&](const auto& field) {
        using Value = typename std::remove_cvref_t<decltype(field)>::ValueType;
        const std::string key = keyOf(field);
        if (field.fallback) {
            try {
                Value value = decoder.decode<Value>(key);
                record.*field.member = field.isAccepted(value) ? std::move(value) : *field.fallback;
            } catch (const DecodingError&) {
                record.*field.member = *field.fallback;
            }
            return;
        }
        Value value = decoder.decode<Value>(key);
        if (!field.isAccepted(value)) {
            CodingPath path = decoder.codingPath();
            path.push_back(key);
            std::string reason = "The value is outside the accepted range.";
            if constexpr (std::is_arithmetic_v<Value>) {
                if (field.range) {
                    std::ostringstream found;
                    found << value;
                    reason = "The value " + found.str() + " is outside the accepted range, " + field.range->text() + ".";
                }
            }
            throw DecodingError::dataCorrupted(path, reason);
        }
        record.*field.member = std::move(value);
    });
    return record;
}

template <typename Record>
auto diff(const Record& left, const Record& right)
{
    using Key = std::remove_cvref_t<decltype(std::get<0>(Record::fields()).key)>;
    std::set<Key> keys;
    forEach<Record>([&](const auto& field) {
        if (!field.ignoredByDiff && !field.isSame(left.*field.member, right.*field.member))
            keys.insert(field.key);
    });
    return keys;
}

// Combines the hashes of the compared fields in table order; a field with a
// comparison of its own needs a hash that agrees with it.
template <typename Record>
std::size_t hash(const Record& record)
{
    std::size_t seed = 0;
    forEach<Record>([&](const auto& field) {
        using Value = typename std::remove_cvref_t<decltype(field)>::ValueType;
        if (!field.ignoredByDiff)
            corvane::hashCombine<Value>(seed, record.*field.member);
    });
    return seed;
}

template <typename Record>
void saveRemembered(const Record& record, const TypedUserDefaults& defaults)
{
    forEach<Record>([&](const auto& field) {
        using Field = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_void_v<typename Field::LastUsedKeyType>)
            return;
        else if constexpr (isOptional<typename Field::ValueType>)
            defaults.setOpt(*field.lastUsed, record.*field.member);
        else
            defaults.set(*field.lastUsed, record.*field.member);
    });
}

template <typename Record>
void restoreRemembered(Record& record, const TypedUserDefaults& defaults)
{
    forEach<Record>([&](const auto& field) {
        if constexpr (!std::is_void_v<typename std::remove_cvref_t<decltype(field)>::LastUsedKeyType>) {
            auto value = defaults[*field.lastUsed];
            // A stored value outside the field's range gives the key's default.
            record.*field.member = field.isAccepted(value) ? std::move(value) : field.lastUsed->value();
        }
    });
}

} // namespace corvane::recordFields
