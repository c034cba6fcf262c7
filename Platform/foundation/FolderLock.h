#pragma once

#include <QtCore/QLockFile>

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// A lock file in a folder that goes with the process holding it, so a killed
// process never blocks the folder. The folder is named by its own bytes: the
// lock reaches its file through the open folder, so a folder whose name is no
// UTF-8 is locked where it is.
class FolderLock {
public:
    FolderLock(const std::filesystem::path& folder, const char* lockName);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock at once, or gives false: another process holds it, or
    // the folder cannot be opened or written (`error` tells which).
    bool tryLock();
    void unlock();
    QLockFile::LockError error() const;
    // The system's reason why the last tryLock() could neither open the folder
    // nor create the lock file in it; empty when another process holds the lock.
    std::string failureReason() const { return reason; }

private:
    const char* lockName;
    int folderDescriptor = -1;
    std::string reason;
    std::unique_ptr<QLockFile> lock;
};

} // namespace platform
