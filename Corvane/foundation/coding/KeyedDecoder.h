#pragma once

#include "Corvane/foundation/coding/DecodingError.h"
#include "Corvane/foundation/collections/DictionaryHelpers.h"
#include "Corvane/foundation/coding/Json.h"
#include "Corvane/foundation/coding/KeyedDecodingContainerError.h"

#include <QtCore/QString>

#include <optional>
#include <string>
#include <type_traits>

namespace corvane {

namespace coding {

// A dictionary keyed by an enumeration with string raw values, from `json`:
// read as a JSON object keyed by raw values, where a name that is the raw value
// of no key throws `UnknownKey`; when `json` is no such object, read in the
// alternating [key, value, ...] form instead, whose error is the one thrown.
template <typename UnknownKey, Dictionary D>
D decodeRawKeyedDictionary(const Json& json, const CodingPath& path)
{
    using K = typename D::key_type;
    using Raw = std::remove_cvref_t<decltype(std::declval<const K&>().rawValue())>;
    using ByRawValue = RebindDictionary<D, Raw, typename D::mapped_type>;
    std::optional<ByRawValue> byRawValue;
    try {
        byRawValue = JsonCoding<ByRawValue>::decode(json, path);
    } catch (const DecodingError&) {
        return JsonCoding<D>::decode(json, path);
    }
    const auto mapped = mapKeys(*byRawValue, [](const Raw& raw) {
        const std::optional<K> key = K::fromRawValue(raw);
        if (!key)
            throw UnknownKey(UnknownKey::Code::unexpectedRawRepresentableKeyValue);
        return *key;
    });
    return D(mapped.begin(), mapped.end());
}

} // namespace coding

// Reads a record from a JSON object. Strict: a missing key throws keyNotFound,
// null where a value is required valueNotFound, another JSON type
// typeMismatch, an unacceptable value dataCorrupted, each with its coding
// path. A record decodes itself with
//     static Record decode(const KeyedDecoder& container);
// The decoder refers to `object`, which must outlive it.
class KeyedDecoder {
public:
    // Throws typeMismatch when `object` is not a JSON object.
    explicit KeyedDecoder(const Json& object, CodingPath codingPath = {});

    bool contains(const std::string& key) const { return object.contains(key); }
    const CodingPath& codingPath() const { return path; }

    // The value under `key` as a T; an optional T gives none for null, but the
    // key must still be there.
    template <typename T>
    T decode(const std::string& key) const
    {
        const auto member = object.find(key);
        if (member == object.end())
            throw DecodingError::keyNotFound(key, path);
        return JsonCoding<T>::decode(*member, memberPath(key));
    }

    // `decode` with the type taken from the field it fills:
    //     container.implicitDecode("passes", settings.passes);
    template <typename T>
    void implicitDecode(const std::string& key, T& field) const
    {
        field = decode<T>(key);
    }

    // The dictionary under `key` as coding::decodeRawKeyedDictionary reads it;
    // an unknown name throws KeyedDecodingContainerError.
    template <Dictionary D>
    D decodeRawKeyedDict(const std::string& key) const
    {
        const auto member = object.find(key);
        if (member == object.end())
            throw DecodingError::keyNotFound(key, path);
        return coding::decodeRawKeyedDictionary<KeyedDecodingContainerError, D>(*member, memberPath(key));
    }

private:
    CodingPath memberPath(const std::string& key) const;

    const Json& object;
    CodingPath path;
};

} // namespace corvane

#include "Corvane/foundation/coding/JsonCoding.h"
