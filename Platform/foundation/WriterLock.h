#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// A lock on a file that its writer holds, through an open file description,
// for as long as it writes what the file stands for (a staging folder, a
// partial file, a reservation). Whoever finds the file later sees the lock
// from any process, process-id namespace or machine sharing the folder: a
// free lock is the sign that its writer has gone, whatever process ids say.
class WriterLock {
public:
    // Creates the file at `path`, never over anything nor through a link, and
    // locks it; none, with errno set, when it cannot.
    static std::optional<WriterLock> create(const std::filesystem::path& path, mode_t mode);
    // Locks the file at `path`, made when missing; none, with errno set, when
    // another writer holds it (EWOULDBLOCK) or it cannot be opened.
    static std::optional<WriterLock> acquire(const std::filesystem::path& path);
    // Locks the existing file at `path` for whoever clears what its writer
    // left; none when a writer holds it, or when it cannot be opened.
    static std::optional<WriterLock> takeOver(const std::filesystem::path& path);
    // Removes the file at `path` when no writer holds its lock; true when it
    // was removed.
    static bool removeIfFree(const std::filesystem::path& path);
    // Locks `descriptor`, a file open for writing that its caller keeps open
    // while it writes; false when it cannot be locked.
    static bool hold(int descriptor);
    // Locks `descriptor`, a file its caller just created at `path` and keeps
    // open while it writes, and says whether it holds it there: false when
    // someone clearing abandoned files took it before the lock (and holds it
    // or removed it). Where the file system keeps no locks, it holds.
    static bool holdCreated(int descriptor, const std::filesystem::path& path);
    // Why no lock could be had at `path`, for the errno `error` the attempt
    // left; anything but a regular file there (a named pipe, a device) is
    // named as such.
    static std::string refusal(const std::filesystem::path& path, int error);

    WriterLock(WriterLock&& other) noexcept;
    WriterLock& operator=(WriterLock&& other) noexcept;
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    ~WriterLock();

    // Removes the locked file if it is still the one at `path`; the lock
    // itself goes with this object.
    void removeFile(const std::filesystem::path& path) const;

private:
    explicit WriterLock(int openFile) : descriptor(openFile) {}
    // Whether the locked file is the one now at `path`: one removed or
    // replaced between its opening and its locking is no lock at all.
    bool isOn(const std::filesystem::path& path) const;
    // Locks the file open at `descriptor`, when it is a regular file still
    // at `path` (EINVAL for anything else there); closes it otherwise. A
    // writer goes on where the file system keeps no locks.
    static std::optional<WriterLock> locked(int descriptor, const std::filesystem::path& path, bool writes);

    int descriptor = -1;
};

} // namespace platform
