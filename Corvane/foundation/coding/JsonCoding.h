/*
 * Chooses at compile time how each type becomes JSON and comes back. The container forms call the
 * forms of their elements, so a vector of optional records is resolved layer by layer, with the
 * coding path extended by a key or an index on the way down. Constraints keep the partial
 * specialisations apart; two that fit a type equally well would not compile. The built-in decoders
 * check the JSON type first and the value second, and report failure by throwing, so no partly
 * filled value is returned.
 */
#pragma once

// The JSON forms of the coded types. Built in: bool, integers, reals, strings
// (std::string, QString), URLs (their absolute string), std::optional (null
// when absent), std::vector (array), dictionaries keyed by strings (object),
// dictionaries with other keys (the alternating array [key, value, ...]),
// enumerations with raw values (the raw value), and records that encode and
// decode themselves through KeyedEncoder and KeyedDecoder. Other types
// specialise JsonCoding.

#include "Corvane/foundation/coding/DecodingError.h"
#include "Corvane/foundation/collections/DictionaryHelpers.h"
#include "Corvane/foundation/coding/EncodingError.h"
#include "Corvane/foundation/coding/Json.h"
#include "Corvane/foundation/coding/KeyedDecoder.h"
#include "Corvane/foundation/coding/KeyedEncoder.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace corvane {

// The static decode must return exactly T by value; one that returns std::optional<T> or a
// reference does not make the type a record.
template <typename T>
concept KeyedRecord = requires(const T& value, KeyedEncoder& encoder, const KeyedDecoder& decoder) {
    value.encode(encoder);
    { T::decode(decoder) } -> std::same_as<T>;
};

// rawValue() has to return QString by value: a const QString& result is a reference type and fails
// same_as, so the type would not match.
template <typename T>
concept StringRawRepresentable = requires(const T& value) {
    { value.rawValue() } -> std::same_as<QString>;
    { T::fromRawValue(value.rawValue()) } -> std::convertible_to<std::optional<T>>;
};

template <typename T>
concept IntegerRawRepresentable = requires(const T& value) {
    { value.rawValue() } -> std::integral;
    { T::fromRawValue(value.rawValue()) } -> std::convertible_to<std::optional<T>>;
};

namespace coding {

// Null is tested first, so it is reported as valueNotFound even though the caller's type test is
// false for it too.
inline void require(const Json& json, bool isExpectedType, const char* typeName, const CodingPath& path)
{
    if (json.is_null())
        throw DecodingError::valueNotFound(typeName, path);
    if (!isExpectedType)
        throw DecodingError::typeMismatch(typeName, json, path);
}

// Works on a copy, so all elements of an array extend the same parent path.
inline CodingPath indexPath(const CodingPath& path, std::size_t index)
{
    CodingPath elementPath = path;
    elementPath.push_back("Index " + std::to_string(index));
    return elementPath;
}

inline std::string toStdString(const QString& text)
{
    return text.toStdString();
}

// The counterpart of the QString overload, so templates can convert either key type with the same
// call.
inline std::string toStdString(const std::string& text)
{
    return text;
}

// S cannot be deduced from the argument, so callers must name it.
template <typename S>
S fromStdString(const std::string& text)
{
    if constexpr (std::is_same_v<S, QString>)
        return QString::fromStdString(text);
    else
        return text;
}

} // namespace coding

// JSON already built (members written in an order of the caller's choosing).
template <>
struct JsonCoding<Json> {
    static Json encode(const Json& value, const CodingPath&) { return value; }
    // Nothing is checked here, not even for null, so the caller gets whatever JSON stood in this
    // place.
    static Json decode(const Json& json, const CodingPath&) { return json; }
};

template <>
struct JsonCoding<bool> {
    static Json encode(const bool& value, const CodingPath&) { return value; }
    static bool decode(const Json& json, const CodingPath& path)
    {
        coding::require(json, json.is_boolean(), "Bool", path);
        return json.get<bool>();
    }
};

// std::integral includes bool, which has its own form above; with the two apart, 1 is not read as
// true, nor true as 1.
template <typename T>
    requires(std::integral<T> && !std::same_as<T, bool>)
