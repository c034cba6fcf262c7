#include "Platform/foundation/TrashReservation.h"

#include "Platform/foundation/DescriptorWriting.h"
#include "Platform/foundation/FileNamePrefix.h"
#include "Platform/foundation/Mount.h"
#include "Platform/foundation/SmallFileText.h"
#include "Platform/foundation/SystemError.h"
#include "Platform/foundation/WriterLock.h"

#include <QtCore/QByteArray>
#include <QtCore/QScopeGuard>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

void (*TrashReservation::stepReached)(Step) = nullptr;

namespace {

// Trash names are the folder's name, then "name.2", "name.3" and so on.
constexpr int lastNameNumber = 10000;
// Leaves room in a file name for the number and ".trashinfo".
constexpr std::size_t keptNameBytes = 200;
// An information file: its heading, a path each byte of which may be
// percent-encoded, and a date.
constexpr std::size_t longestInformation = 3 * PATH_MAX + 128;

// A folder of the trash, made private when missing; whatever else is there
// (a plain file, a dangling link, and a link at all unless `followsLink`, as
// `openTrash` takes them) stops the move.
void makeTrashFolder(const fs::path& path, bool followsLink)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throwSystemError("Cannot make the trash folder", path, errno);
    struct stat status {};
    if ((followsLink ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status)) != 0)
        throwSystemError("Cannot use the trash folder", path, errno);
    if (!S_ISDIR(status.st_mode))
        throwSystemError("Cannot use the trash folder", path, ENOTDIR);
}

