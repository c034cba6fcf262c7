#pragma once

#include "Platform/foundation/PropertyListValue.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The stored form of a dictionary of values: a JSON object mapping each name
// to its value written with a type tag ({"type": "integer", "value": 3}), so
// every kind reads back as the kind it was. Reals JSON cannot hold are spelled
// "nan", "inf" and "-inf"; data is Base64; dates are milliseconds since 1970.
class PropertyListSerialization {
public:
    // The entries of a stored dictionary, and the names of those left out.
    struct DecodedEntries {
        PropertyListValue::Dictionary entries;
        std::vector<QString> undecodedNames;
    };

    // Dictionaries and arrays within each other, the stored dictionary
    // counted: deeper nesting than any setting needs; it bounds the tree a
    // hostile file may build.
    static constexpr int maximumDepth = 256;

    // The JSON tree of stored text, read within `maximumDepth` levels of
    // values. Throws JsonParsingError.
    static nlohmann::ordered_json parsed(const std::string& text);

    static std::string dataFromDictionary(const PropertyListValue::Dictionary& dictionary);
    // None when the text is no JSON object or any value has the wrong shape.
    static std::optional<PropertyListValue::Dictionary> dictionaryFromData(const std::string& text);
    // None when the text is no JSON object; otherwise each top-level value
    // that has its right shape, and the names of those that do not.
    static std::optional<DecodedEntries> entriesFromData(const std::string& text);
};

} // namespace platform
