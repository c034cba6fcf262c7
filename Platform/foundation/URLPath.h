#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <filesystem>

// Path operations on QUrl. The path of a file URL is its local path, whose
// bytes the edits keep; the path of any other URL is its URL path.
namespace platform {

// The one conversion between file URLs and file-system paths, byte for byte:
// a name that is no UTF-8 is kept percent-encoded in the URL (its text shows
// U+FFFD in its place) and gives its own bytes back. A URL that is no file URL
// has the empty path.
std::filesystem::path filePath(const QUrl& url);
QUrl fileURL(const std::filesystem::path& path);

QString urlPath(const QUrl& url);
// "/a/b" gives {"/", "a", "b"}; a trailing slash adds nothing.
QStringList pathComponents(const QUrl& url);
QStringList pathComponents(const QString& path);
// "/" for the root, "" for an empty path.
QString lastPathComponent(const QUrl& url);
// The text after the last full stop of the last component; empty when there is
// none, when the name starts with its only full stop (".hidden") or ends with one.
QString pathExtension(const QUrl& url);
QUrl deletingLastPathComponent(const QUrl& url);
// `component` may hold several components joined by "/"; an empty one changes nothing.
QUrl appendingPathComponent(const QUrl& url, const QString& component);
QUrl deletingPathExtension(const QUrl& url);
// An empty extension changes nothing.
QUrl appendingPathExtension(const QUrl& url, const QString& extension);
// A file URL whose path has no "." or ".." components and no repeated or
// trailing slashes, as QDir::cleanPath makes it; bytes kept.
QUrl cleanedFileURL(const QUrl& url);
// The canonical path when the item exists, else the cleaned path; bytes kept.
QUrl resolvingSymlinksInPath(const QUrl& url);

} // namespace platform
