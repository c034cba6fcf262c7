/*
 * Shortens a name to a byte limit, stepping back while the first byte cut off is a UTF-8
 * continuation byte (10xxxxxx).
 */
#include "Platform/foundation/FileNamePrefix.h"

namespace platform {

std::string fileNamePrefix(std::string name, std::size_t maxBytes)
{
    if (name.size() <= maxBytes)
        return name;
    // "aé" has 3 bytes; with a limit of 2, name[2] is the second byte of "é", so the cut moves to
    // 1 and leaves "a".
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xc0) == 0x80)
        --cut; // inside a multi-byte character
    name.resize(cut);
    return name;
}

} // namespace platform
