#pragma once

#include "Platform/foundation/ValueLimits.h"

#include <optional>
#include <type_traits>

namespace corvane {

// One field of a settings record, declared once in the record's field table:
// the coding key (a string enumeration whose raw value is the JSON key), the
// member, and how the field is checked, compared, decoded and remembered.
// The table's order is the order the record is written in.
//
//     static auto fields()
//     {
//         return std::tuple{
//             field(CodingKeys::method, &ImageBlending::method),
//             field(CodingKeys::window, &ImageBlending::window).limitedTo(blendingWindow).rememberedAs(lastWindowKey),
//         };
//     }
//
// RecordFields.h turns the table into coding, differences and last-used saves.
template <typename Key, typename Record, typename Value, typename LastUsedKey = void>
struct RecordField {
    using ValueType = Value;
    using LastUsedKeyType = LastUsedKey;

    Key key;
    Value Record::*member;
    // An accepted value; anything else is refused by the decoder.
    bool (*accepts)(const Value&) = nullptr;
    // The range of a number, named in the reason when a decoded value lies outside it.
    const platform::ValueRange<Value>* range = nullptr;
    // How two values compare for the difference set; `==` when not given.
    bool (*same)(const Value&, const Value&) = nullptr;
    // Never part of the difference set.
    bool ignoredByDiff = false;
    // Tolerant decoding: a missing, null or unacceptable value gives this one.
    std::optional<Value> fallback;
    // The typed user-defaults key of the last-used value, when remembered.
    const LastUsedKey* lastUsed = nullptr;
    // The localization key of the field's label where the record lists it.
    const char* rowLabel = nullptr;

    RecordField limitedTo(bool (*check)(const Value&)) const
    {
        RecordField copy = *this;
        copy.accepts = check;
        return copy;
    }
    // One of the ranges of platform::ValueLimits, which outlive every table.
    RecordField limitedTo(const platform::ValueRange<Value>& accepted) const
    {
        RecordField copy = *this;
        copy.range = &accepted;
        return copy;
    }
    RecordField comparedBy(bool (*equal)(const Value&, const Value&)) const
    {
        RecordField copy = *this;
        copy.same = equal;
        return copy;
    }
    RecordField notCompared() const
    {
        RecordField copy = *this;
        copy.ignoredByDiff = true;
        return copy;
    }
    RecordField tolerant(Value valueWhenUnusable) const
    {
        RecordField copy = *this;
        copy.fallback = std::move(valueWhenUnusable);
        return copy;
    }
    template <typename UserDefaultsKey>
    RecordField<Key, Record, Value, UserDefaultsKey> rememberedAs(const UserDefaultsKey& lastUsedKey) const
    {
        return {key, member, accepts, range, same, ignoredByDiff, fallback, &lastUsedKey, rowLabel};
    }
    RecordField listedAs(const char* label) const
    {
        RecordField copy = *this;
        copy.rowLabel = label;
        return copy;
    }

    bool isSame(const Value& left, const Value& right) const { return same ? same(left, right) : left == right; }
    bool isAccepted(const Value& value) const
    {
        if constexpr (std::is_arithmetic_v<Value>) {
            if (range && !range->contains(value))
                return false;
        }
        return !accepts || accepts(value);
    }
};

template <typename Key, typename Record, typename Value>
RecordField<Key, Record, Value> field(Key key, Value Record::*member)
{
    return {key, member, nullptr, nullptr, nullptr, false, std::nullopt, nullptr, nullptr};
}

} // namespace corvane
