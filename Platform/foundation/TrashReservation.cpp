#include "Platform/foundation/TrashReservation.h"

#include "Platform/foundation/AtomicFile.h"
#include "Platform/foundation/FileNamePrefix.h"
#include "Platform/foundation/SystemError.h"

#include <QtCore/QByteArray>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <optional>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Trash names are the folder's name, then "name.2", "name.3" and so on.
constexpr int lastNameNumber = 10000;
// Leaves room in a file name for the number and ".trashinfo".
constexpr std::size_t keptNameBytes = 200;

std::optional<dev_t> deviceOf(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status.st_dev;
}

// A folder of the trash, made private when missing; whatever else is there
// (a plain file, a dangling link) stops the move.
void makeTrashFolder(const fs::path& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throwSystemError("Cannot make the trash folder", path, errno);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throwSystemError("Cannot use the trash folder", path, errno);
    if (!S_ISDIR(status.st_mode))
        throwSystemError("Cannot use the trash folder", path, ENOTDIR);
}

// Makes a folder of this user's own at `path` when missing; nothing when one
// is there, else why not (a link, a file or another user's folder is none).
int makeOwnFolder(const fs::path& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    return status.st_uid == ::geteuid() ? 0 : EPERM;
}

// The highest folder above `folder` on the same file system.
fs::path topFolder(const fs::path& folder, dev_t device)
{
    fs::path top = folder.parent_path();
    while (top.has_relative_path() && deviceOf(top.parent_path()) == device)
        top = top.parent_path();
    return top;
}

struct TrashLocation {
    fs::path folder;
    // What the information file's path is relative to: nothing for the
    // user's own trash, which records absolute paths.
    std::optional<fs::path> top;
};

TrashLocation trashFor(const fs::path& folder)
{
    const auto device = deviceOf(folder);
    if (!device)
        throwSystemError("Cannot move a folder to the trash", folder, errno);
    // The user's data folder is made only when its trash is the one, on the
    // file system of its nearest existing folder.
    const fs::path dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    fs::path existing = dataHome;
    while (existing.has_relative_path() && !deviceOf(existing))
        existing = existing.parent_path();
    if (dataHome.is_absolute() && deviceOf(existing) == device) {
        std::error_code ignored;
        fs::create_directories(dataHome, ignored);
        return {dataHome / "Trash", std::nullopt};
    }

    const auto top = topFolder(folder, *device);
    const std::string user = std::to_string(::geteuid());
    const auto shared = top / ".Trash";
    struct stat status {};
    const bool sharedIsSafe = ::lstat(shared.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0;
    if (sharedIsSafe && makeOwnFolder(shared / user) == 0)
        return {shared / user, top};
    const auto own = top / (".Trash-" + user);
    if (const int error = makeOwnFolder(own))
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

std::string informationText(const fs::path& folder, const TrashLocation& location)
{
    const auto recorded = location.top ? folder.lexically_relative(*location.top) : folder;
    const auto encoded = QByteArray::fromStdString(recorded.string()).toPercentEncoding("/");
    return "[Trash Info]\nPath=" + encoded.toStdString() + "\nDeletionDate=" + deletionDate() + "\n";
}

} // namespace

TrashReservation::TrashReservation(const fs::path& folder)
{
    const auto absolute = fs::absolute(folder).lexically_normal();
    const auto location = trashFor(absolute);
    makeTrashFolder(location.folder);
    makeTrashFolder(location.folder / "files");
    makeTrashFolder(location.folder / "info");
    // A trash elsewhere would mean copying the folder: refused, as a trash
    // is a rename away or none.
    if (deviceOf(location.folder / "files") != deviceOf(absolute))
        throwSystemError("The trash is on another file system than the folder", location.folder, EXDEV);

    const auto text = informationText(absolute, location);
    const auto base = fileNamePrefix(absolute.filename().string(), keptNameBytes);
    for (int number = 1; number <= lastNameNumber; ++number) {
        const auto name = number == 1 ? base : base + "." + std::to_string(number);
        const auto info = location.folder / "info" / (name + ".trashinfo");
        // The name is taken by creating the file, then filled in one step.
        const int descriptor = ::open(info.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor < 0) {
            if (errno == EEXIST)
                continue;
            throwSystemError("Cannot move a folder to the trash", info, errno);
        }
        ::close(descriptor);
        if (const auto failure = AtomicFile::write(info, text)) {
            ::unlink(info.c_str());
            throw fs::filesystem_error("Cannot move a folder to the trash: " + *failure, info, std::error_code());
        }
        const auto place = location.folder / "files" / name;
        if (::mkdir(place.c_str(), 0700) != 0) {
            const int error = errno;
            ::unlink(info.c_str());
            if (error == EEXIST)
                continue;
            throwSystemError("Cannot move a folder to the trash", place, error);
        }
        trashed = place;
        information = info;
        return;
    }
    throwSystemError("The trash has no free name for the folder", location.folder / "files" / base, EEXIST);
}

TrashReservation::~TrashReservation()
{
    if (taken)
        return;
    ::rmdir(trashed.c_str());
    ::unlink(information.c_str());
}

void TrashReservation::take(const fs::path& current)
{
    // Replaces the empty folder that kept the place.
    if (::rename(current.c_str(), trashed.c_str()) != 0)
        throwSystemError("Cannot move a folder to the trash", current, errno);
    taken = true;
}

} // namespace platform
