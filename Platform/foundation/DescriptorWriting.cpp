/*
 * Writes a whole text to a descriptor, calling write again from where the last call stopped, since
 * one call may take just a part.
 */
#include "Platform/foundation/DescriptorWriting.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool writeAll(int descriptor, std::string_view text)
{
    const char* cursor = text.data();
    std::size_t remaining = text.size();
    while (remaining > 0) {
        const ssize_t written = ::write(descriptor, cursor, remaining);
        if (written < 0) {
            // A signal came before any byte was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        cursor += written;
        remaining -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace platform
