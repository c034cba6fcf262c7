/*
 * Builds a metadata entry's textual identifier, escaping key bytes that could be taken for the
 * separator or for an escape.
 */
#include "Platform/media/MetadataItem.h"

#include <cstdio>

namespace platform {

std::optional<std::string> MetadataItem::identifier() const
{
    if (keySpace.empty() || key.empty())
        return std::nullopt;
    return makeIdentifier(keySpace, key);
}

std::string MetadataItem::makeIdentifier(const std::string& keySpace, const std::string& key)
{
    std::string identifier = keySpace == commonKeySpace ? std::string("common") : keySpace;
    identifier += '/';
    for (const char character : key) {
        // Where char is signed, 0xA9 would be negative; as an unsigned byte it fails the range
        // test and is written as %A9.
        const auto byte = static_cast<unsigned char>(character);
        if (byte > 0x20 && byte < 0x7f && byte != '%' && byte != '/') {
            identifier += character;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            identifier += escaped;
        }
    }
    return identifier;
}

} // namespace platform