struct JsonCoding<T> {
    static Json encode(const T& value, const CodingPath&) { return value; }
    static T decode(const Json& json, const CodingPath& path)
    {
        coding::require(json, json.is_number(), "Int", path);
        // The unsigned test must come first, because is_number_integer() is true for unsigned
        // numbers as well, and one above 2^63 - 1 would not survive std::int64_t. std::in_range
        // then compares without sign conversion: 300 does not fit std::uint8_t, and -1 fits no
        // unsigned type.
        if (json.is_number_unsigned()) {
            if (const auto value = json.get<std::uint64_t>(); std::in_range<T>(value))
                return static_cast<T>(value);
        } else if (json.is_number_integer()) {
            if (const auto value = json.get<std::int64_t>(); std::in_range<T>(value))
                return static_cast<T>(value);
        } else {
            // A whole real in range, such as 3.0, is still that integer.
            const double value = json.get<double>();
            // digits leaves out the sign bit, so this is the maximum plus one: 2^31 for
            // std::int32_t. A power of two is exact as a double, while the maximum of a 64-bit
            // type would round up to it. Hence the strict comparison below, which keeps 2^63 away
            // from a cast to std::int64_t that would be undefined. For std::int32_t, 3.0 passes,
            // 3.5 fails the trunc test and 2147483648.0 fails the bound.
            const double upperBound = std::ldexp(1.0, std::numeric_limits<T>::digits);
            if (std::isfinite(value) && std::trunc(value) == value && value >= static_cast<double>(std::numeric_limits<T>::min()) && value < upperBound)
                return static_cast<T>(value);
        }
        throw DecodingError::dataCorrupted(path, "Parsed JSON number <" + json.dump() + "> does not fit in Int.");
    }
};

template <std::floating_point T>
struct JsonCoding<T> {
    static Json encode(const T& value, const CodingPath& path)
    {
        // JSON has no form for NaN or infinity, and nlohmann::json would write them as null, so
        // the loss would show only on reading.
        if (!std::isfinite(value))
            throw EncodingError(path, "Unable to encode " + std::to_string(value) + " directly in JSON.");
        return static_cast<double>(value);
    }
    static T decode(const Json& json, const CodingPath& path)
    {
        coding::require(json, json.is_number(), "Double", path);
        const double value = json.get<double>();
        // The range matters for types narrower than double: 1e39 is a finite double but exceeds
        // the largest float, about 3.4e38. Excess precision is not an error and is rounded by the
        // cast.
        if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<T>::max()))
            throw DecodingError::dataCorrupted(path, "Parsed JSON number <" + json.dump() + "> does not fit.");
        return static_cast<T>(value);
    }
};

template <typename T>
    requires(std::same_as<T, std::string> || std::same_as<T, QString>)
struct JsonCoding<T> {
    static Json encode(const T& value, const CodingPath&) { return coding::toStdString(value); }
    static T decode(const Json& json, const CodingPath& path)
    {
        coding::require(json, json.is_string(), "String", path);
        // get_ref reads the stored string without copying it, but throws the library's own
        // type_error for another JSON type, so the check above must come first.
        return coding::fromStdString<T>(json.get_ref<const std::string&>());
    }
};

