#include "Vellora/output/ImageFolderStaging.h"

#include "Corvane/graphics/ImageExportFormat.h"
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

#include <cerrno>
#include <optional>
#include <regex>
#include <system_error>

namespace vellora {

namespace fs = std::filesystem;

void (*ImageFolderStaging::stepReached)(Step) = nullptr;

namespace {

// A frame's name, or the temporary `platform::AtomicFile` writes it under
// ("12.png.<process id>.XXXXXX").
const std::regex& framePattern()
{
    static const std::regex pattern = [] {
        std::string extensions;
        for (const auto format : corvane::ImageExportFormat::allCases())
            extensions += (extensions.empty() ? "" : "|") + corvane::ImageExportFormat(format).pathExtension().toStdString();
        return std::regex("^(0|[1-9][0-9]{0,17})\\.(" + extensions + ")(\\.[0-9]{1,10}\\.[A-Za-z0-9]{6})?$");
    }();
    return pattern;
}

bool isFrameOrItsTemporary(const std::string& name)
{
    return std::regex_match(name, framePattern());
}

// The items of `folder` that are not frames of an export, nor its lock.
std::vector<std::string> otherItems(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const auto name = entry.path().filename().string();
        if (!ImageFolderStaging::isFrameName(name) && name != ImageFolderStaging::lockName)
            names.push_back(name);
    }
    return names;
}

// Moves the items `names` from `from` to `to`, never over anything; on a
// failure puts back what it moved and gives the system's reason.
int moveItems(const fs::path& from, const fs::path& to, const std::vector<std::string>& names)
{
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (::renameat2(AT_FDCWD, (from / names[index]).c_str(), AT_FDCWD, (to / names[index]).c_str(), RENAME_NOREPLACE) == 0)
            continue;
        const int error = errno;
        while (index-- > 0)
            ::renameat2(AT_FDCWD, (to / names[index]).c_str(), AT_FDCWD, (from / names[index]).c_str(), RENAME_NOREPLACE);
        return error;
    }
    return 0;
}

bool swapFolders(const fs::path& first, const fs::path& second)
{
    return ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0;
}

// The frames folder a staging folder was made for, from its name: a folder
// of the same destination. None when that name may have been cut, or names
// no folder beside it.
std::optional<fs::path> framesFolderOf(const fs::path& staging)
{
    const auto name = platform::PartialFile::destinationNameOf(staging.filename().string());
    if (!name)
        return std::nullopt;
    return staging.parent_path() / *name;
}

// The real folder at `path`, open, or -1 for anything else there.
int openFolder(const fs::path& path)
{
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder open at `descriptor`, wherever it is now: a folder swapped for
// a link after its opening sends nothing elsewhere.
fs::path pathThrough(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
}

// An abandoned staging folder holds new frames, or, for a kill just after
// the swap, the earlier ones and the items on their way across, which go on
// to the frames folder; they are never removed. Only a folder an export made
// is touched: one that names its frames folder and holds the lock its
// writer held, now free. Any other folder is left as it is, whatever its
// name.
void removeStaging(const fs::path& folder)
{
    const auto framesFolder = framesFolderOf(folder);
    const int stagingDescriptor = framesFolder ? openFolder(folder) : -1;
    if (stagingDescriptor < 0)
        return;
    const auto closeStaging = qScopeGuard([stagingDescriptor] { ::close(stagingDescriptor); });
    const auto opened = pathThrough(stagingDescriptor);
    const auto lockPath = opened / ImageFolderStaging::lockName;
    const auto lock = platform::WriterLock::takeOver(lockPath);
    if (!lock)
        return;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(opened, error)) {
        if (isFrameOrItsTemporary(entry.path().filename().string()) && entry.is_regular_file(error))
            fs::remove(entry.path(), error);
    }
    if (const int framesDescriptor = openFolder(*framesFolder); framesDescriptor >= 0) {
        moveItems(opened, pathThrough(framesDescriptor), otherItems(opened));
        ::close(framesDescriptor);
    }
    lock->removeFile(lockPath);
    ::rmdir(folder.c_str());
}

