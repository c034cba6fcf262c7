#include "Vellora/output/ImageFolderStaging.h"

#include "Vellora/output/ExportRecord.h"

#include "Corvane/graphics/ImageExportFormat.h"
#include "Platform/foundation/FileNamePrefix.h"
#include "Platform/foundation/FolderSync.h"
#include "Platform/foundation/PartialFile.h"
#include "Platform/foundation/SystemError.h"
#include "Platform/foundation/TrashReservation.h"
#include "Platform/foundation/WriterLock.h"

#include <QtCore/QScopeGuard>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <regex>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

namespace vellora {

namespace fs = std::filesystem;

void (*ImageFolderStaging::stepReached)(Step) = nullptr;
bool (*ImageFolderStaging::listingRefused)() = nullptr;

namespace {

// A frame's name, or the temporary `platform::AtomicFile` writes it under
// ("12.png.<process id>.XXXXXX").
const std::regex& framePattern()
{
    static const std::regex pattern = [] {
        std::string extensions;
        for (const auto format : corvane::ImageExportFormat::allCases()) {
            if (!extensions.empty())
                extensions += '|';
            extensions += corvane::ImageExportFormat(format).pathExtension().toStdString();
        }
        return std::regex("^(0|[1-9][0-9]{0,17})\\.(" + extensions + ")(\\.[0-9]{1,10}\\.[A-Za-z0-9]{6})?$");
    }();
    return pattern;
}

bool isFrameOrItsTemporary(const std::string& name)
{
    return std::regex_match(name, framePattern());
}

// The lock, the record and the record's temporary
// ("<record name>.<process id>.XXXXXX", `platform::AtomicFile`).
bool isOwnItem(const std::string& name)
{
    static const std::regex recordTemporary("^\\.vellora-export\\.record\\.[0-9]{1,10}\\.[A-Za-z0-9]{6}$");
    return name == ImageFolderStaging::lockName || name == ImageFolderStaging::recordName || std::regex_match(name, recordTemporary);
}

// The names in `folder`; none, with errno set, when it cannot be listed
// whole: a folder that cannot be read is no empty one.
std::optional<std::vector<std::string>> itemsOf(const fs::path& folder)
{
    if (ImageFolderStaging::listingRefused && ImageFolderStaging::listingRefused()) {
        errno = EACCES;
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.push_back(entry->path().filename().string());
    if (error) {
        errno = error.value();
        return std::nullopt;
    }
    return names;
}

// The items of `folder` that are not frames of an export, nor its own.
std::optional<std::vector<std::string>> otherItems(const fs::path& folder)
{
    auto names = itemsOf(folder);
    if (names)
        std::erase_if(*names, [](const std::string& name) { return ImageFolderStaging::isFrameName(name) || isOwnItem(name); });
    return names;
}

// Renames `from` to `to`, never over anything. A file system whose renames
// take no flags (NFS, FUSE) is first asked whether `to` is free.
bool renameWithoutReplacing(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL)
        return false;
    struct stat status {};
    if (::lstat(to.c_str(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && ::rename(from.c_str(), to.c_str()) == 0;
}

// Moves the items `names` from `from` to `to`, never over anything; on a
// failure puts back what it moved and gives the system's reason.
int moveItems(const fs::path& from, const fs::path& to, const std::vector<std::string>& names)
{
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (renameWithoutReplacing(from / names[index], to / names[index]))
            continue;
        const int error = errno;
        while (index-- > 0)
            renameWithoutReplacing(to / names[index], from / names[index]);
        return error;
    }
    return 0;
}

// The real folder at `path`, open, or -1 for anything else there.
int openFolder(const fs::path& path)
{
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether `name` in the folder open at `folder` is the folder open at
// `opened`, and no other item put there meanwhile.
bool isFolderAt(int folder, const std::string& name, int opened)
{
    struct stat atTheName {};
    struct stat held {};
    return ::fstatat(folder, name.c_str(), &atTheName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(opened, &held) == 0
        && S_ISDIR(atTheName.st_mode) && atTheName.st_dev == held.st_dev && atTheName.st_ino == held.st_ino;
}

// Swaps the items `first` and `second` of the folder open at `destination`,
// once each still is the folder open at `firstOpened` and `secondOpened`;
// ENOTDIR when one is not.
bool swapFolders(int destination, const std::string& first, int firstOpened, const std::string& second, int secondOpened)
{
    if (!isFolderAt(destination, first, firstOpened) || !isFolderAt(destination, second, secondOpened)) {
        errno = ENOTDIR;
        return false;
    }
    return ::renameat2(destination, first.c_str(), destination, second.c_str(), RENAME_EXCHANGE) == 0;
}

// The folder open at `descriptor`, wherever it is now: a folder swapped for
// a link after its opening sends nothing elsewhere.
fs::path pathThrough(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// Moves the other items of the staging folder open at `staging` into the
// frames folder at `framesFolder`, made again where it went (a sweep removes
// the one an export left empty), when that is a real folder. True when
// every one is there.
bool moveOtherItems(const fs::path& staging, const fs::path& framesFolder)
{
    const auto names = otherItems(staging);
    if (!names)
        return false;
    if (names->empty())
        return true;
    if (::mkdir(framesFolder.c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    const int descriptor = openFolder(framesFolder);
    if (descriptor < 0)
        return false;
    const int error = moveItems(staging, pathThrough(descriptor), *names);
    ::close(descriptor);
    return error == 0;
}

// Whether `folder` holds a frame; none when it cannot be listed.
std::optional<bool> holdsFrames(const fs::path& folder)
{
    const auto names = itemsOf(folder);
    if (!names)
        return std::nullopt;
    return std::any_of(names->begin(), names->end(), ImageFolderStaging::isFrameName);
}

// Whether `folder` holds nothing but the export's own items; none when it
// cannot be listed.
std::optional<bool> holdsOnlyOwnItems(const fs::path& folder)
{
    const auto names = itemsOf(folder);
    if (!names)
        return std::nullopt;
    return std::all_of(names->begin(), names->end(), isOwnItem);
}

// The frames folder a staging folder was made for, from its name; none when
// that name may have been cut.
std::optional<fs::path> framesFolderOf(const fs::path& staging)
{
    const auto name = platform::PartialFile::destinationNameOf(staging.filename().string());
    if (!name)
        return std::nullopt;
    return staging.parent_path() / *name;
}

// The frames folder a staging folder was made for: the one its name gives,
// or, where that name may have been cut, the one item beside it whose name
// it was cut from; none when several are.
std::optional<fs::path> framesFolderFor(const fs::path& staging)
{
    if (auto framesFolder = framesFolderOf(staging))
        return framesFolder;
    const auto stagingName = staging.filename().string();
    std::optional<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(staging.parent_path(), error)) {
        const auto name = entry.path().filename().string();
        // Built by appending, which the optimizer does not mistake for overlapping copies.
        std::string stagingStart(1, '.');
        stagingStart += platform::fileNamePrefix(name, platform::PartialFile::keptNameBytes);
        stagingStart += '.';
        if (name.starts_with('.') || !stagingName.starts_with(stagingStart))
            continue;
        if (found)
            return std::nullopt;
        found = entry.path();
    }
    return found;
}

// Removes the files of the folder reached through `items` whose names
// `removed` takes; true when each went.
bool removeFiles(const fs::path& items, bool (*removed)(const std::string& name))
{
    const auto names = itemsOf(items);
    if (!names)
        return false;
    bool removedAll = true;
    for (const auto& name : *names) {
        std::error_code error;
        if (removed(name) && fs::is_regular_file(fs::symlink_status(items / name, error)) && !fs::remove(items / name, error))
            removedAll = false;
    }
    return removedAll;
}

// Removes the frames from the staging folder reached through `items`; true
// when none is left.
bool removeFrames(const fs::path& items)
{
    return removeFiles(items, isFrameOrItsTemporary);
}

// Removes the frames, then the export's own items, from the staging folder
// `folder` (reached through `items`), and the folder when nothing else is in
// it. Its lock and record stay while a frame does, so that a later sweep
// still knows the folder for an export's; false then.
bool removeExportItems(const fs::path& items, const fs::path& folder)
{
    if (!removeFrames(items))
        return false;
    removeFiles(items, isOwnItem);
    ::rmdir(folder.c_str());
    return true;
}

// The frames folder whose record names `staging`, with the record: the one
// the staging folder's name gives, or, where that name may have been cut,
// any folder beside it.
std::optional<std::pair<fs::path, ExportRecord>> recordingFramesFolder(const fs::path& staging, const std::optional<fs::path>& trashPlaces)
{
    std::vector<fs::path> candidates;
    std::error_code error;
    if (const auto framesFolder = framesFolderOf(staging)) {
        candidates.push_back(*framesFolder);
    } else {
        for (const auto& entry : fs::directory_iterator(staging.parent_path(), error)) {
            if (!entry.path().filename().string().starts_with('.'))
                candidates.push_back(entry.path());
        }
    }
    for (const auto& candidate : candidates) {
        if (!fs::is_directory(fs::symlink_status(candidate, error)))
            continue;
        if (auto record = ExportRecord::read(candidate, trashPlaces); record && record->stagingName == staging.filename().string())
            return std::pair{candidate, std::move(*record)};
    }
    return std::nullopt;
}

void removeFinishedRecord(const fs::path& folder, const std::optional<fs::path>& trashPlaces);

// How a sweep leaves a staging folder of an export that put its frames in
// place by renames.
enum class RenamesEnd {
    // It took the frames folder's name.
    published,
    // The frames folder has back what it took; it goes.
    undone,
    // Something of the frames folder's could not go back: it stays, with
    // its record, for a later sweep.
    kept,
};

// The staging folder `staging` (reached through `opened`, its `lock` taken
// over) of an export killed while it put the frames in place by renames, or
// whose publish failed, as its own `record` says: once the earlier frames
// are in the kept trash place, it takes the frames folder's free name and
// the job is finished, the lock gone. Before then, and where a failed
// publish left it without its frames, the frames folder's other items it
// took go back, after the earlier frames.
RenamesEnd finishPublishingByRenames(const fs::path& opened, const fs::path& staging, const ExportRecord& record,
    std::optional<platform::WriterLock>& lock, const std::optional<fs::path>& trashPlaces)
{
    const auto framesFolder = staging.parent_path() / record.renamedInto;
    std::error_code error;
    const bool earlierFramesTrashed = !record.trashPlace.empty() && fs::is_directory(fs::symlink_status(record.trashPlace, error))
        && !fs::is_empty(record.trashPlace, error) && !error;
    const auto holdsNewFrames = holdsFrames(opened);
    if (!holdsNewFrames)
        return RenamesEnd::kept;
    if (earlierFramesTrashed && *holdsNewFrames && renameWithoutReplacing(staging, framesFolder)) {
        lock.reset();
        platform::WriterLock::removeIfFree(framesFolder / ImageFolderStaging::lockName);
        removeFinishedRecord(framesFolder, trashPlaces);
        return RenamesEnd::published;
    }
    if (earlierFramesTrashed && !*holdsNewFrames) {
        if (!platform::TrashReservation::putBackAbandoned(record.trashPlace, framesFolder))
            return RenamesEnd::kept;
        // It went to the trash with the earlier frames.
        platform::WriterLock::removeIfFree(framesFolder / ImageFolderStaging::lockName);
    }
    return moveOtherItems(opened, framesFolder) ? RenamesEnd::undone : RenamesEnd::kept;
}

// A staging folder whose export was killed, taken only when it holds the
// lock its writer held, now free. Before the swap it holds its record and
// new frames, which go with the place kept in the trash. After the swap it
// holds the earlier export, and the record naming it is in the frames
// folder: the other items go across and the earlier frames into the kept
// place, as the export would have done; without a place they stay. A folder
// that holds no record of its own and that no record names goes only when it
// holds nothing but the export's own items, as one left before its record
// was written does: anything else there may be the earlier export whose new
// frames folder went meanwhile, or someone else's, and is left alone.
void removeStaging(const fs::path& folder, const std::optional<fs::path>& trashPlaces)
{
    const int descriptor = openFolder(folder);
    if (descriptor < 0)
        return;
    const auto closeStaging = qScopeGuard([descriptor] { ::close(descriptor); });
    const auto opened = pathThrough(descriptor);
    const auto lockPath = opened / ImageFolderStaging::lockName;
    auto lock = platform::WriterLock::takeOver(lockPath);
    if (!lock) {
        // An empty one is what an export killed before its lock left; one
        // still starting makes another when it finds its folder gone.
        ::rmdir(folder.c_str());
        return;
    }
    // A record naming another staging folder came with an earlier export
    // swapped in here.
    if (const auto record = ExportRecord::read(opened, trashPlaces); record && record->stagingName == folder.filename().string()) {
        if (!record->renamedInto.empty() && finishPublishingByRenames(opened, folder, *record, lock, trashPlaces) != RenamesEnd::undone)
            return;
        // Released before its file goes, which a file system that keeps a
        // removed file still open under a hidden name (NFS) would keep in the
        // folder.
        lock.reset();
        const auto keptFor = record->renamedInto.empty() ? framesFolderFor(folder) : folder.parent_path() / record->renamedInto;
        if (removeExportItems(opened, folder) && !record->trashPlace.empty() && keptFor)
            platform::TrashReservation::giveBackAbandoned(record->trashPlace, *keptFor);
        return;
    }
    const auto recording = recordingFramesFolder(folder, trashPlaces);
    if (!recording) {
        if (holdsOnlyOwnItems(opened).value_or(false))
            removeExportItems(opened, folder);
        return;
    }
    // Nothing goes to the trash or away while an item of the frames folder's
    // may still be here.
    const auto& [framesFolder, record] = *recording;
    if (!moveOtherItems(opened, framesFolder))
        return;
    const auto onlyOwnItems = holdsOnlyOwnItems(opened);
    if (!onlyOwnItems)
        return;
    if (*onlyOwnItems) {
        if (!removeExportItems(opened, folder))
            return;
        if (!record.trashPlace.empty())
            platform::TrashReservation::giveBackAbandoned(record.trashPlace, framesFolder);
    } else if (!record.trashPlace.empty() && platform::TrashReservation::takeAbandoned(record.trashPlace, folder, framesFolder)) {
        // The frames folder's lock went along; it is no part of the earlier
        // export. Where it stays, so does the record, whose next sweep
        // removes it.
        if (::unlink((record.trashPlace / ImageFolderStaging::lockName).c_str()) != 0 && errno != ENOENT)
            return;
    } else {
        return;
    }
    ::unlink((framesFolder / ImageFolderStaging::recordName).c_str());
}

// The record an export killed after publishing left in its frames folder,
// and the frames folder's lock, when the kill came before it left the
// earlier frames in the trash.
void removeFinishedRecord(const fs::path& folder, const std::optional<fs::path>& trashPlaces)
{
    std::error_code error;
    const auto record = ExportRecord::read(folder, trashPlaces);
    if (!record || fs::exists(fs::symlink_status(folder.parent_path() / record->stagingName, error)))
        return;
    if (!record->trashPlace.empty())
        platform::WriterLock::removeIfFree(record->trashPlace / ImageFolderStaging::lockName);
    ::unlink((folder / ImageFolderStaging::recordName).c_str());
}

// The lock an export killed while writing left in its frames folder; a
// folder it made for its frames and left with the lock alone is removed, so
// that its name is free again.
void removeEndedLock(const fs::path& folder)
{
    if (platform::WriterLock::removeIfFree(folder / ImageFolderStaging::lockName))
        ::rmdir(folder.c_str());
}

// A new staging folder beside `framesFolder`, open, with its lock. A sweep
// takes a staging folder without a lock for one a killed export left: its
// opening or the lock's creation then finds no folder, and another is made.
// Throws the system's reason when none can be made.
std::tuple<fs::path, int, platform::WriterLock> madeStagingFolder(const fs::path& framesFolder)
{
    constexpr int attempts = 8;
    for (int attempt = 1;; ++attempt) {
        const auto staging = platform::PartialFile::pathBeside(framesFolder);
        if (::mkdir(staging.c_str(), 0777) != 0)
            platform::throwSystemError("Cannot write the frames beside their folder", staging, errno);
        if (ImageFolderStaging::stepReached)
            ImageFolderStaging::stepReached(ImageFolderStaging::Step::stagingMade);
        const int descriptor = openFolder(staging);
        if (descriptor >= 0) {
            if (auto lock = platform::WriterLock::create(pathThrough(descriptor) / ImageFolderStaging::lockName, 0644))
                return {staging, descriptor, std::move(*lock)};
        }
        const int error = errno;
        if (descriptor >= 0)
            ::close(descriptor);
        ::rmdir(staging.c_str());
        if (error != ENOENT || attempt == attempts)
            platform::throwSystemError("Cannot write the frames beside their folder", staging, error);
    }
}

} // namespace

ImageFolderStaging::ImageFolderStaging(fs::path folder) : framesFolder(std::move(folder))
{
    std::tie(staging, stagingFolder, stagingLock) = madeStagingFolder(framesFolder);
    try {
        ExportRecord{staging.filename().string(), {}, {}}.write(stagedItems());
    } catch (...) {
        stagingLock.reset();
        removeExportItems(stagedItems(), staging);
        ::close(stagingFolder);
        throw;
    }
}

ImageFolderStaging::~ImageFolderStaging()
{
    // The trash place is given back by its own reservation.
    if (published) {
        // Removed only while it is the one at the name, and by the name,
        // which a file system that hides a removed file still open (NFS)
        // gives the hidden file too.
        stagingLock->removeFile(framesFolder / lockName);
        stagingLock.reset();
    } else {
        // Released before its file goes, which a file system that keeps a
        // removed file still open under a hidden name (NFS) would keep in the
        // folder.
        stagingLock.reset();
        if (leavesUndoToSweep)
            removeFrames(stagedItems());
        else
            removeExportItems(stagedItems(), staging);
    }
    ::close(stagingFolder);
}

fs::path ImageFolderStaging::stagedPath(const std::string& name)
{
    stagedNames.push_back(name);
    return stagedItems() / name;
}

bool ImageFolderStaging::replacesEarlierFrames() const
{
    const auto holds = holdsFrames(framesFolder);
    if (!holds)
        platform::throwSystemError("Cannot look for earlier frames", framesFolder, errno);
    return *holds;
}

void ImageFolderStaging::recordTrashPlace(const fs::path& place) const
{
    ExportRecord{staging.filename().string(), place, {}}.write(stagedItems());
}

void ImageFolderStaging::flush() const
{
    platform::syncFolder(stagedItems());
    reach(Step::framesStaged);
}

void ImageFolderStaging::flushPublished() const
{
    platform::syncFolder(framesFolder.parent_path());
}

void ImageFolderStaging::publish(platform::TrashReservation* earlierFrames, std::optional<platform::WriterLock>& framesFolderLock)
{
    // Frames that went missing meanwhile make no complete export.
    for (const auto& name : stagedNames) {
        std::error_code error;
        if (!fs::is_regular_file(fs::symlink_status(stagedItems() / name, error)))
            platform::throwSystemError("Cannot put the frames folder in place", staging / name, error ? error.value() : ENOENT);
    }
    // Every step goes through the destination and the two folders as they
    // are open here, and acts on a name only while it holds the folder open
    // for it: a link put at a name meanwhile sends nothing elsewhere.
    const auto framesName = framesFolder.filename().string();
    const auto stagingName = staging.filename().string();
    std::vector<int> opened;
    const auto closeFolders = qScopeGuard([&] {
        for (const int descriptor : opened)
            ::close(descriptor);
    });
    // The destination as its path leads, the frames folder only as the real
    // folder there.
    const auto open = [&](const fs::path& path, std::optional<int> parent) {
        constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
        const int descriptor = parent ? ::openat(*parent, path.filename().c_str(), flags | O_NOFOLLOW) : ::open(path.c_str(), flags);
        if (descriptor < 0)
            platform::throwSystemError("Cannot put the frames folder in place", path, errno);
        return opened.emplace_back(descriptor);
    };
    const int destination = open(framesFolder.parent_path(), std::nullopt);
    if (!isFolderAt(destination, stagingName, stagingFolder))
        platform::throwSystemError("Cannot put the frames folder in place", staging, ENOTDIR);
    // A frames folder that went meanwhile takes no swap.
    if (::renameat(destination, stagingName.c_str(), destination, framesName.c_str()) == 0) {
        published = true;
        ::unlinkat(stagingFolder, recordName, 0);
        return;
    }
    if (errno != ENOTEMPTY && errno != EEXIST)
        platform::throwSystemError("Cannot put the frames folder in place", framesFolder, errno);
    const int frames = open(framesFolder, destination);
    if (!swapFolders(destination, stagingName, stagingFolder, framesName, frames)) {
        // What a file system that cannot swap two folders (NFS, SMB, FUSE)
        // answers.
        if (errno != EINVAL)
            platform::throwSystemError("Cannot put the frames folder in place", framesFolder, errno);
        publishByRenames(destination, frames, earlierFrames, framesFolderLock);
        return;
    }
    reach(Step::exchanged);
    bool lockLeft = false;
    try {
        lockLeft = retireEarlierExport(destination, frames, earlierFrames);
    } catch (...) {
        // The earlier export goes back in place, and the new frames are
        // removed with this object; where even the swap back fails, the
        // earlier export stays where it is, never removed.
        published = !swapFolders(destination, stagingName, frames, framesName, stagingFolder);
        throw;
    }
    published = true;
    reach(Step::earlierFramesRetired);
    // A lock left with the earlier frames goes with the record's sweep.
    if (lockLeft)
        ::unlinkat(stagingFolder, recordName, 0);
}

bool ImageFolderStaging::retireEarlierExport(int destination, int frames, platform::TrashReservation* earlierFrames)
{
    const auto framesName = framesFolder.filename().string();
    const auto stagingName = staging.filename().string();
    const auto earlier = pathThrough(frames);
    const auto kept = otherItems(earlier);
    if (!kept)
        platform::throwSystemError("Cannot keep the other items of the frames folder", framesFolder, errno);
    // They go only into the new frames at the frames folder's name.
    if (!isFolderAt(destination, framesName, stagingFolder))
        platform::throwSystemError("Cannot keep the other items of the frames folder", framesFolder, ENOTDIR);
    if (const int error = moveItems(earlier, stagedItems(), *kept))
        platform::throwSystemError("Cannot keep the other items of the frames folder", framesFolder, error);
    reach(Step::otherItemsMoved);
    try {
        if (!isFolderAt(destination, framesName, stagingFolder) || !isFolderAt(destination, stagingName, frames))
            platform::throwSystemError("Cannot move a folder to the trash", framesFolder, ENOTDIR);
        // The frames folder's lock stays with the earlier frames until they
        // are in the trash, so that a kill before then leaves them to a sweep
        // that finishes the job; then it goes (after a kill, with the
        // record's sweep), and this export holds it, nameless, until it ends.
        if (earlierFrames) {
            earlierFrames->take(pathThrough(destination) / stagingName);
            reach(Step::earlierFramesTrashed);
        }
    } catch (...) {
        moveItems(stagedItems(), earlier, *kept);
        throw;
    }
    const bool lockGone = ::unlinkat(frames, lockName, 0) == 0 || errno == ENOENT;
    if (!earlierFrames && isFolderAt(destination, stagingName, frames))
        ::unlinkat(destination, stagingName.c_str(), AT_REMOVEDIR);
    return lockGone;
}

void ImageFolderStaging::publishByRenames(
    int destination, int frames, platform::TrashReservation* earlierFrames, std::optional<platform::WriterLock>& framesFolderLock)
{
    const auto framesName = framesFolder.filename().string();
    const auto stagingName = staging.filename().string();
    // From here the record tells a sweep after a kill to finish the job once
    // the earlier frames are in the trash, and to undo it before.
    ExportRecord{stagingName, earlierFrames ? earlierFrames->trashedPath() : fs::path(), framesName}.write(stagedItems());
    const auto earlier = pathThrough(frames);
    std::vector<std::string> kept;
    // Moves the other items now in the frames folder across; on a failure
    // every one is back.
    const auto keepOtherItems = [&] {
        const auto names = otherItems(earlier);
        const int failure = names ? moveItems(earlier, stagedItems(), *names) : errno;
        if (failure != 0) {
            moveItems(stagedItems(), earlier, kept);
            platform::throwSystemError("Cannot keep the other items of the frames folder", framesFolder, failure);
        }
        kept.insert(kept.end(), names->begin(), names->end());
    };
    keepOtherItems();
    reach(Step::otherItemsMoved);
    const auto atTheFramesName = pathThrough(destination) / framesName;
    bool earlierFramesTaken = false;
    try {
        // A second look, for what was saved into the frames folder meanwhile.
        keepOtherItems();
        // The earlier frames take the frames folder's lock into the trash;
        // without them it is released before its file goes, which a file
        // system that keeps a removed file still open under a hidden name
        // (NFS) would keep in the folder, and the folder is left empty.
        if (earlierFrames) {
            if (!isFolderAt(destination, framesName, frames))
                platform::throwSystemError("Cannot move a folder to the trash", framesFolder, ENOTDIR);
            earlierFrames->take(atTheFramesName);
            earlierFramesTaken = true;
            reach(Step::earlierFramesTrashed);
        } else {
            framesFolderLock.reset();
            ::unlinkat(frames, lockName, 0);
        }
        if (::renameat(destination, stagingName.c_str(), destination, framesName.c_str()) != 0)
            platform::throwSystemError("Cannot put the frames folder in place", framesFolder, errno);
    } catch (...) {
        // The items go back only into the folder they came from, once it is
        // at its name again. Where that fails they stay here with the
        // record, which a sweep follows to put back the earlier frames and
        // then them; the earlier frames stay whole in the trash meanwhile.
        const bool earlierFramesBack = !earlierFramesTaken || earlierFrames->putBack(atTheFramesName);
        leavesUndoToSweep = !earlierFramesBack || !isFolderAt(destination, framesName, frames)
            || moveItems(stagedItems(), earlier, kept) != 0;
        throw;
    }
    published = true;
    reach(Step::framesRenamed);
    bool lockGone = true;
    if (earlierFrames) {
        framesFolderLock.reset();
        lockGone = ::unlinkat(frames, lockName, 0) == 0 || errno == ENOENT;
    }
    reach(Step::earlierFramesRetired);
    // A lock left with the earlier frames goes with the record's sweep.
    if (lockGone)
        ::unlinkat(stagingFolder, recordName, 0);
}

fs::path ImageFolderStaging::stagedItems() const
{
    return pathThrough(stagingFolder);
}

bool ImageFolderStaging::isFrameName(const std::string& name)
{
    std::smatch match;
    return std::regex_match(name, match, framePattern()) && !match[3].matched;
}

void ImageFolderStaging::removeAbandoned(const fs::path& destination)
{
    // Every place a record may name for this destination.
    const auto trashPlaces = platform::TrashReservation::placesFolderFor(destination);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(destination, error)) {
        if (!entry.is_directory(error) || entry.is_symlink(error))
            continue;
        const auto name = entry.path().filename().string();
        if (platform::PartialFile::writerOf(name)) {
            removeStaging(entry.path(), trashPlaces);
        } else if (!name.starts_with('.')) {
            removeFinishedRecord(entry.path(), trashPlaces);
            removeEndedLock(entry.path());
        }
    }
}

void ImageFolderStaging::reach(Step step) const
{
    if (stepReached)
        stepReached(step);
}

} // namespace vellora
