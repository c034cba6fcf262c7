/*
 * Writes a property-list dictionary as JSON text and reads it back. Each value is wrapped in an
 * object with a "type" and a "value", so kinds that look alike in JSON, such as a date and an
 * integer, stay distinct. encodeValue and decodeValue mirror each other and recurse through arrays
 * and dictionaries, so a type name changed in one must change in the other. Both readers share one
 * depth-bounded parse; one then rejects the text at the first bad value, while the other keeps the
 * entries that decode and names the rest.
 */
#include "Platform/foundation/PropertyListSerialization.h"

#include "Platform/foundation/JsonParser.h"
#include "Platform/foundation/JsonParsingError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace platform {

namespace {

using Json = nlohmann::json;
using ReadJson = nlohmann::ordered_json;

Json tagged(const char* type, Json value)
{
    // The library takes a list of pairs that each start with a string for an object, so this gives
    // {"type": ..., "value": ...} and not nested arrays.
    return Json{{"type", type}, {"value", std::move(value)}};
}

Json encodeValue(const PropertyListValue& value)
{
    using Kind = PropertyListValue::Kind;
    switch (value.kind()) {
    case Kind::boolean:
        return tagged("boolean", *value.boolean());
    case Kind::integer:
        return tagged("integer", *value.integer());
    case Kind::unsignedInteger:
        return tagged("unsigned", *value.unsignedInteger());
    case Kind::real: {
        // JSON has no form for these, so they are spelled out.
        const double real = *value.real();
        if (std::isnan(real))
            return tagged("real", "nan");
        if (std::isinf(real))
            return tagged("real", real > 0 ? "inf" : "-inf");
        return tagged("real", real);
    }
    case Kind::string:
        return tagged("string", value.string()->toStdString());
    case Kind::data:
        return tagged("data", value.data()->toBase64().toStdString());
    case Kind::date:
        // Only the instant is stored, as milliseconds: one second after the epoch is 1000. The
        // date's time zone is not kept, and reading gives the date in UTC.
        return tagged("date", value.date()->toMSecsSinceEpoch());
    case Kind::url:
        return tagged("url", value.url()->toString(QUrl::FullyEncoded).toStdString());
    case Kind::array: {
        Json elements = Json::array();
        for (const auto& element : *value.array())
            elements.push_back(encodeValue(element));
        return tagged("array", std::move(elements));
    }
    case Kind::dictionary: {
        Json members = Json::object();
        for (const auto& [key, member] : *value.dictionary())
            members[key.toStdString()] = encodeValue(member);
        return tagged("dictionary", std::move(members));
    }
    }
    return {};
}

// The tree read is no deeper than the parser's bound, which bounds the
// recursion here too.
std::optional<PropertyListValue> decodeValue(const ReadJson& json);

// One member that does not decode rejects the whole dictionary, and through decodeValue every
// container around it.
std::optional<PropertyListValue::Dictionary> decodeMembers(const ReadJson& json)
{
    if (!json.is_object())
        return std::nullopt;
    PropertyListValue::Dictionary members;
    for (const auto& [key, member] : json.items()) {
        auto value = decodeValue(member);
        if (!value)
            return std::nullopt;
        members.emplace(QString::fromStdString(key), std::move(*value));
    }
    return members;
}

std::optional<PropertyListValue> decodeValue(const ReadJson& json)
{
    // The order of the tests matters: looking up a missing key in a constant object is undefined,
    // so contains must come before json["type"]. A third member also makes the value unreadable.
    if (!json.is_object() || json.size() != 2 || !json.contains("type") || !json.contains("value") || !json["type"].is_string())
        return std::nullopt;
    const auto& type = json["type"].get_ref<const std::string&>();
    const ReadJson& value = json["value"];
    if (type == "boolean" && value.is_boolean())
        return PropertyListValue(value.get<bool>());
    if (type == "integer" && value.is_number_integer()) {
        // The parser holds non-negative numbers as unsigned, and they count as integers too, so a
        // plain 5 comes this way. 9223372036854775808, one above the signed maximum, is refused
        // because converting it would turn it negative.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return PropertyListValue(value.get<long long>());
    }
    if (type == "unsigned" && value.is_number_unsigned())
        return PropertyListValue(value.get<unsigned long long>());
    if (type == "real") {
        // Takes whole numbers as well, so a value written as 1 reads as 1.0.
        if (value.is_number())
            return PropertyListValue(value.get<double>());
        if (value == "nan")
            return PropertyListValue(std::numeric_limits<double>::quiet_NaN());
        if (value == "inf" || value == "-inf")
            return PropertyListValue(value == "inf" ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity());
        return std::nullopt;
    }
    if (type == "string" && value.is_string())
        return PropertyListValue(QString::fromStdString(value.get_ref<const std::string&>()));
    if (type == "data" && value.is_string()) {
        // With this option a character outside the Base64 alphabet fails the decoding; without it,
        // such characters would be skipped and altered data returned.
        auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(value.get_ref<const std::string&>()), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return PropertyListValue(std::move(*decoded));
    }
    if (type == "date" && value.is_number_integer()) {
        // Same limit as for "integer": the milliseconds must fit a signed 64-bit number.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        const auto date = QDateTime::fromMSecsSinceEpoch(value.get<std::int64_t>(), Qt::UTC);
        if (!date.isValid())
            return std::nullopt;
        return PropertyListValue(date);
    }
    // Any text: an empty or invalid URL is stored as an empty string and must
    // not make the whole file unreadable.
    if (type == "url" && value.is_string())
        return PropertyListValue(QUrl(QString::fromStdString(value.get_ref<const std::string&>())));
    if (type == "array" && value.is_array()) {
        PropertyListValue::Array elements;
        elements.reserve(value.size());
        for (const auto& element : value) {
            auto decoded = decodeValue(element);
            if (!decoded)
                return std::nullopt;
            elements.push_back(std::move(*decoded));
        }
        return PropertyListValue(std::move(elements));
    }
    // No type test on the value here, since decodeMembers itself refuses anything but an object.
    if (type == "dictionary") {
        auto members = decodeMembers(value);
        if (!members)
            return std::nullopt;
        return PropertyListValue(std::move(*members));
    }
    return std::nullopt;
}

} // namespace

