#include "Platform/foundation/AtomicFile.h"

#include <QtCore/QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

bool writeAll(int descriptor, std::string_view text)
{
    const char* cursor = text.data();
    std::size_t remaining = text.size();
    while (remaining > 0) {
        const ssize_t written = ::write(descriptor, cursor, remaining);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        cursor += written;
        remaining -= static_cast<std::size_t>(written);
    }
    return true;
}

// Gives the unnamed file open at `descriptor` a free name made from
// `pattern` ("...XXXXXX"), which it fills in.
bool linkUnnamed(int descriptor, std::string& pattern)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::string source = "/proc/self/fd/" + std::to_string(descriptor);
    const auto suffix = pattern.size() - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (std::size_t at = suffix; at < pattern.size(); ++at)
            pattern[at] = letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters - 1))];
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, pattern.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

std::optional<std::string> AtomicFile::write(const std::filesystem::path& path, std::string_view data)
{
    const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    // The new contents are written to an unnamed file, which a process killed
    // while writing leaves nowhere; it gets a temporary name only for the
    // instant between linking it into the folder and renaming it over the
    // file. Where the file system has no unnamed files, a named temporary is
    // written instead.
    std::string temporary = (folder / (path.filename().string() + "." + std::to_string(::getpid()) + ".XXXXXX")).string();
    int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool unnamed = descriptor >= 0;
    if (!unnamed)
        descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        return std::string(std::strerror(errno));
    bool written = writeAll(descriptor, data) && ::fsync(descriptor) == 0;
    int failure = errno;
    if (written && unnamed) {
        written = linkUnnamed(descriptor, temporary);
        failure = errno;
    }
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(written ? errno : failure);
        if (written || !unnamed)
            ::unlink(temporary.c_str());
        return reason;
    }
    // The rename itself reaches the disk only with the folder.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return std::nullopt;
}

} // namespace platform
