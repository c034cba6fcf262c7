#pragma once

#include "Corvane/foundation/coding/Json.h"

#include <string>
#include <utility>

namespace corvane {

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

    const CodingPath& codingPath() const { return path; }
    const Json& json() const& { return object; }
    Json json() && { return std::move(object); }

private:
    CodingPath path;
    Json object = Json::object();
};

} // namespace corvane

#include "Corvane/foundation/coding/JsonCoding.h"