std::string PropertyListSerialization::dataFromDictionary(const PropertyListValue::Dictionary& entries)
{
    // This JSON type sorts members by name, so equal dictionaries give the same text whatever
    // order they were filled in.
    Json root = Json::object();
    for (const auto& [name, value] : entries)
        root[name.toStdString()] = encodeValue(value);
    // Invalid UTF-8 cannot come from QString, but a save must never throw.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// An array holding one number, stored directly in the dictionary, nests four deep: the root, the
// array's tagged object, the array, and the number's tagged object.
ReadJson PropertyListSerialization::parsed(const std::string& text)
{
    // Below the stored dictionary, each value is written as its tagged object
    // holding the value: two JSON levels for every container, one more for
    // what the innermost one holds.
    return JsonParser::parse(text, std::numeric_limits<std::size_t>::max(), 2 * maximumDepth);
}

std::optional<PropertyListValue::Dictionary> PropertyListSerialization::dictionaryFromData(const std::string& text)
{
    try {
        return decodeMembers(parsed(text));
    } catch (const JsonParsingError&) {
        return std::nullopt;
    }
}

std::optional<PropertyListSerialization::DecodedEntries> PropertyListSerialization::entriesFromData(const std::string& text)
{
    ReadJson root;
    try {
        root = parsed(text);
    } catch (const JsonParsingError&) {
        return std::nullopt;
    }
    // Valid JSON of another shape, such as a bare array, gives no result at all, while an empty
    // object gives a result without entries.
    if (!root.is_object())
        return std::nullopt;
    DecodedEntries decoded;
    for (const auto& [key, member] : root.items()) {
        // Decoding is judged per top-level entry: one bad element deep inside an array puts the
        // whole entry's name among the undecoded ones, and the other entries are still read.
        if (auto value = decodeValue(member))
            decoded.entries.emplace(QString::fromStdString(key), std::move(*value));
        else
            decoded.undecodedNames.push_back(QString::fromStdString(key));
    }
    return decoded;
}

} // namespace platform