// Whether `path` is a folder of this user's own (made first when missing and
// `makes`): nothing when it is, else why not (a link, a file or another
// user's folder is none).
int ownFolder(const fs::path& path, bool makes)
{
    if (makes && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    return status.st_uid == ::geteuid() ? 0 : EPERM;
}

struct TrashLocation {
    fs::path folder;
    // What the information file's path is relative to: nothing for the
    // user's own trash, which records absolute paths.
    std::optional<fs::path> top;
};

Mount mountOf(const fs::path& path)
{
    const auto mount = Mount::of(path);
    if (!mount)
        throwSystemError("Cannot move a folder to the trash", path, errno);
    return *mount;
}

// The trash on `mount`: the user's own when the user's data folder (or its
// nearest existing folder) is there, else the one at the top of the mount,
// only while it is a real folder of this user's. Its folders are made only
// when `makes`.
TrashLocation trashFor(const Mount& mount, bool makes)
{
    const fs::path dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    fs::path existing = dataHome;
    std::error_code missing;
    while (existing.has_relative_path() && !fs::exists(existing, missing))
        existing = existing.parent_path();
    if (dataHome.is_absolute() && mountOf(existing).id == mount.id) {
        // The user's data folder is made only when its trash is the one.
        std::error_code ignored;
        if (makes)
            fs::create_directories(dataHome, ignored);
        return {dataHome / "Trash", std::nullopt};
    }

    const auto& top = mount.point;
    const std::string user = std::to_string(::geteuid());
    const auto shared = top / ".Trash";
    struct stat status {};
    const bool sharedIsSafe = ::lstat(shared.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0;
    if (sharedIsSafe && ownFolder(shared / user, makes) == 0)
        return {shared / user, top};
    const auto own = top / (".Trash-" + user);
    if (const int error = ownFolder(own, makes))
        throwSystemError("No trash can take a folder of this file system", own, error);
    return {own, top};
}

std::string deletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The line of an information file that names the folder at `folder` (its
// canonical path).
std::string pathLine(const fs::path& folder, const TrashLocation& location)
{
    const auto recorded = location.top ? folder.lexically_relative(*location.top) : folder;
    return "Path=" + QByteArray::fromStdString(recorded.string()).toPercentEncoding("/").toStdString() + "\n";
}

constexpr char informationHeading[] = "[Trash Info]\n";

std::string informationText(const fs::path& folder, const TrashLocation& location)
{
    return informationHeading + pathLine(folder, location) + "DeletionDate=" + deletionDate() + "\n";
}

fs::path informationPath(const fs::path& place)
{
    return place.parent_path().parent_path() / "info" / (place.filename().string() + ".trashinfo");
}

void reach(TrashReservation::Step step)
{
    if (TrashReservation::stepReached)
        TrashReservation::stepReached(step);
}

// Fills the information file just created at `descriptor`, all of it on the
// disk before the place is kept; the system's reason when it cannot.
int writeInformation(int descriptor, const std::string& text)
{
    int error = writeAll(descriptor, text) && ::fsync(descriptor) == 0 ? 0 : errno;
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    return error;
}

// The folders `files` and `info` of the trash at `location`, open, as a
// reservation takes the trash: the user's own as it is, one at a mount's top
// only as a real folder of this user's. Neither is taken through a link, nor
// is anything else there; the descriptors go into `opened`, and false tells
// a trash left alone.
bool openTrash(const TrashLocation& location, std::vector<int>& opened)
{
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    const int trash = ::open(location.folder.c_str(), flags | (location.top ? O_NOFOLLOW : 0));
    if (trash < 0)
        return false;
    opened.push_back(trash);
    struct stat status {};
    if (location.top && (::fstat(trash, &status) != 0 || status.st_uid != ::geteuid()))
        return false;
    for (const char* part : {"files", "info"}) {
        const int descriptor = ::openat(trash, part, flags | O_NOFOLLOW);
        if (descriptor < 0)
            return false;
        opened.push_back(descriptor);
    }
    return true;
}

// A place a killed process kept, reached through its trash, open.
struct AbandonedPlace {
    fs::path folder;
    fs::path information;
    // Held while the place is acted on: a running reservation holds it.
    WriterLock holder;
    TrashLocation location;
};

// Calls `act` with the place `place`, kept for a folder whose folder is
// `parent`, reached through its trash open (`openTrash`), once its
// information file is locked; false without it when the trash is not the
// one a reservation takes for that folder, `place` is none of its places,
// or a running reservation holds it.
bool actOnAbandoned(const fs::path& place, const fs::path& parent, const std::function<bool(const AbandonedPlace&)>& act)
{
    const auto mount = Mount::of(parent);
    if (!mount)
        return false;
    std::optional<TrashLocation> location;
    try {
        location = trashFor(*mount, false);
    } catch (const fs::filesystem_error&) {
        return false;
    }
    if (place.parent_path() != location->folder / "files")
        return false;
    std::vector<int> opened;
    const auto closeTrash = qScopeGuard([&] {
        for (const int descriptor : opened)
            ::close(descriptor);
    });
    if (!openTrash(*location, opened))
        return false;
    // In the order `openTrash` opened them.
    const auto through = [&](int descriptor) { return fs::path("/proc/self/fd/" + std::to_string(descriptor)); };
    const auto files = through(opened[1]);
    const auto info = through(opened[2]);
    const auto name = place.filename().string();
    auto holder = WriterLock::takeOver(info / (name + ".trashinfo"));
    return holder && act({files / name, info / (name + ".trashinfo"), std::move(*holder), *location});
}

// Whether the information file `place` holds names the folder `folder`, or
// is empty, as a reservation killed before it wrote it leaves it.
bool namesFolder(const AbandonedPlace& place, const fs::path& folder)
{
    const auto text = smallFileText(place.information, longestInformation);
    std::error_code error;
    const auto canonical = fs::weakly_canonical(folder, error);
    if (!text || error)
        return false;
    // Built by appending, which the optimizer does not mistake for overlapping copies.
    std::string line(1, '\n');
    line += pathLine(canonical, place.location);
    return text->empty() || (text->starts_with(informationHeading) && text->find(line) != std::string::npos);
}

} // namespace

TrashReservation::TrashReservation(const fs::path& folder, const std::function<void(const fs::path& place)>& taken)
{
    std::error_code error;
    const auto canonical = fs::canonical(folder, error);
    if (error)
        throwSystemError("Cannot move a folder to the trash", folder, error.value());
    const auto mount = mountOf(canonical);
    // A mount point cannot be renamed, so nothing is made for it.
    if (mount.point == canonical)
        throwSystemError("Cannot move a folder to the trash", folder, EBUSY);
    const auto location = trashFor(mount, true);
    makeTrashFolder(location.folder, !location.top);
    makeTrashFolder(location.folder / "files", false);
    makeTrashFolder(location.folder / "info", false);
    // A trash on another mount would mean copying the folder: refused, as a
    // trash is a rename away or none.
    for (const auto& part : {location.folder / "files", location.folder / "info"}) {
        if (::access(part.c_str(), W_OK) != 0)
            throwSystemError("Cannot move a folder to the trash", part, errno);
    }
    if (mountOf(location.folder / "files").id != mount.id || mountOf(location.folder / "info").id != mount.id)
        throwSystemError("The trash is on another mount than the folder", location.folder, EXDEV);

    const auto text = informationText(canonical, location);
    const auto base = fileNamePrefix(canonical.filename().string(), keptNameBytes);
    for (int number = 1; number <= lastNameNumber; ++number) {
        const auto name = number == 1 ? base : base + "." + std::to_string(number);
        const auto place = location.folder / "files" / name;
        const auto info = informationPath(place);
        // A name whose information file is there is someone else's. The
        // place is recorded before its file is made, so that a process
        // killed meanwhile leaves a record of what to give back.
        struct stat existing {};
        if (::lstat(info.c_str(), &existing) == 0)
            continue;
        if (taken)
            taken(place);
        // The name is taken by creating the file and locking it, then filled
        // in; one a sweep took before the lock is left to it.
        const int descriptor = ::open(info.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            throwSystemError("Cannot move a folder to the trash", info, errno);
        }
        if (!WriterLock::holdCreated(descriptor, info)) {
            ::close(descriptor);
            continue;
        }
        informationLock = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
        // Before the place is made, giving the name back is removing the
        // information file, while still holding its lock.
        const auto giveNameBack = [&] {
            ::unlink(info.c_str());
            releaseInformationLock();
        };
        reach(Step::nameTaken);
        if (const int failure = writeInformation(descriptor, text)) {
            giveNameBack();
            throwSystemError("Cannot move a folder to the trash", info, failure);
        }
        reach(Step::informationWritten);
        if (::mkdir(place.c_str(), 0700) != 0) {
            const int failure = errno;
            giveNameBack();
            if (failure == EEXIST)
                continue;
            throwSystemError("Cannot move a folder to the trash", place, failure);
        }
        trashed = place;
        reach(Step::placeKept);
        return;
    }
    throwSystemError("The trash has no free name for the folder", location.folder / "files" / base, EEXIST);
}

TrashReservation::~TrashReservation()
{
    if (!moved)
        giveBack();
    releaseInformationLock();
}

void TrashReservation::take(const fs::path& current)
{
    // Replaces the empty folder that kept the place.
    if (::rename(current.c_str(), trashed.c_str()) != 0)
        throwSystemError("Cannot move a folder to the trash", current, errno);
    moved = true;
}

void TrashReservation::giveBack()
{
    // A folder the trash holds is not empty.
    if (::rmdir(trashed.c_str()) == 0 || errno == ENOENT)
        ::unlink(informationPath(trashed).c_str());
    releaseInformationLock();
}

void TrashReservation::releaseInformationLock()
{
    if (informationLock >= 0)
        ::close(informationLock);
    informationLock = -1;
}

bool TrashReservation::putBack(const fs::path& current)
{
    if (::rename(trashed.c_str(), current.c_str()) == 0)
        moved = false;
    return !moved;
}

bool TrashReservation::takeAbandoned(const fs::path& place, const fs::path& current, const fs::path& keptFor)
{
    // Without its folder or its information file the place was given back,
    // and a folder moved there would be lost to the trash; a place kept for
    // another folder is another export's.
    return actOnAbandoned(place, current.parent_path(), [&](const AbandonedPlace& abandoned) {
        struct stat status {};
        return ::lstat(abandoned.folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && ::lstat(abandoned.information.c_str(), &status) == 0
            && status.st_size > 0 && namesFolder(abandoned, keptFor) && ::rename(current.c_str(), abandoned.folder.c_str()) == 0;
    });
}

bool TrashReservation::putBackAbandoned(const fs::path& place, const fs::path& current)
{
    return actOnAbandoned(place, current.parent_path(), [&](const AbandonedPlace& abandoned) {
        struct stat status {};
        if (::lstat(abandoned.information.c_str(), &status) != 0 || status.st_size == 0 || !namesFolder(abandoned, current)
            || ::rename(abandoned.folder.c_str(), current.c_str()) != 0)
            return false;
        abandoned.holder.removeFile(abandoned.information);
        return true;
    });
}

void TrashReservation::giveBackAbandoned(const fs::path& place, const fs::path& folder)
{
    // A folder the trash holds is not empty; an information file alone is
    // one whose place was never made.
    actOnAbandoned(place, folder.parent_path(), [&](const AbandonedPlace& abandoned) {
        if (namesFolder(abandoned, folder) && (::rmdir(abandoned.folder.c_str()) == 0 || errno == ENOENT))
            abandoned.holder.removeFile(abandoned.information);
        return true;
    });
}

std::optional<fs::path> TrashReservation::placesFolderFor(const fs::path& path)
{
    const auto mount = Mount::of(path);
    if (!mount)
        return std::nullopt;
    try {
        return trashFor(*mount, false).folder / "files";
    } catch (const fs::filesystem_error&) {
        return std::nullopt;
    }
}

} // namespace platform
