#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vellora {

// What `ImageFolderStaging::recordName` holds: the staging folder it travels
// with, the place kept in the trash for the earlier frames and, once the
// frames go in place by renames, the frames folder's name. Found in a
// destination it is outside input (copied, restored with old leftovers or
// planted in a shared folder), so it is only ever read through `read`.
struct ExportRecord {
    std::string stagingName;
    // Empty while no place is kept.
    std::filesystem::path trashPlace;
    // Empty before the frames go in place by renames, and where folders swap places.
    std::string renamedInto;

    // Writes the record into `folder` in one step; throws the system's reason.
    void write(const std::filesystem::path& folder) const;

    // The record in `folder`, or none. Only a regular file of this user's
    // and of a record's size counts, opened without waiting (a named pipe or
    // a device there is left alone), and only when it names one plain
    // staging folder's name, a plain name for the frames folder and, if any, a
    // place directly inside
    // `trashPlaces`, the trash's folder of places for the destination
    // (`platform::TrashReservation::placesFolderFor`): whatever the sweep does
    // with it stays in the destination and its own trash.
    static std::optional<ExportRecord> read(const std::filesystem::path& folder, const std::optional<std::filesystem::path>& trashPlaces);
};

} // namespace vellora