// The lock an export killed while writing left in its frames folder; a
// folder it made for its frames and left with the lock alone is removed, so
// that its name is free again.
void removeEndedLock(const fs::path& folder)
{
    if (platform::WriterLock::removeIfFree(folder / ImageFolderStaging::lockName))
        ::rmdir(folder.c_str());
}

} // namespace

ImageFolderStaging::ImageFolderStaging(fs::path folder)
    : framesFolder(std::move(folder)), staging(platform::PartialFile::pathBeside(framesFolder))
{
    if (::mkdir(staging.c_str(), 0777) != 0)
        platform::throwSystemError("Cannot write the frames beside their folder", staging, errno);
    stagingLock = platform::WriterLock::create(staging / lockName, 0644);
    if (!stagingLock) {
        const int error = errno;
        ::rmdir(staging.c_str());
        platform::throwSystemError("Cannot write the frames beside their folder", staging, error);
    }
}

ImageFolderStaging::~ImageFolderStaging()
{
    if (published) {
        stagingLock->removeFile(framesFolder / lockName);
        return;
    }
    stagingLock.reset();
    removeStaging(staging);
}

fs::path ImageFolderStaging::stagedPath(const std::string& name)
{
    stagedNames.push_back(name);
    return staging / name;
}

bool ImageFolderStaging::replacesEarlierFrames() const
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(framesFolder, error)) {
        if (isFrameName(entry.path().filename().string()))
            return true;
    }
    return false;
}

void ImageFolderStaging::flush() const
{
    platform::syncFolder(staging);
    reach(Step::framesStaged);
}

void ImageFolderStaging::flushPublished() const
{
    platform::syncFolder(framesFolder.parent_path());
}

void ImageFolderStaging::publish(platform::TrashReservation* earlierFrames)
{
    // Frames that went missing meanwhile make no complete export.
    for (const auto& name : stagedNames) {
        std::error_code error;
        if (!fs::is_regular_file(fs::symlink_status(staging / name, error)))
            platform::throwSystemError("Cannot put the frames folder in place", staging / name, error ? error.value() : ENOENT);
    }
    // A frames folder that went meanwhile takes no swap.
    if (::rename(staging.c_str(), framesFolder.c_str()) == 0) {
        published = true;
        return;
    }
    if (errno != ENOTEMPTY && errno != EEXIST)
        platform::throwSystemError("Cannot put the frames folder in place", framesFolder, errno);
    if (!swapFolders(staging, framesFolder))
        platform::throwSystemError("Cannot put the frames folder in place", framesFolder, errno);
    reach(Step::exchanged);
    try {
        retireEarlierExport(earlierFrames);
    } catch (...) {
        // The earlier export goes back in place, and the new frames are
        // removed with this object; where even the swap back fails, the
        // earlier export stays where it is, never removed.
        published = !swapFolders(staging, framesFolder);
        throw;
    }
    published = true;
}

void ImageFolderStaging::retireEarlierExport(platform::TrashReservation* earlierFrames)
{
    const auto kept = otherItems(staging);
    if (const int error = moveItems(staging, framesFolder, kept))
        platform::throwSystemError("Cannot keep the other items of the frames folder", staging, error);
    reach(Step::otherItemsMoved);
    try {
        // The frames folder's lock goes nowhere with the earlier frames; this
        // export holds it, nameless, until it ends.
        ::unlink((staging / lockName).c_str());
        if (earlierFrames)
            earlierFrames->take(staging);
        else
            ::rmdir(staging.c_str());
    } catch (...) {
        moveItems(framesFolder, staging, kept);
        throw;
    }
}

bool ImageFolderStaging::isFrameName(const std::string& name)
{
    std::smatch match;
    return std::regex_match(name, match, framePattern()) && !match[3].matched;
}

void ImageFolderStaging::removeAbandoned(const fs::path& destination)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(destination, error)) {
        if (!entry.is_directory(error) || entry.is_symlink(error))
            continue;
        const auto name = entry.path().filename().string();
        if (platform::PartialFile::writerOf(name)) {
            removeStaging(entry.path());
        } else if (!name.starts_with('.')) {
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
