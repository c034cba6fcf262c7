/*
 * Wraps POSIX calls and std::filesystem for items named by URL, mostly turning a URL into a native
 * path first. Names are claimed by creating the item exclusively and reading errno, not by looking
 * first, and `zipItems` relies on this to gather items of equal name in one folder. Support
 * folders are located from the bundle's name and then created level by level. Query functions
 * report failure as an empty value, while `createDirectory` and `overwritingCopy` throw.
 */
#include "Corvane/foundation/files/FileManagerHelpers.h"

#include "Corvane/foundation/files/BundleInformation.h"
#include "Corvane/foundation/files/URLHelpers.h"
#include "Corvane/foundation/files/ZipArchive.h"

#include "Platform/foundation/PrivateFolder.h"
#include "Platform/foundation/SystemError.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/foundation/URLPath.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QUuid>

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

namespace fs = std::filesystem;

// The times of the item at a file URL, links followed, read by its path's own
// bytes; the birth time is there when the file system records it.
std::optional<struct statx> timesOf(const QUrl& url)
{
    struct statx status {};
    if (!url.isLocalFile() || ::statx(AT_FDCWD, platform::filePath(url).c_str(), 0, STATX_MTIME | STATX_BTIME, &status) != 0)
        return std::nullopt;
    return status;
}

QDateTime moment(const struct statx_timestamp& time)
{
    // Whole milliseconds, the finer part dropped: 5 s and 250,900,000 ns give 5000 + 250 = 5250.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(time.tv_sec) * 1000 + time.tv_nsec / 1000000);
}

QString uuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString withExtension(const QString& name, const QString& extension)
{
    return extension.isEmpty() ? name : name + u'.' + extension;
}

// On failure errno is left as the system call set it, because `availableItemURL` reads it to tell
// a taken name from other errors.
bool created(const fs::path& path, ReservedItem item)
{
    if (item == ReservedItem::folder)
        return ::mkdir(path.c_str(), 0777) == 0;
    // O_EXCL makes the test and the creation one step, and it also fails on a symbolic link,
    // dangling or not. The descriptor is closed at once since only the name is wanted.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

// Copies an item as it is: folders with their contents, links as links.
// `intoReserved` lets the copy land on the empty item `availableItemURL` made.
void copyItem(const fs::path& source, const fs::path& destination, bool intoReserved)
{
    // Without the overwrite option, a file already standing at the destination is an error.
    auto options = fs::copy_options::recursive | fs::copy_options::copy_symlinks;
    if (intoReserved)
        options |= fs::copy_options::overwrite_existing;
    std::error_code error;
    // The link's own status is asked for, so a dangling link counts as present and is copied as a
    // link.
    if (!fs::exists(fs::symlink_status(source, error)))
        platform::throwSystemError("cannot copy a missing item", source, ENOENT);
    fs::copy(source, destination, options, error);
    if (error)
        throw fs::filesystem_error("cannot copy the item", source, destination, error);
}

std::optional<QString> bundleName(const platform::Bundle& bundle)
{
    return BundleInformation(bundle).name();
}

} // namespace

ContentExistence contentExists(const QUrl& url)
{
    struct stat status {};
    // A URL that is not a local file is answered like a missing item, without touching the disk.
    if (!url.isLocalFile() || ::stat(platform::filePath(url).c_str(), &status) != 0)
        return {};
    return {true, S_ISDIR(status.st_mode)};
}

QString noSandboxHomePath()
{
    const QString home = QDir::homePath();
    // A home of "/" already ends in the separator and stays as it is, while "/home/ann" becomes
    // "/home/ann/".
    return home.endsWith(u'/') ? home : home + u'/';
}

QUrl noSandboxHomeURL()
{
    return QUrl::fromLocalFile(noSandboxHomePath());
}

std::optional<std::uint64_t> sizeInMoOfItem(const QUrl& url)
{
    struct stat status {};
    // lstat does not follow links, so a symbolic link gives its own size, and a folder the size of
    // its entry, not of its contents.
    if (!url.isLocalFile() || ::lstat(platform::filePath(url).c_str(), &status) != 0 || status.st_size < 0)
        return std::nullopt;
    // Shifting by 10 divides by 1,024: 2,047 bytes give 1, and 1,023 bytes give 0.
    return static_cast<std::uint64_t>(status.st_size) >> 10;
}

