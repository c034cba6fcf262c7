#pragma once

#include "Corvane/foundation/files/UTIType.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>
#include <type_traits>
#include <utility>

// Helpers on URLs: display titles, path tests, file-system tests and the
// uniform type of a URL's extension. The type tests read no file content.
namespace corvane {

// The file URL of "/".
const QUrl& root();

// The last path component without its extension: /a/archive.tar.gz gives "archive.tar".
QString lastPathTitle(const QUrl& url);
QUrl replacingPathExtension(const QUrl& url, const QString& extension);
// Component by component: /a/b is a parent of /a/b/c and of itself, not of /a/bc.
bool isParent(const QUrl& url, const QUrl& other);
// As text: /a/b is a file parent of /a/bc too.
bool isFileParent(const QUrl& url, const QUrl& other);
// The URL itself when it has no extension, else its folder.
QUrl parentOrSelf(const QUrl& url);

// Whether the item is a symbolic link; none when it cannot be examined.
std::optional<bool> checkIsAlias(const QUrl& url);
// Whether the item lies on the file system of "/"; none when it cannot be examined.
std::optional<bool> checkIsOnMainDisk(const QUrl& url);
// Whether this user may read and write the item; none when it cannot be examined.
std::optional<bool> checkIsReadAndWrite(const QUrl& url);

std::optional<UTIType> utiType(const QUrl& url);
bool conforms(const QUrl& url, const UTIType& type);
// False for an empty list.
bool conforms(const QUrl& url, const QList<UTIType>& types);

// Hands the URL to `accessor` and gives back what it returns. Nothing is
// security-scoped or coordinated here: the file system has no such layer.
template <typename Accessor>
auto readSecuredFileWithCoordinator(const QUrl& url, Accessor&& accessor) -> std::invoke_result_t<Accessor, const QUrl&>
{
    return std::forward<Accessor>(accessor)(url);
}

// Non-file URLs are always readable, writable and deletable.
bool isReadable(const QUrl& url);
bool isWritable(const QUrl& url);
bool isDeletable(const QUrl& url);

} // namespace corvane
