#include "Platform/foundation/FolderLock.h"

#include <QtCore/QString>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

FolderLock::FolderLock(const std::filesystem::path& folder, const char* lockName)
    : folderDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (folderDescriptor < 0)
        return;
    lock = std::make_unique<QLockFile>(QStringLiteral("/proc/self/fd/%1/%2").arg(folderDescriptor).arg(QString::fromUtf8(lockName)));
    lock->setStaleLockTime(0);
}

FolderLock::~FolderLock()
{
    lock.reset();
    if (folderDescriptor >= 0)
        ::close(folderDescriptor);
}

bool FolderLock::tryLock()
{
    return lock && lock->tryLock(0);
}

void FolderLock::unlock()
{
    if (lock)
        lock->unlock();
}

QLockFile::LockError FolderLock::error() const
{
    return lock ? lock->error() : QLockFile::PermissionError;
}

} // namespace platform
