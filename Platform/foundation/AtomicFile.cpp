#include "Platform/foundation/AtomicFile.h"

#include "Platform/foundation/DescriptorWriting.h"
#include "Platform/foundation/FileNamePrefix.h"
#include "Platform/foundation/FolderSync.h"
#include "Platform/foundation/WriterLock.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QScopeGuard>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void (*AtomicFile::stepReached)(Step) = nullptr;

namespace {

void reach(AtomicFile::Step step)
{
    if (AtomicFile::stepReached)
        AtomicFile::stepReached(step);
}

void fillRandomSuffix(std::string& pattern)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (std::size_t at = pattern.size() - 6; at < pattern.size(); ++at)
        pattern[at] = letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters - 1))];
}

// Gives the unnamed file open at `descriptor` a free name made from
// `pattern` ("...XXXXXX"), which it fills in.
bool linkUnnamed(int descriptor, std::string& pattern)
{
    const std::string source = "/proc/self/fd/" + std::to_string(descriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        fillRandomSuffix(pattern);
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, pattern.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Creates a new file with a free name made from `pattern`, which it fills in.
int createNamed(std::string& pattern, mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        fillRandomSuffix(pattern);
        const int descriptor = ::open(pattern.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

// Creates and locks a new file with a free name made from `pattern`, which
// it fills in. A sweep may take the file for a killed writer's in the instant
// between its creation and its locking: a file it holds or took is left to
// it, and another one made.
int createLockedNamed(std::string& pattern, mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int descriptor = createNamed(pattern, mode);
        if (descriptor < 0)
            return -1;
        reach(AtomicFile::Step::temporaryNamed);
        if (WriterLock::holdCreated(descriptor, pattern))
            return descriptor;
        ::close(descriptor);
    }
    errno = EEXIST;
    return -1;
}

// "<stem>.<process id>.XXXXXX" in the file's folder, the stem cut (at a
// character's start) so that the whole stays within the longest name the
// folder takes.
std::string temporaryPattern(const std::filesystem::path& folder, const std::string& stem)
{
    std::string suffix = ".";
    suffix += std::to_string(::getpid());
    suffix += ".XXXXXX";
    const long longestName = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = longestName > static_cast<long>(suffix.size()) ? static_cast<std::size_t>(longestName) - suffix.size()
                                                                            : std::size_t{NAME_MAX} - suffix.size();
    return (folder / (fileNamePrefix(stem, room) + suffix)).string();
}

} // namespace

std::optional<std::string> AtomicFile::write(const std::filesystem::path& path, std::string_view data, mode_t mode, const std::string& temporaryStem)
{
    return writeFile(path, data, mode, false, temporaryStem);
}

std::optional<std::string> AtomicFile::writeWithPermissions(
    const std::filesystem::path& path, std::string_view data, mode_t permissions, const std::string& temporaryStem)
{
    return writeFile(path, data, permissions, true, temporaryStem);
}

std::optional<std::string> AtomicFile::writeFile(
    const std::filesystem::path& path, std::string_view data, mode_t mode, bool exactMode, const std::string& temporaryStem)
{
    const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    // The new contents are written to an unnamed file, which a process killed
    // while writing leaves nowhere; it gets a temporary name only for the
    // instant between linking it into the folder and renaming it over the
    // file. Where the file system has no unnamed files, a named temporary is
    // written instead.
    std::string temporary = temporaryPattern(folder, temporaryStem.empty() ? path.filename().string() : temporaryStem);
    int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    const bool unnamed = descriptor >= 0;
    if (unnamed)
        WriterLock::hold(descriptor);
    else
        descriptor = createLockedNamed(temporary, mode);
    if (descriptor < 0)
        return std::string(std::strerror(errno));
    // Whoever clears temporaries left by killed writers sees this one held
    // until it has taken the file's place: a second descriptor keeps the lock
    // past the closing, which reports the write's own failures.
    const int lockHolder = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    const auto releaseLock = qScopeGuard([lockHolder] {
        if (lockHolder >= 0)
            ::close(lockHolder);
    });
    bool written = (!exactMode || ::fchmod(descriptor, mode) == 0) && writeAll(descriptor, data) && ::fsync(descriptor) == 0;
    int failure = errno;
    if (written && unnamed) {
        written = linkUnnamed(descriptor, temporary);
        failure = errno;
        if (written)
            reach(Step::temporaryNamed);
    }
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(written ? errno : failure);
        if (written || !unnamed)
            ::unlink(temporary.c_str());
        return reason;
    }
    syncFolder(folder);
    return std::nullopt;
}

std::optional<mode_t> AtomicFile::replacedPermissions(const std::filesystem::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return status.st_mode & 0777;
}

} // namespace platform
