/*
 * Holds a lock file inside a folder, reached through a descriptor that stays open as long as the
 * object lives. Without that descriptor there is no lock object, and tryLock() fails with the
 * reason kept from the constructor.
 */
#include "Platform/foundation/FolderLock.h"

#include <QtCore/QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

FolderLock::FolderLock(const std::filesystem::path& folder, const char* lockName_)
    : lockName(lockName_), folderDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (folderDescriptor < 0) {
        reason = std::strerror(errno);
        return;
    }
    // The path goes through the open descriptor, so the folder's own name need not be converted to
    // a QString.
    lock = std::make_unique<QLockFile>(QStringLiteral("/proc/self/fd/%1/%2").arg(folderDescriptor).arg(QString::fromUtf8(lockName)));
    // Zero means that no lock goes stale by its age, however long it is held.
    lock->setStaleLockTime(0);
}

FolderLock::~FolderLock()
{
    // The lock goes first: its path leads through the descriptor, which must still be open for the
    // lock file to be removed.
    lock.reset();
    if (folderDescriptor >= 0)
        ::close(folderDescriptor);
}

bool FolderLock::tryLock()
{
    if (!lock)
        return false;
    if (lock->tryLock(0)) {
        reason.clear();
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        reason.clear();
        return false;
    }
    // The lock file tells no errno: its create is tried again for the system's
    // reason (no inode or space left, a read-only file system, no permission).
    const int probe = ::openat(folderDescriptor, lockName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL lets the probe succeed only if it created the file itself, so an existing lock file
    // is not the one unlinked below.
    if (probe < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(probe);
    ::unlinkat(folderDescriptor, lockName, 0);
    reason = "the lock file could not be written";
    return false;
}

void FolderLock::unlock()
{
    if (lock)
        lock->unlock();
}

QLockFile::LockError FolderLock::error() const
{
    // Without an open folder there is no lock to ask, so this counts as a permission error
    // whatever the cause was.
    return lock ? lock->error() : QLockFile::PermissionError;
}

} // namespace platform