template <>
struct JsonCoding<QUrl> {
    static Json encode(const QUrl& value, const CodingPath&) { return value.toString(QUrl::FullyEncoded).toStdString(); }
    static QUrl decode(const Json& json, const CodingPath& path)
    {
        coding::require(json, json.is_string(), "URL", path);
        const QUrl parsed(QString::fromStdString(json.get_ref<const std::string&>()), QUrl::StrictMode);
        // The empty string is refused as well, so an absent URL has to be an empty std::optional,
        // coded as null.
        if (parsed.isEmpty() || !parsed.isValid())
            throw DecodingError::dataCorrupted(path, "Invalid URL string.");
        // A written URL may leave characters bare that its encoded form escapes
        // (a second '#' in a fragment); QUrl keeps them as written and then finds
        // it unequal to its own encoding. Taking the encoded form keeps a decoded
        // URL equal to itself after saving.
        return QUrl(parsed.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    }
};

// An optional adds no level to the JSON, so the path is passed on unchanged. In a nested optional,
// null is read as the outer one being empty.
template <typename T>
struct JsonCoding<std::optional<T>> {
    static Json encode(const std::optional<T>& value, const CodingPath& path)
    {
        return value ? JsonCoding<T>::encode(*value, path) : Json(nullptr);
    }
    static std::optional<T> decode(const Json& json, const CodingPath& path)
    {
        if (json.is_null())
            return std::nullopt;
        return JsonCoding<T>::decode(json, path);
    }
};

template <typename T>
struct JsonCoding<std::vector<T>> {
    static Json encode(const std::vector<T>& values, const CodingPath& path)
    {
        // A default Json is null, so without an explicit array an empty vector would be written as
        // null, which decode refuses.
        Json array = Json::array();
        for (std::size_t index = 0; index < values.size(); ++index)
            array.push_back(JsonCoding<T>::encode(values[index], coding::indexPath(path, index)));
        return array;
    }
    static std::vector<T> decode(const Json& json, const CodingPath& path)
    {
        coding::require(json, json.is_array(), "Array", path);
        std::vector<T> values;
        values.reserve(json.size());
        for (std::size_t index = 0; index < json.size(); ++index)
            values.push_back(JsonCoding<T>::decode(json[index], coding::indexPath(path, index)));
        return values;
    }
};

template <Dictionary D>
    requires(std::same_as<typename D::key_type, std::string> || std::same_as<typename D::key_type, QString>)
struct JsonCoding<D> {
    using V = typename D::mapped_type;
    static Json encode(const D& dictionary, const CodingPath& path)
    {
        // An explicit object for the same reason as in the vector form: an empty dictionary must
        // come out as {}.
        Json object = Json::object();
        for (const auto& [key, value] : dictionary) {
            CodingPath memberPath = path;
            memberPath.push_back(coding::toStdString(key));
            object[memberPath.back()] = JsonCoding<V>::encode(value, memberPath);
        }
        return object;
    }
    static D decode(const Json& json, const CodingPath& path)
    {
        coding::require(json, json.is_object(), "Dictionary", path);
        D dictionary;
        for (const auto& [key, value] : json.items()) {
            CodingPath memberPath = path;
            memberPath.push_back(key);
            dictionary.insert_or_assign(coding::fromStdString<typename D::key_type>(key), JsonCoding<V>::decode(value, memberPath));
        }
        return dictionary;
    }
};

// Keys that are not strings: an array alternating keys and values; a later
// duplicate key wins.
template <Dictionary D>
    requires(!std::same_as<typename D::key_type, std::string> && !std::same_as<typename D::key_type, QString>)
struct JsonCoding<D> {
    using K = typename D::key_type;
    using V = typename D::mapped_type;
    static Json encode(const D& dictionary, const CodingPath& path)
    {
        Json array = Json::array();
        for (const auto& [key, value] : dictionary) {
            // array.size() is the index the next element will get, so the second pair has its key
            // at Index 2 and its value at Index 3, the same places that decode reports.
            array.push_back(JsonCoding<K>::encode(key, coding::indexPath(path, array.size())));
            array.push_back(JsonCoding<V>::encode(value, coding::indexPath(path, array.size())));
        }
        return array;
    }
    static D decode(const Json& json, const CodingPath& path)
    {
        coding::require(json, json.is_array(), "Array", path);
        // An odd length means a key without a value. The loop relies on this test, since it reads
        // json[index + 1] without a bounds check.
        if (json.size() % 2 != 0)
            throw DecodingError::dataCorrupted(path, "Expected collection of key-value pairs; encountered odd-length array instead.");
        D dictionary;
        for (std::size_t index = 0; index < json.size(); index += 2) {
            // The key is decoded in a statement of its own, so its error comes before that of its
            // value; within one call the order of evaluating arguments is not fixed.
            K key = JsonCoding<K>::decode(json[index], coding::indexPath(path, index));
            dictionary.insert_or_assign(std::move(key), JsonCoding<V>::decode(json[index + 1], coding::indexPath(path, index + 1)));
        }
        return dictionary;
    }
};

// A type that is also a record or a dictionary is left to that form, which keeps the
// specialisations from overlapping.
template <typename T>
    requires((StringRawRepresentable<T> || IntegerRawRepresentable<T>) && !KeyedRecord<T> && !Dictionary<T>)
struct JsonCoding<T> {
    using Raw = std::remove_cvref_t<decltype(std::declval<const T&>().rawValue())>;
    static Json encode(const T& value, const CodingPath& path) { return JsonCoding<Raw>::encode(value.rawValue(), path); }
    static T decode(const Json& json, const CodingPath& path)
    {
        // A wrong JSON type or an integer out of range already fails in the raw type's decoder;
        // what is left for the test below is a well-formed raw value that fromRawValue does not
        // accept.
        const Raw raw = JsonCoding<Raw>::decode(json, path);
        const std::optional<T> value = T::fromRawValue(raw);
        if (!value)
            throw DecodingError::dataCorrupted(path, rawValueMismatchDescription(json));
        return *value;
    }

private:
    // A type can supply its own wording in a static member rawValueMismatch, which must convert to
    // std::string; otherwise the JSON itself is quoted.
    static std::string rawValueMismatchDescription(const Json& json)
    {
        if constexpr (requires { T::rawValueMismatch; })
            return std::string(T::rawValueMismatch);
        else
            return "Cannot initialize from invalid raw value " + json.dump() + ".";
    }
};

template <KeyedRecord T>
struct JsonCoding<T> {
    static Json encode(const T& value, const CodingPath& path)
    {
        KeyedEncoder container(path);
        value.encode(container);
        // json() is called on an rvalue, which gives the container up, so everything must be
        // written to it before this point.
        return std::move(container).json();
    }
    // The KeyedDecoder is a temporary that refers to json and is gone once T::decode returns, so a
    // record must not keep it or a reference to it.
    static T decode(const Json& json, const CodingPath& path) { return T::decode(KeyedDecoder(json, path)); }
};

} // namespace corvane
