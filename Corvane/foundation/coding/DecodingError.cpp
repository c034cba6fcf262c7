/*
 * Builds decoding errors whose what() text is complete from construction: kind, place and
 * explanation are joined into one message, and the same parts also stay readable one by one. The
 * factories choose the kind and the wording, while the constructor does the joining. A new kind
 * therefore needs its name in kindName as well.
 */
#include "Corvane/foundation/coding/DecodingError.h"

namespace corvane {

namespace {

const char* kindName(DecodingError::Kind kind)
{
    switch (kind) {
    case DecodingError::Kind::typeMismatch:
        return "type mismatch";
    case DecodingError::Kind::valueNotFound:
        return "value not found";
    case DecodingError::Kind::keyNotFound:
        return "key not found";
    case DecodingError::Kind::dataCorrupted:
        return "data corrupted";
    }
    return "";
}

std::string jsonTypeName(const Json& json)
{
    switch (json.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a Boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "a dictionary";
    default:
        return "something else";
    }
}

} // namespace

// The base class is initialised before the members, so the message is built while codingPath and
// debugDescription still hold their text; only then are they moved.
DecodingError::DecodingError(Kind kind, CodingPath codingPath, std::string debugDescription)
    : std::runtime_error(std::string(kindName(kind)) + " at " + describeCodingPath(codingPath) + ": " + debugDescription)
    , errorKind(kind)
    , path(std::move(codingPath))
    , description(std::move(debugDescription))
{
}

DecodingError DecodingError::keyNotFound(const std::string& key, const CodingPath& codingPath)
{
    DecodingError error(Kind::keyNotFound, codingPath, "No value associated with key \"" + key + "\".");
    error.key = key;
    return error;
}

DecodingError DecodingError::typeMismatch(const std::string& expectedType, const Json& found, const CodingPath& codingPath)
{
    // A string found where "Int" was expected under a.Index 2 reads: type mismatch at a.Index 2:
    // Expected to decode Int but found a string instead.
    return {Kind::typeMismatch, codingPath, "Expected to decode " + expectedType + " but found " + jsonTypeName(found) + " instead."};
}

DecodingError DecodingError::valueNotFound(const std::string& expectedType, const CodingPath& codingPath)
{
    return {Kind::valueNotFound, codingPath, "Expected " + expectedType + " value but found null instead."};
}

DecodingError DecodingError::dataCorrupted(const CodingPath& codingPath, const std::string& debugDescription)
{
    return {Kind::dataCorrupted, codingPath, debugDescription};
}

} // namespace corvane
