#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <filesystem>
#include <map>
#include <optional>

namespace corvane {

// A folder, file or symbolic link as a tree of names, read from the disk.
// Directory wrappers hold their children by name; a regular file's contents
// are read when asked for; symbolic links are kept as links, never followed.
// Items are found by their names' bytes; a name that is no UTF-8 shows U+FFFD
// in its text.
class FileWrapper {
public:
    enum class Kind { directory, regularFile, symbolicLink };

    // A directory wrapper of the folder at `url`: of its contents when the
    // folder exists, else the folder is made (with its missing parents) and
    // the wrapper is empty. Throws std::filesystem::filesystem_error when the
    // folder cannot be read or made, such as when a plain file stands there.
    static FileWrapper directory(const QUrl& url);

    Kind kind() const { return wrapperKind; }
    const QString& filename() const { return name; }
    // The children of a directory wrapper, by name.
    const std::map<QString, FileWrapper>& fileWrappers() const { return children; }
    // The contents of a regular file; none for other kinds or an unreadable file.
    std::optional<QByteArray> regularFileContents() const;

private:
    FileWrapper(Kind kind, std::filesystem::path path);
    static FileWrapper read(const std::filesystem::path& path);

    Kind wrapperKind;
    QString name;
    std::filesystem::path path;
    std::map<QString, FileWrapper> children;
};

} // namespace corvane
