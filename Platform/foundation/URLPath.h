#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <filesystem>

// Path operations on QUrl. The path of a file URL is its local path; the path
// of any other URL is its URL path.
namespace platform {

// The one conversion between file URLs and file-system paths, in the file
// system's encoding. A URL that is no file URL has the empty path.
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
// The canonical path when the item exists, else the cleaned path.
QUrl resolvingSymlinksInPath(const QUrl& url);

} // namespace platform
