/*
 * Opens first and then checks the open descriptor, so the checks and the reading concern the same
 * file even if the path is replaced meanwhile.
 */
#include "Platform/foundation/SmallFileText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::optional<std::string> smallFileText(const std::filesystem::path& path, std::size_t maximumSize)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    std::optional<std::string> text;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()
        && static_cast<std::uintmax_t>(status.st_size) <= maximumSize) {
        // One byte more than allowed tells a file that grew since.
        std::string read(maximumSize + 1, '\0');
        std::size_t length = 0;
        ssize_t count = 0;
        // A read may return fewer bytes than asked for, so it repeats until the end of the file or
        // a full buffer; an interrupted read is tried again.
        while (length < read.size() && (count = ::read(descriptor, read.data() + length, read.size() - length)) != 0) {
            if (count < 0 && errno != EINTR)
                break;
            length += count > 0 ? static_cast<std::size_t>(count) : 0;
        }
        // Zero means the end was reached; an empty file gives an empty string, not none.
        if (count == 0 && length <= maximumSize)
            text = read.substr(0, length);
    }
    ::close(descriptor);
    return text;
}

} // namespace platform
