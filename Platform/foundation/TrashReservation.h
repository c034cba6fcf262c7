#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {

// A place in the desktop trash kept for one folder before the folder moves
// there, so that a trash that cannot take it is known before anything is
// changed. The trash is the one on the folder's own mount (a rename never
// crosses mounts): the user's own (`$XDG_DATA_HOME/Trash`) when the user's
// data folder is on that mount, else the one at the mount's top:
// `$topdir/.Trash/$uid` when `.Trash` is a real, sticky folder, else
// `$topdir/.Trash-$uid`. Nothing is ever written outside the trash's `files`
// and `info` folders, and every step is one system call or a bounded number
// of them.
class TrashReservation {
public:
    // The points between the steps of keeping a place, where a test may stop
    // the process to see what a kill there leaves.
    enum class Step { nameTaken, informationWritten, placeKept };
    static void (*stepReached)(Step step);

    // Writes the folder's information file and keeps a free name for it in
    // the trash. A free name is given to `taken` before its information file
    // is made (then locked for as long as this object lives), so that a
    // process killed meanwhile leaves a record of what to give back; a name
    // whose file someone else made first is passed over, and the next one
    // given. Throws `std::filesystem::filesystem_error` with the system's
    // reason when no trash can take it, and what `taken` throws.
    explicit TrashReservation(const std::filesystem::path& folder,
        const std::function<void(const std::filesystem::path& place)>& taken = {});
    // Gives the place back unless the folder was moved there.
    ~TrashReservation();
    TrashReservation(const TrashReservation&) = delete;
    TrashReservation& operator=(const TrashReservation&) = delete;

    // Moves the folder, now at `current` (on the same mount), into the kept
    // place. Throws the system's reason; the folder then stays where it is
    // and the place stays kept.
    void take(const std::filesystem::path& current);
    // Moves the folder `take` moved into the place back to `current`, and
    // the place is then given back with this object; false where it cannot,
    // and the folder stays in the trash.
    bool putBack(const std::filesystem::path& current);
    // Where the folder is (or will be) in the trash.
    const std::filesystem::path& trashedPath() const { return trashed; }

    // What a sweep does with a place a killed process kept (its
    // `trashedPath`). Each acts only in the trash a reservation for a folder
    // beside `current` (or `folder`) would take, opened as a reservation
    // takes it, and leaves a place a running reservation holds alone.
    //
    // Moves the folder at `current` into the place; false, with the folder
    // where it is, when that place is no longer kept or its information
    // file names another folder than `keptFor`.
    static bool takeAbandoned(
        const std::filesystem::path& place, const std::filesystem::path& current, const std::filesystem::path& keptFor);
    // Moves the folder the place holds back to `current` when its
    // information file names `current`, and the information file goes;
    // false, with the folder in the trash, otherwise.
    static bool putBackAbandoned(const std::filesystem::path& place, const std::filesystem::path& current);
    // Gives the place back: its still empty folder and its information
    // file go, when that file names `folder` (the folder the place was kept
    // for) or was never filled. A place the trash holds a folder in, and any
    // other, stay.
    static void giveBackAbandoned(const std::filesystem::path& place, const std::filesystem::path& folder);
    // The `files` folder of the trash a folder at `path` would go to, where
    // every place kept for it lies; nothing is made. None when the system
    // cannot tell the mount, and where the trash at the mount's top is not a
    // real folder of this user's.
    static std::optional<std::filesystem::path> placesFolderFor(const std::filesystem::path& path);

private:
    // Gives back the kept place, which this object holds.
    void giveBack();
    void releaseInformationLock();

    std::filesystem::path trashed;
    // Holds the lock of the place's information file.
    int informationLock = -1;
    bool moved = false;
};

} // namespace platform
