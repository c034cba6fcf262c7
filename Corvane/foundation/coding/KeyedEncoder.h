#pragma once

#include "Corvane/foundation/coding/Json.h"
#include "Corvane/foundation/collections/DictionaryHelpers.h"

#include <string>
#include <utility>

namespace corvane {

namespace coding {

// A dictionary keyed by an enumeration with string raw values, keyed by the
// raw values instead: what coding::decodeRawKeyedDictionary reads back.
template <Dictionary D>
auto keyedByRawValues(const D& dictionary)
{
    return mapKeys(dictionary, [](const typename D::key_type& key) { return key.rawValue(); });
}

} // namespace coding

// Writes a record as a JSON object, one member per `encode` call, in call
// order. A record codes itself with
//     void encode(KeyedEncoder& container) const;
// and an absent optional is written as null.
class KeyedEncoder {
public:
    explicit KeyedEncoder(CodingPath codingPath = {}) : path(std::move(codingPath)) {}

    template <typename T>
    void encode(const std::string& key, const T& value)
    {
        CodingPath memberPath = path;
        memberPath.push_back(key);
        object[key] = JsonCoding<T>::encode(value, memberPath);
    }

    // A dictionary keyed by an enumeration with string raw values, as a JSON
    // object under `key` whose member names are the raw values.
    template <Dictionary D>
    void encodeDict(const std::string& key, const D& dictionary)
    {
        encode(key, coding::keyedByRawValues(dictionary));
    }

    const CodingPath& codingPath() const { return path; }
    const Json& json() const& { return object; }
    Json json() && { return std::move(object); }

private:
    CodingPath path;
    Json object = Json::object();
};

} // namespace corvane

#include "Corvane/foundation/coding/JsonCoding.h"
