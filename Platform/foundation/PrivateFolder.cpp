/*
 * Creates a folder or adopts an existing one, then checks its type and owner before settling its
 * mode.
 */
#include "Platform/foundation/PrivateFolder.h"

#include <cerrno>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool PrivateFolder::make(const std::filesystem::path& path)
{
    // Only a missing parent leads to a second try; any other failure, such as an existing folder,
    // is settled by the check below.
    if (::mkdir(path.c_str(), 0700) != 0 && errno == ENOENT) {
        const std::filesystem::path parent = path.parent_path();
        std::error_code error;
        if (parent == path || (!std::filesystem::create_directories(parent, error) && error))
            return false;
        ::mkdir(path.c_str(), 0700);
    }
    // lstat: a link planted here is refused, not followed.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    return (status.st_mode & 0777) == 0700 || ::chmod(path.c_str(), 0700) == 0;
}

} // namespace platform
