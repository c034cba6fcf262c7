/*
 * Answers questions about URLs in three ways: from the path text alone, from the type registered
 * for the extension, and from the file system through POSIX calls. The file-system answers
 * describe the moment of the call, so a later operation on the item can still fail.
 */
#include "Corvane/foundation/files/URLHelpers.h"

#include "Platform/foundation/URLPath.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

bool hasAccess(const QUrl& url, int mode)
{
    if (!url.isLocalFile())
        return true;
    return ::access(platform::filePath(url).c_str(), mode) == 0;
}

} // namespace

const QUrl& root()
{
    static const QUrl url = QUrl::fromLocalFile(QStringLiteral("/"));
    return url;
}

QString lastPathTitle(const QUrl& url)
{
    return platform::lastPathComponent(platform::deletingPathExtension(url));
}

QUrl replacingPathExtension(const QUrl& url, const QString& extension)
{
    return platform::appendingPathExtension(platform::deletingPathExtension(url), extension);
}

bool isParent(const QUrl& url, const QUrl& other)
{
    const QStringList parent = platform::pathComponents(url);
    const QStringList child = platform::pathComponents(other);
    // The size test must come first, since std::equal reads as many components from child as
    // parent has.
    return parent.size() <= child.size() && std::equal(parent.cbegin(), parent.cend(), child.cbegin());
}

bool isFileParent(const QUrl& url, const QUrl& other)
{
    return platform::urlPath(other).startsWith(platform::urlPath(url));
}

QUrl parentOrSelf(const QUrl& url)
{
    return platform::pathExtension(url).isEmpty() ? url : platform::deletingLastPathComponent(url);
}

std::optional<bool> checkIsAlias(const QUrl& url)
{
    struct stat status {};
    // lstat examines the link itself; stat would follow it and never report a link.
    if (!url.isLocalFile() || ::lstat(platform::filePath(url).c_str(), &status) != 0)
        return std::nullopt;
    return S_ISLNK(status.st_mode);
}

std::optional<bool> checkIsOnMainDisk(const QUrl& url)
{
    struct stat status {};
    struct stat rootStatus {};
    // stat follows links, so a link on the main disk to an item on another one gives false.
    if (!url.isLocalFile() || ::stat(platform::filePath(url).c_str(), &status) != 0 || ::stat("/", &rootStatus) != 0)
        return std::nullopt;
    return status.st_dev == rootStatus.st_dev;
}

std::optional<bool> checkIsReadAndWrite(const QUrl& url)
{
    struct stat status {};
    if (!url.isLocalFile() || ::stat(platform::filePath(url).c_str(), &status) != 0)
        return std::nullopt;
    // access fails both for a missing item and for a refused one; the stat above has already
    // turned the missing one into none.
    return ::access(platform::filePath(url).c_str(), R_OK | W_OK) == 0;
}

std::optional<UTIType> utiType(const QUrl& url)
{
    return UTIType::fromFileExtension(platform::pathExtension(url));
}

bool conforms(const QUrl& url, const UTIType& type)
{
    const auto own = utiType(url);
    return own && own->conforms(type);
}

bool conforms(const QUrl& url, const QList<UTIType>& types)
{
    const auto own = utiType(url);
    // An extension without a registered type conforms to nothing.
    return own && std::any_of(types.cbegin(), types.cend(), [&](const UTIType& type) { return own->conforms(type); });
}

bool isReadable(const QUrl& url)
{
    return hasAccess(url, R_OK);
}

bool isWritable(const QUrl& url)
{
    return hasAccess(url, W_OK);
}

// Removing an entry changes its folder, so the folder's permissions decide and the item's own do
// not.
bool isDeletable(const QUrl& url)
{
    if (!url.isLocalFile())
        return true;
    struct stat item {};
    struct stat folder {};
    const auto folderPath = platform::filePath(platform::deletingLastPathComponent(url));
    // lstat lets a dangling link still count as an existing item.
    if (::lstat(platform::filePath(url).c_str(), &item) != 0 || ::stat(folderPath.c_str(), &folder) != 0)
        return false;
    if (::access(folderPath.c_str(), W_OK | X_OK) != 0)
        return false;
    // In a sticky folder (such as /tmp) only the owners may remove an entry.
    const uid_t user = ::geteuid();
    // In a sticky folder owned by user 0, user 1000 may remove an item owned by 1000 but not one
    // owned by 1001.
    return !(folder.st_mode & S_ISVTX) || user == 0 || user == item.st_uid || user == folder.st_uid;
}

} // namespace corvane
