#pragma once

#include "Corvane/foundation/DecodingError.h"
#include "Corvane/foundation/DictionaryHelpers.h"
#include "Corvane/foundation/Json.h"
#include "Corvane/foundation/KeyedDecodingContainerError.h"

#include <QtCore/QString>

#include <optional>
#include <string>
#include <type_traits>

namespace corvane {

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

    // A dictionary keyed by an enumeration with string raw values. Read as a
    // JSON object keyed by raw values, where an unknown name throws
    // KeyedDecodingContainerError; when the value is no such object, read in
    // the alternating [key, value, ...] form instead, whose error is the one thrown.
    template <Dictionary D>
    D decodeRawKeyedDict(const std::string& key) const
    {
        using K = typename D::key_type;
        using Raw = std::remove_cvref_t<decltype(std::declval<const K&>().rawValue())>;
        std::optional<RebindDictionary<D, Raw, typename D::mapped_type>> byRawValue;
        try {
            byRawValue = decode<RebindDictionary<D, Raw, typename D::mapped_type>>(key);
        } catch (const DecodingError&) {
            return decode<D>(key);
        }
        const auto mapped = mapKeys(*byRawValue, [](const Raw& raw) {
            const std::optional<K> mappedKey = K::fromRawValue(raw);
            if (!mappedKey)
                throw KeyedDecodingContainerError(KeyedDecodingContainerError::Code::unexpectedRawRepresentableKeyValue);
            return *mappedKey;
        });
        return D(mapped.begin(), mapped.end());
    }

private:
    CodingPath memberPath(const std::string& key) const;

    const Json& object;
    CodingPath path;
};

} // namespace corvane

#include "Corvane/foundation/JsonCoding.h"
