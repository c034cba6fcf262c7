#pragma once

#include <filesystem>
#include <string>

namespace platform {

// A place in the desktop trash kept for one folder before the folder moves
// there, so that a trash that cannot take it is known before anything is
// changed. The trash is the user's own (`$XDG_DATA_HOME/Trash`) for a folder
// on the file system of the user's data folder, else the one at the top of
// the folder's file system: `$topdir/.Trash/$uid` when `.Trash` is a real,
// sticky folder, else `$topdir/.Trash-$uid`. Nothing is ever written outside
// the trash's `files` and `info` folders, and every step is one system call
// or a bounded number of them.
class TrashReservation {
public:
    // Writes the folder's information file and keeps a free name for it in
    // the trash. Throws `std::filesystem::filesystem_error` with the system's
    // reason when no trash can take it.
    explicit TrashReservation(const std::filesystem::path& folder);
    // Gives the place back unless the folder was moved there.
    ~TrashReservation();
    TrashReservation(const TrashReservation&) = delete;
    TrashReservation& operator=(const TrashReservation&) = delete;

    // Moves the folder, now at `current` (on the same file system), into the
    // kept place. Throws the system's reason; the folder then stays where it
    // is and the place stays kept.
    void take(const std::filesystem::path& current);
    // Where the folder is (or will be) in the trash.
    const std::filesystem::path& trashedPath() const { return trashed; }

private:
    std::filesystem::path trashed;
    std::filesystem::path information;
    bool taken = false;
};

} // namespace platform
