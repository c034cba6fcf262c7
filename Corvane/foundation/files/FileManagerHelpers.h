#pragma once

#include "Platform/foundation/Bundle.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

// File-manager helpers: existence, sizes and dates of items, free names,
// temporary and support folders, replacing copies and zip archives. Every
// operation runs synchronously on the calling thread. The throwing ones throw
// std::filesystem::filesystem_error.
namespace corvane {

struct ContentExistence {
    bool exist = false;
    // False when nothing exists.
    bool isDir = false;
    bool operator==(const ContentExistence&) const = default;
};

// Symbolic links are followed, so a dangling one counts as nothing.
ContentExistence contentExists(const QUrl& url);

// The user's home folder with a trailing "/", so that a prefix test on it
// cannot match a longer folder name beginning the same way ("/home/bobby").
QString noSandboxHomePath();
QUrl noSandboxHomeURL();

// The size in whole KiB (units of 1,024 bytes, the remainder dropped).
std::optional<std::uint64_t> sizeInMoOfItem(const QUrl& url);

// What `availableItemURL` creates to reserve the name it gives.
enum class ReservedItem { file, folder };

// The URL itself when nothing is there, else the first free "title (n).ext"
// beside it, n counting from 0. The name is reserved by creating an empty file
// (or folder) there exclusively, so two writers asking at the same time never
// get the same name; the caller writes over what was created. A symbolic link,
// even a dangling one, takes a name like any item. When the item cannot be
// created for another reason than the name being taken, that URL is given
// unreserved and the caller's own write reports the error.
QUrl availableItemURL(const QUrl& url, ReservedItem reservation = ReservedItem::file);
QUrl availableItemURL(const QString& fileName, const QUrl& folder, ReservedItem reservation = ReservedItem::file);
// As `availableItemURL`, each name reserved by `reserve`, which creates its
// own item at the path exclusively and says whether it did (errno EEXIST
// when the name is taken): an item that carries the mark of its maker from
// the start.
QUrl availableItemURL(const QUrl& url, const std::function<bool(const std::filesystem::path& path)>& reserve);

std::optional<QDateTime> modifyDateForFile(const QUrl& url);
// The birth time where the file system records it, else the modification time.
std::optional<QDateTime> createDateForFile(const QUrl& url);

// A fresh "<UUID>.<extension>" (no dot without an extension) in the user's
// private temporary folder; nothing is created.
QUrl temporaryURL(const QString& pathExtension);
QUrl temporaryURL(const QUrl& url);
// The same inside a private sub-folder named after the bundle's identifier (a
// fresh UUID for a bundle without one), which is created when missing.
QUrl temporaryURL(const QString& pathExtension, const platform::Bundle& bundle);
QUrl temporaryURL(const QUrl& url, const platform::Bundle& bundle);

// "<data home>/<bundle name>"; none without a "CFBundleName" value.
std::optional<QUrl> bundleSupportDirectoryURL(const platform::Bundle& bundle = platform::Bundle::main());
// "<home>/.local/share/<bundle name>", the data home outside any sandbox; the disk is not consulted.
std::optional<QUrl> noSandboxBundleSupportDirectoryURL(const platform::Bundle& bundle = platform::Bundle::main());

// Creates the folder with its missing parents; an existing folder is no failure.
void createDirectory(const QUrl& url);
QUrl createDirectory(const QUrl& url, const QString& component);
// The support folder (and its sub-folder) made private to the user; none when
// either is missing a name, is no folder of this user or is a symbolic link.
std::optional<QUrl> createBundleSupportDirectory(const platform::Bundle& bundle = platform::Bundle::main());
std::optional<QUrl> createBundleSupportDirectoryWithComponent(const QString& component,
                                                              const platform::Bundle& bundle = platform::Bundle::main());

// Copies `source` to `destination`, replacing a file or symbolic link there in
// one step (the copy is made beside it and renamed over it, so it works across
// file systems and a failure leaves the destination as it was). A folder in
// the way is never deleted: that is an error.
void overwritingCopy(const QUrl& source, const QUrl& destination);

// A zip archive of a folder holding copies of the items, each under its own
// name made free as `availableItemURL` does. None when any item cannot be
// copied or the archive cannot be written, so no archive silently lacks an item.
std::optional<QByteArray> zipItems(const QList<QUrl>& urls);

} // namespace corvane