QUrl availableItemURL(const QUrl& url, ReservedItem reservation)
{
    return availableItemURL(url, [reservation](const fs::path& path) { return created(path, reservation); });
}

QUrl availableItemURL(const QUrl& url, const std::function<bool(const fs::path& path)>& reserve)
{
    // Whether the name is taken; a name that cannot be reserved for another
    // reason is given unreserved.
    const auto taken = [&](const QUrl& candidate) { return !reserve(platform::filePath(candidate)) && errno == EEXIST; };
    // The wanted name is tried first; calling `taken` already creates the item when the name is
    // free. errno is read straight after `reserve`, so a `reserve` that fails must leave its own
    // error there.
    if (!url.isLocalFile() || !taken(url))
        return url;
    const QUrl folder = platform::deletingLastPathComponent(url);
    const QString title = lastPathTitle(url);
    const QString extension = platform::pathExtension(url);
    // If "report.pdf" and "report (0).pdf" are taken, the second pass gives "report (1).pdf". The
    // loop has no upper limit: it ends at the first name that is reserved or that fails for a
    // reason other than being taken.
    for (std::uint64_t number = 0;; ++number) {
        const QString name = title + QStringLiteral(" (") + QString::number(number) + u')';
        const QUrl candidate = platform::appendingPathExtension(platform::appendingPathComponent(folder, name), extension);
        if (!taken(candidate))
            return candidate;
    }
}

QUrl availableItemURL(const QString& fileName, const QUrl& folder, ReservedItem reservation)
{
    return availableItemURL(platform::appendingPathComponent(folder, fileName), reservation);
}

std::optional<QDateTime> modifyDateForFile(const QUrl& url)
{
    const auto status = timesOf(url);
    if (!status)
        return std::nullopt;
    return moment(status->stx_mtime);
}

std::optional<QDateTime> createDateForFile(const QUrl& url)
{
    const auto status = timesOf(url);
    if (!status)
        return std::nullopt;
    // Asking for the birth time does not ensure getting it; the mask tells whether the field was
    // filled in.
    return moment((status->stx_mask & STATX_BTIME) != 0 ? status->stx_btime : status->stx_mtime);
}

QUrl temporaryURL(const QString& pathExtension)
{
    return QUrl::fromLocalFile(platform::TemporaryDirectory::path() + u'/' + withExtension(uuidText(), pathExtension));
}

QUrl temporaryURL(const QUrl& url)
{
    return temporaryURL(platform::pathExtension(url));
}

QUrl temporaryURL(const QString& pathExtension, const platform::Bundle& bundle)
{
    const QString folder = platform::TemporaryDirectory::path() + u'/' + bundle.bundleIdentifier().value_or(uuidText());
    // A failure shows later, when the caller writes into the missing folder.
    platform::PrivateFolder::make(QFile::encodeName(folder).toStdString());
    return QUrl::fromLocalFile(folder + u'/' + withExtension(uuidText(), pathExtension));
}

QUrl temporaryURL(const QUrl& url, const platform::Bundle& bundle)
{
    return temporaryURL(platform::pathExtension(url), bundle);
}

std::optional<QUrl> bundleSupportDirectoryURL(const platform::Bundle& bundle)
{
    const auto name = bundleName(bundle);
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // QStandardPaths gives an empty string when it cannot determine the location.
    if (!name || dataHome.isEmpty())
        return std::nullopt;
    return platform::appendingPathComponent(QUrl::fromLocalFile(dataHome), *name);
}

std::optional<QUrl> noSandboxBundleSupportDirectoryURL(const platform::Bundle& bundle)
{
    const auto name = bundleName(bundle);
    if (!name)
        return std::nullopt;
    return QUrl::fromLocalFile(noSandboxHomePath() + QStringLiteral(".local/share/") + *name);
}

void createDirectory(const QUrl& url)
{
    std::error_code error;
    fs::create_directories(platform::filePath(url), error);
    if (error)
        throw fs::filesystem_error("cannot create the folder", platform::filePath(url), error);
}

QUrl createDirectory(const QUrl& url, const QString& component)
{
    const QUrl folder = platform::appendingPathComponent(url, component);
    createDirectory(folder);
    return folder;
}

