#pragma once

#include "Corvane/foundation/coding/Json.h"

#include <stdexcept>
#include <string>

namespace corvane {

// Why a value could not be decoded, and where: a required key is missing, a
// value has another JSON type, a required value is null, or the value is of
// the right type but unacceptable (a number out of range, an unknown raw
// value, data that is no JSON at all).
class DecodingError : public std::runtime_error {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

    DecodingError(Kind kind, CodingPath codingPath, std::string debugDescription);

    static DecodingError keyNotFound(const std::string& key, const CodingPath& codingPath);
    // `expectedType` is the coded type's name ("Int", "String", ...).
    static DecodingError typeMismatch(const std::string& expectedType, const Json& found, const CodingPath& codingPath);
    static DecodingError valueNotFound(const std::string& expectedType, const CodingPath& codingPath);
    static DecodingError dataCorrupted(const CodingPath& codingPath, const std::string& debugDescription);

    Kind kind() const { return errorKind; }
    const CodingPath& codingPath() const { return path; }
    const std::string& debugDescription() const { return description; }
    // The key that keyNotFound names; empty for the other kinds.
    const std::string& missingKey() const { return key; }

private:
    Kind errorKind;
    CodingPath path;
    std::string description;
    std::string key;
};

} // namespace corvane
