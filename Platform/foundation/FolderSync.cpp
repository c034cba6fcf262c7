/*
 * Flushes a folder through a descriptor opened just for this call; a failing fsync goes
 * unreported, like a failing open.
 */
#include "Platform/foundation/FolderSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

void syncFolder(const std::filesystem::path& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace platform
