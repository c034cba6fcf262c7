/*
 * Walks a folder tree one item per call, with a stack of open directory streams in place of
 * recursion. open() pushes the root; nextObject() reads from the topmost stream, pushes a
 * sub-folder it is to descend into and pops a stream that has ended. The walk is over when the
 * stack is empty. One descriptor stays open for each level of depth.
 */
#include "Platform/foundation/DirectoryEnumerator.h"

#include "Platform/foundation/TypeRegistry.h"
#include "Platform/foundation/URLPath.h"

#include <QtCore/QFile>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

DirectoryEnumerator::DirectoryEnumerator(DirectoryEnumerationOptions enumerationOptions)
    : options(enumerationOptions)
{
}

std::unique_ptr<DirectoryEnumerator> DirectoryEnumerator::open(const QUrl& folder, DirectoryEnumerationOptions options)
{
    if (!folder.isLocalFile())
        return nullptr;
    std::unique_ptr<DirectoryEnumerator> enumerator(new DirectoryEnumerator(options));
    // Trailing slashes go, so that joining a name gives "/a/b" and not "/a//b"; a lone "/" stays,
    // as it names the root.
    std::string path = filePath(folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    enumerator->enter(AT_FDCWD, path.c_str(), path);
    // enter() reports no error itself: a root that could not be opened shows as an empty stack.
    if (enumerator->levels.empty())
        return nullptr;
    return enumerator;
}

void DirectoryEnumerator::enter(int parent, const char* name, const std::string& path)
{
    // Only the root may be reached through a symbolic link; below it O_NOFOLLOW
    // keeps the walk inside the tree.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (parent == AT_FDCWD ? 0 : O_NOFOLLOW);
    const int descriptor = ::openat(parent, name, flags);
    if (descriptor < 0)
        return;
    DIR* directory = ::fdopendir(descriptor);
    // On success the stream owns the descriptor and closedir() closes it; on failure it is still
    // ours to close.
    if (directory == nullptr) {
        ::close(descriptor);
        return;
    }
    levels.push_back({std::unique_ptr<DIR, DirectoryCloser>(directory), path});
}

bool DirectoryEnumerator::isPackage(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name without a dot (-1) or with its last dot in front (0), such as ".app", has no
    // extension.
    if (dot <= 0)
        return false;
    const auto type = TypeRegistry::preferredIdentifierForFilenameExtension(name.mid(dot + 1));
    return type && TypeRegistry::conforms(*type, QStringLiteral("com.apple.package"));
}

std::optional<QUrl> DirectoryEnumerator::nextObject()
{
    while (!levels.empty()) {
        DIR* directory = levels.back().directory.get();
        const dirent* entry = ::readdir(directory);
        if (entry == nullptr) {
            // The end of the folder or a read error: either way it is done.
            levels.pop_back();
            continue;
        }
        const char* rawName = entry->d_name;
        if (std::strcmp(rawName, ".") == 0 || std::strcmp(rawName, "..") == 0)
            continue;
        if (options.testFlag(DirectoryEnumerationOption::skipsHiddenFiles) && rawName[0] == '.')
            continue;
        // The name's own bytes: one that is no UTF-8 still names its file.
        const std::string path = (levels.back().path == "/" ? "" : levels.back().path) + '/' + rawName;
        // The type in the entry is that of the link itself, so a symbolic link to a folder does
        // not count as a folder.
        bool isDirectory = entry->d_type == DT_DIR;
        // Some file systems give no type in the entry, so the item is asked itself, again without
        // following a link. If that fails it counts as no folder and is still handed out.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status {};
            isDirectory = ::fstatat(::dirfd(directory), rawName, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
        }
        const bool descends = isDirectory && !options.testFlag(DirectoryEnumerationOption::skipsSubdirectoryDescendants)
            && !(options.testFlag(DirectoryEnumerationOption::skipsPackageDescendants) && isPackage(QFile::decodeName(rawName)));
        // The new level goes on top, so the next call reads the sub-folder's contents before the
        // rest of this folder. The path was built before this, since it needs the parent's level
        // at the top.
        if (descends)
            enter(::dirfd(directory), rawName, path);
        return fileURL(path);
    }
    return std::nullopt;
}

} // namespace platform