std::optional<QUrl> createBundleSupportDirectory(const platform::Bundle& bundle)
{
    return createBundleSupportDirectoryWithComponent(QString(), bundle);
}

std::optional<QUrl> createBundleSupportDirectoryWithComponent(const QString& component, const platform::Bundle& bundle)
{
    const auto support = bundleSupportDirectoryURL(bundle);
    // The support folder comes first because the component's folder is made inside it.
    if (!support || !platform::PrivateFolder::make(platform::filePath(*support)))
        return std::nullopt;
    const QUrl folder = platform::appendingPathComponent(*support, component);
    // An empty component asks for the support folder alone, which the step above has already made.
    if (!component.isEmpty() && !platform::PrivateFolder::make(platform::filePath(folder)))
        return std::nullopt;
    return folder;
}

void overwritingCopy(const QUrl& source, const QUrl& destination)
{
    const fs::path from = platform::filePath(source);
    const fs::path to = platform::filePath(destination);
    struct stat status {};
    // lstat sees a link at the destination as the link itself, even a dangling one, so it is
    // replaced and its target is left alone. Only ENOENT means the way is free; other errors, such
    // as a denied search of the parent, are thrown.
    if (::lstat(to.c_str(), &status) != 0) {
        if (errno != ENOENT)
            platform::throwSystemError("cannot examine the destination", to, errno);
        copyItem(from, to, false);
        return;
    }
    if (S_ISDIR(status.st_mode))
        platform::throwSystemError("will not replace a folder", to, EISDIR);
    // Beside the destination, so the rename stays on one file system.
    const fs::path copy = to.parent_path() / std::string(".").append(to.filename().string()).append(".").append(uuidText().toStdString());
    copyItem(from, copy, false);
    // rename swaps the finished copy in as one step. It refuses to put a folder over a file, so
    // copying a folder onto an existing file ends in the branch below.
    if (::rename(copy.c_str(), to.c_str()) != 0) {
        // Saved before the cleanup, which may change errno.
        const int error = errno;
        std::error_code ignored;
        fs::remove_all(copy, ignored);
        platform::throwSystemError("cannot replace the destination", to, error);
    }
}

std::optional<QByteArray> zipItems(const QList<QUrl>& urls)
{
    const QString temporary = platform::TemporaryDirectory::path();
    const QString working = temporary + u'/' + uuidText();
    // Mode 0700 keeps the gathered copies private to the user, and mkdir fails if the name already
    // exists.
    if (::mkdir(QFile::encodeName(working).constData(), 0700) != 0)
        return std::nullopt;
    const QUrl workingURL = QUrl::fromLocalFile(working);
    bool copiedAll = true;
    for (const QUrl& url : urls) {
        struct stat status {};
        if (!url.isLocalFile() || ::lstat(platform::filePath(url).c_str(), &status) != 0) {
            copiedAll = false;
            // Failures leave the loop instead of returning, so that the removal of the working
            // folder at the end still runs.
            break;
        }
        // The reserved item must be of the source's kind, since a folder cannot be copied onto an
        // empty file. Two items named "a.txt" become "a.txt" and "a (0).txt".
        const ReservedItem kind = S_ISDIR(status.st_mode) ? ReservedItem::folder : ReservedItem::file;
        const QUrl destination = availableItemURL(platform::lastPathComponent(url), workingURL, kind);
        std::error_code ignored;
        // A link cannot be created over the empty file that reserved its name, so that file is
        // removed first.
        if (S_ISLNK(status.st_mode))
            fs::remove(platform::filePath(destination), ignored);
        try {
            copyItem(platform::filePath(url), platform::filePath(destination), true);
        } catch (const fs::filesystem_error&) {
            copiedAll = false;
            break;
        }
    }
    std::optional<QByteArray> archive;
    // The archive's path lies beside the working folder, not in it, which keeps the archive out of
    // what is being packed.
    if (copiedAll)
        archive = ZipArchive::ofFolder(working, temporary + u'/' + uuidText() + QStringLiteral(".zip"));
    std::error_code ignored;
    fs::remove_all(platform::filePath(workingURL), ignored);
    return archive;
}

} // namespace corvane
