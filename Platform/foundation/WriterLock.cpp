#include "Platform/foundation/WriterLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Every attempt of `acquire` but the last met a file removed between its
// opening and its locking, by someone clearing it as abandoned.
constexpr int acquireAttempts = 8;

// Every opening: a named pipe or a device planted where a lock belongs
// neither blocks the opening nor becomes the terminal.
constexpr int openFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Whether locking failed for a file system that keeps no locks: its files
// are written all the same, and no one takes them for abandoned either.
bool keepsNoLocks(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

} // namespace

bool WriterLock::hold(int descriptor)
{
    // An open file description's lock, unlike a process's, holds across the
    // threads of its process and is seen over NFS.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

bool WriterLock::holdCreated(int descriptor, const std::filesystem::path& path)
{
    if (!hold(descriptor) && !keepsNoLocks(errno))
        return false;
    struct stat held {};
    struct stat named {};
    return ::fstat(descriptor, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::optional<WriterLock> WriterLock::locked(int descriptor, const std::filesystem::path& path, bool writes)
{
    if (descriptor < 0)
        return std::nullopt;
    WriterLock lock(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return std::nullopt;
    }
    if (!hold(descriptor) && !(writes && keepsNoLocks(errno)))
        return std::nullopt;
    if (!lock.isOn(path)) {
        errno = ENOENT;
        return std::nullopt;
    }
    return lock;
}

std::optional<WriterLock> WriterLock::create(const std::filesystem::path& path, mode_t mode)
{
    return locked(::open(path.c_str(), openFlags | O_CREAT | O_EXCL, mode), path, true);
}

std::optional<WriterLock> WriterLock::acquire(const std::filesystem::path& path)
{
    for (int attempt = 0; attempt < acquireAttempts; ++attempt) {
        auto lock = locked(::open(path.c_str(), openFlags | O_CREAT, 0644), path, true);
        if (lock || errno != ENOENT)
            return lock;
    }
    return std::nullopt;
}

std::optional<WriterLock> WriterLock::takeOver(const std::filesystem::path& path)
{
    return locked(::open(path.c_str(), openFlags), path, false);
}

bool WriterLock::removeIfFree(const std::filesystem::path& path)
{
    const auto lock = takeOver(path);
    return lock && ::unlink(path.c_str()) == 0;
}

std::string WriterLock::refusal(const std::filesystem::path& path, int error)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        return path.string() + " is not a regular file";
    return std::strerror(error);
}

WriterLock::WriterLock(WriterLock&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}

WriterLock& WriterLock::operator=(WriterLock&& other) noexcept
{
    if (this != &other) {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = std::exchange(other.descriptor, -1);
    }
    return *this;
}

WriterLock::~WriterLock()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

void WriterLock::removeFile(const std::filesystem::path& path) const
{
    if (isOn(path))
        ::unlink(path.c_str());
}

bool WriterLock::isOn(const std::filesystem::path& path) const
{
    struct stat locked {};
    struct stat named {};
    return ::fstat(descriptor, &locked) == 0 && ::lstat(path.c_str(), &named) == 0 && S_ISREG(locked.st_mode)
        && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

} // namespace platform
