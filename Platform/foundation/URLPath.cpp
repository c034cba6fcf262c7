#include "Platform/foundation/URLPath.h"

#include "Platform/foundation/Utf8Text.h"

#include <QtCore/QDir>

#include <cstdlib>

namespace platform {

namespace {

QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

bool isFilePath(const QUrl& url)
{
    return url.isLocalFile() || url.isEmpty();
}

// The path the edits below work on: a file URL's bytes, one character each
// (Latin-1), so that a name that is no UTF-8 keeps its bytes while only '/'
// and '.' count; any other URL's path as it is.
QString editedPath(const QUrl& url)
{
    return url.isLocalFile() ? QString::fromLatin1(filePath(url).c_str()) : url.path();
}

// `text` as it stands in an edited path of `url`: its UTF-8 bytes in a file path.
QString inEditedPath(const QUrl& url, const QString& text)
{
    return isFilePath(url) ? QString::fromLatin1(text.toUtf8()) : text;
}

QUrl withPath(const QUrl& url, const QString& path)
{
    if (isFilePath(url))
        return fileURL(path.toLatin1().toStdString());
    QUrl result = url;
    result.setPath(path);
    return result;
}

// Position of the full stop that starts the extension of `name`, or -1.
qsizetype extensionDot(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1 || name == u"..")
        return -1;
    return dot;
}

} // namespace

std::filesystem::path filePath(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // Decoded from the encoded form, where a byte that is no UTF-8 stays itself.
    QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!url.host().isEmpty())
        bytes.prepend("//" + url.host(QUrl::FullyEncoded).toLatin1());
    return std::filesystem::path(bytes.toStdString());
}

QUrl fileURL(const std::filesystem::path& path)
{
    const QByteArray bytes(path.c_str());
    // A path that starts with two slashes would name a host, lower-cased.
    const bool hostLike = bytes.startsWith("//");
    if (const auto text = utf8Text(bytes); text && !hostLike)
        return QUrl::fromLocalFile(*text);
    // A name that is no UTF-8 (Latin-1 from an old camera or disk) is kept
    // byte for byte, percent-encoded, so that the URL still finds the file.
    QUrl url;
    if (hostLike)
        url.setHost(QStringLiteral("")); // present and empty: the path may start with "//"
    url.setScheme(QStringLiteral("file"));
    url.setPath(QString::fromLatin1(bytes.toPercentEncoding("/")), QUrl::StrictMode);
    return url;
}

QString urlPath(const QUrl& url)
{
    // A byte that is no UTF-8 reads as U+FFFD, never as nothing.
    return url.isLocalFile() ? QString::fromUtf8(filePath(url).c_str()) : url.path();
}

QStringList pathComponents(const QUrl& url)
{
    return pathComponents(urlPath(url));
}

QStringList pathComponents(const QString& path)
{
    QStringList components;
    if (path.startsWith(u'/'))
        components.append(QStringLiteral("/"));
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts))
        components.append(part);
    return components;
}

QString lastPathComponent(const QUrl& url)
{
    const QString path = withoutTrailingSlashes(urlPath(url));
    if (path == u"/")
        return path;
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString pathExtension(const QUrl& url)
{
    const QString name = lastPathComponent(url);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QUrl deletingLastPathComponent(const QUrl& url)
{
    const QString path = withoutTrailingSlashes(editedPath(url));
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return withPath(url, QString());
    return withPath(url, slash == 0 ? QStringLiteral("/") : path.left(slash));
}

QUrl appendingPathComponent(const QUrl& url, const QString& component)
{
    if (component.isEmpty())
        return url;
    const QString path = withoutTrailingSlashes(editedPath(url));
    const QString added = inEditedPath(url, component);
    return withPath(url, path.endsWith(u'/') ? path + added : path + u'/' + added);
}

QUrl deletingPathExtension(const QUrl& url)
{
    const QString path = withoutTrailingSlashes(editedPath(url));
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = extensionDot(name);
    if (dot < 0)
        return url;
    return withPath(url, path.left(path.size() - (name.size() - dot)));
}

QUrl appendingPathExtension(const QUrl& url, const QString& extension)
{
    if (extension.isEmpty())
        return url;
    return withPath(url, withoutTrailingSlashes(editedPath(url)) + u'.' + inEditedPath(url, extension));
}

QUrl cleanedFileURL(const QUrl& url)
{
    // Cleaned byte for byte: in Latin-1 every byte is one character, and only '/' and '.' count.
    return fileURL(QDir::cleanPath(QString::fromLatin1(filePath(url).c_str())).toLatin1().toStdString());
}

QUrl resolvingSymlinksInPath(const QUrl& url)
{
    if (!url.isLocalFile())
        return url;
    const auto path = filePath(url);
    if (char* canonical = ::realpath(path.c_str(), nullptr)) {
        const QUrl resolved = fileURL(canonical);
        std::free(canonical);
        return resolved;
    }
    return cleanedFileURL(url);
}

} // namespace platform
