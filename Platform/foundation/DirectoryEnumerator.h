#pragma once

#include <QtCore/QFlags>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>

namespace platform {

enum class DirectoryEnumerationOption : unsigned {
    skipsSubdirectoryDescendants = 1,
    skipsPackageDescendants = 2,
    // Hidden items are those whose name starts with a full stop.
    skipsHiddenFiles = 4,
};
Q_DECLARE_FLAGS(DirectoryEnumerationOptions, DirectoryEnumerationOption)

// Walks a folder depth first, handing out every item below it as a file URL,
// each folder before its contents. Symbolic links are handed out as items and
// never followed, so a link back up the tree cannot make the walk loop. A
// sub-folder that cannot be opened is handed out but not entered. The order
// within a folder is the file system's.
class DirectoryEnumerator {
public:
    // None when `folder` is not a local folder that can be opened. Symbolic
    // links in the folder's own path are followed, as opening it does.
    static std::unique_ptr<DirectoryEnumerator> open(const QUrl& folder, DirectoryEnumerationOptions options);

    DirectoryEnumerator(const DirectoryEnumerator&) = delete;
    DirectoryEnumerator& operator=(const DirectoryEnumerator&) = delete;

    std::optional<QUrl> nextObject();

private:
    struct DirectoryCloser {
        void operator()(DIR* directory) const { ::closedir(directory); }
    };
    struct Level {
        std::unique_ptr<DIR, DirectoryCloser> directory;
        // In the file system's bytes.
        std::string path;
    };

    explicit DirectoryEnumerator(DirectoryEnumerationOptions options);
    // Packages are folders whose extension names a package type ("x.app").
    static bool isPackage(const QString& name);
    void enter(int parent, const char* name, const std::string& path);

    DirectoryEnumerationOptions options;
    std::vector<Level> levels;
};

} // namespace platform

Q_DECLARE_OPERATORS_FOR_FLAGS(platform::DirectoryEnumerationOptions)
