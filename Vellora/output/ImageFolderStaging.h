#pragma once

#include "Platform/foundation/WriterLock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class TrashReservation;
}

namespace vellora {

// The new frames of an image-folder export, written into a hidden folder
// beside the frames folder (a partial name, `platform::PartialFile`) and put
// in its place once every frame is there: in one step where the file system
// can swap two folders, else by renames. Until then the frames folder is
// untouched. A staging folder that is never published goes with this
// object; what a killed process left goes with the next export into the
// destination (`removeAbandoned`), which finishes a publish the kill
// interrupted after the swap (or once the earlier frames were in the trash)
// and undoes one interrupted before it.
class ImageFolderStaging {
public:
    // The `platform::WriterLock` held in a frames folder while an export
    // writes into it, and in its staging folder, until the export ends.
    static constexpr char lockName[] = ".vellora-export.lock";
    // Made with the staging folder, it travels with the new frames: it names
    // the staging folder, the place kept in the trash for the earlier frames
    // and, once the frames go in place by renames, the frames folder; it goes
    // once they are there.
    static constexpr char recordName[] = ".vellora-export.record";

    // The points between the steps of staging and `publish`, where a test
    // may stop the process to see what a kill there leaves.
    enum class Step { stagingMade, framesStaged, exchanged, otherItemsMoved, earlierFramesTrashed, framesRenamed, earlierFramesRetired };
    static void (*stepReached)(Step step);
    // Asked before each listing of a frames or staging folder: true has the
    // listing refused (EACCES), so that a test may see what a listing that
    // fails there leaves.
    static bool (*listingRefused)();

    // Makes the hidden folder beside `framesFolder`; throws the system's
    // reason when it cannot be made.
    explicit ImageFolderStaging(std::filesystem::path framesFolder);
    ~ImageFolderStaging();
    ImageFolderStaging(const ImageFolderStaging&) = delete;
    ImageFolderStaging& operator=(const ImageFolderStaging&) = delete;

    // Where the frame file `name` is written: inside the staging folder as
    // it was made, whatever is put at its name meanwhile. `publish` puts no
    // folder in place that lacks one of them.
    std::filesystem::path stagedPath(const std::string& name);
    // Whether the frames folder holds frames of an earlier export, which
    // `publish` moves to the trash; throws the system's reason when it
    // cannot be listed.
    bool replacesEarlierFrames() const;
    // Records the place the trash keeps for the earlier frames
    // (`platform::TrashReservation`'s `taken`); throws the system's reason
    // when it cannot.
    void recordTrashPlace(const std::filesystem::path& place) const;
    // Brings the staged frames to the disk; done before `publish`, which
    // then makes no one wait on the disk.
    void flush() const;
    // Puts the staged frames in the frames folder's place: the frames folder
    // (never empty, as it holds its lock `framesFolderLock`) swaps places
    // with the staged folder, its other items (what is not a frame of an
    // export) move across and the earlier frames go into `earlierFrames`; a
    // frames folder that went meanwhile is replaced by a rename. Where the
    // file system cannot swap two folders, the other items move first, then
    // the frames folder into `earlierFrames` (or, without earlier frames, its
    // lock goes, released), and the staged folder takes its name, each step
    // through the folders as they were open. Throws the system's reason, and
    // then the frames folder is as it was, or, where even putting it back
    // fails, whole in the trash, and what it had moved waits in the staging
    // folder with its record for a sweep, which puts it back.
    void publish(platform::TrashReservation* earlierFrames, std::optional<platform::WriterLock>& framesFolderLock);
    // Brings the published folder's new place to the disk.
    void flushPublished() const;

    // Whether `name` is the name of a frame an export writes ("12.png").
    static bool isFrameName(const std::string& name);
    // Clears, in an export's destination, what ended exports left. Only a
    // staging folder an export made is touched: one that holds a lock its
    // writer held, now free, and either its own record, a record in a folder
    // beside it naming it, or nothing else of an export's. Still holding new
    // frames, it goes, with the trash place it kept, and the frames folder's
    // items it took go back, into the frames folder made again where it
    // went; once the earlier frames are in that place, it takes the frames
    // folder's name instead. Without its frames, as a failed publish leaves
    // it, the earlier frames come back from that place first; what cannot go
    // back waits there, with the record. One the earlier export
    // was swapped into gives the frames folder its other items and goes into
    // the kept place, never removed. The free locks and the records of ended
    // exports in its folders go too, with a folder that held nothing else,
    // and an empty staging folder, which an export killed before its lock
    // left. Records are read only as `ExportRecord::read` gives them, so
    // nothing outside the destination and its trash is ever touched. Any
    // other folder is left as it is, whatever its name.
    static void removeAbandoned(const std::filesystem::path& destination);

private:
    void reach(Step step) const;
    // With the earlier export (open at `frames`) swapped into the staging
    // folder's name in `destination`: moves its other items across to the
    // new frames, then the rest into `earlierFrames` (or away, with nothing
    // to trash). Throws the system's reason, with the items moved back; else
    // says whether the frames folder's lock went.
    bool retireEarlierExport(int destination, int frames, platform::TrashReservation* earlierFrames);
    // The frames in place by renames, where folders cannot swap places.
    void publishByRenames(int destination, int frames, platform::TrashReservation* earlierFrames,
        std::optional<platform::WriterLock>& framesFolderLock);
    // The staging folder's items, reached through the folder as it was made.
    std::filesystem::path stagedItems() const;

    std::filesystem::path framesFolder;
    std::filesystem::path staging;
    // The staging folder, open since its making.
    int stagingFolder = -1;
    std::optional<platform::WriterLock> stagingLock;
    std::vector<std::string> stagedNames;
    bool published = false;
    // A publish by renames failed and could not put back all it took from
    // the frames folder (its other items, the earlier frames): the staging
    // folder keeps its record and lock file, which a sweep follows.
    bool leavesUndoToSweep = false;
};

} // namespace vellora
