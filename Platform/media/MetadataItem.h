#pragma once

#include <QtCore/QDateTime>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One entry of a movie's metadata: a key in a key space and its value.
struct MetadataItem {
    static constexpr const char* commonKeySpace = "comn";
    static constexpr const char* quickTimeMetadataKeySpace = "mdta";
    static constexpr const char* quickTimeUserDataKeySpace = "udta";

    static constexpr const char* commonKeyTitle = "title";
    static constexpr const char* commonKeyAuthor = "author";
    static constexpr const char* commonKeyDescription = "description";
    static constexpr const char* commonKeySoftware = "software";

    std::string keySpace;
    // The key's bytes; user-data keys are four characters in Latin-1 ("\xA9xyz").
    std::string key;
    std::optional<std::string> stringValue;
    std::optional<std::vector<std::uint8_t>> dataValue;
    std::optional<QDateTime> dateValue;

    // "<key space>/<key>", the common key space written "common" and every key
    // byte outside printable ASCII percent-encoded ("udta/%A9xyz").
    std::optional<std::string> identifier() const;
    static std::string makeIdentifier(const std::string& keySpace, const std::string& key);
};

} // namespace platform
