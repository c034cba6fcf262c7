// Preloaded into a test process, it makes every file system answer as NFS,
// SMB and many FUSE file systems do: a rename takes no flags (EINVAL), there
// are no unnamed files (EOPNOTSUPP for O_TMPFILE), and a removed file that
// the process still holds open keeps a hidden name in its folder until its
// last descriptor closes (as NFS clients and the FUSE library keep it).

// The system's own declarations of open() may be inline wrappers, which the
// definitions below would clash with.
#undef _FORTIFY_SOURCE

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

bool asksForUnnamedFile(int flags)
{
    return (flags & O_TMPFILE) == O_TMPFILE;
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// The mode argument, passed only with flags that create a file.
mode_t modeArgument(int flags, va_list arguments)
{
    return (flags & O_CREAT) != 0 || asksForUnnamedFile(flags) ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

int openThrough(const char* name, const char* path, int flags, mode_t mode)
{
    if (asksForUnnamedFile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<OpenFunction>(name)(path, flags, mode);
}

int openAtThrough(const char* name, int folder, const char* path, int flags, mode_t mode)
{
    if (asksForUnnamedFile(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next<OpenAtFunction>(name)(folder, path, flags, mode);
}

// A removed file still open here, under its hidden name.
struct HiddenFile {
    dev_t device;
    ino_t inode;
    int folder;
    std::string name;
};

std::mutex hiddenFilesMutex;
std::vector<HiddenFile> hiddenFiles;

bool isOpenHere(const struct stat& file)
{
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (!descriptors)
        return false;
    bool open = false;
    while (const dirent* entry = ::readdir(descriptors)) {
        struct stat status {};
        const int descriptor = std::atoi(entry->d_name);
        if (entry->d_name[0] != '.' && descriptor != ::dirfd(descriptors) && ::fstat(descriptor, &status) == 0 && status.st_dev == file.st_dev
            && status.st_ino == file.st_ino)
            open = true;
    }
    ::closedir(descriptors);
    return open;
}

using UnlinkAtFunction = int (*)(int, const char*, int);

// Removes `path`, or hides it when it is a file still open here.
int removeName(int folder, const char* path, int flags)
{
    struct stat status {};
    const auto unlinkAt = next<UnlinkAtFunction>("unlinkat");
    if ((flags & AT_REMOVEDIR) != 0 || ::fstatat(folder, path, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode))
        return unlinkAt(folder, path, flags);
    const std::lock_guard lock(hiddenFilesMutex);
    if (!isOpenHere(status))
        return unlinkAt(folder, path, flags);
    std::string hidden = path;
    hidden.erase(hidden.find_last_of('/') + 1);
    hidden += ".nfs" + std::to_string(status.st_ino) + "." + std::to_string(hiddenFiles.size());
    if (::renameat(folder, path, folder, hidden.c_str()) != 0)
        return -1;
    hiddenFiles.push_back({status.st_dev, status.st_ino, folder == AT_FDCWD ? AT_FDCWD : ::fcntl(folder, F_DUPFD_CLOEXEC, 0), hidden});
    return 0;
}

} // namespace

extern "C" {

int unlink(const char* path)
{
    return removeName(AT_FDCWD, path, 0);
}

int unlinkat(int folder, const char* path, int flags)
{
    return removeName(folder, path, flags);
}

int remove(const char* path)
{
    struct stat status {};
    const bool isFolder = ::lstat(path, &status) == 0 && S_ISDIR(status.st_mode);
    return removeName(AT_FDCWD, path, isFolder ? AT_REMOVEDIR : 0);
}

int close(int descriptor)
{
    using CloseFunction = int (*)(int);
    struct stat closed {};
    const bool known = ::fstat(descriptor, &closed) == 0;
    const int result = next<CloseFunction>("close")(descriptor);
    const std::lock_guard lock(hiddenFilesMutex);
    for (auto file = hiddenFiles.begin(); known && file != hiddenFiles.end();) {
        if (file->device != closed.st_dev || file->inode != closed.st_ino || isOpenHere(closed)) {
            ++file;
            continue;
        }
        next<UnlinkAtFunction>("unlinkat")(file->folder, file->name.c_str(), 0);
        if (file->folder != AT_FDCWD)
            next<CloseFunction>("close")(file->folder);
        file = hiddenFiles.erase(file);
    }
    return result;
}

int renameat2(int oldFolder, const char* oldPath, int newFolder, const char* newPath, unsigned int flags)
{
    if (flags != 0) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat(oldFolder, oldPath, newFolder, newPath);
}

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openThrough("open", path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openThrough("open64", path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openAtThrough("openat", folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openAtThrough("openat64", folder, path, flags, mode);
}

} // extern "C"
