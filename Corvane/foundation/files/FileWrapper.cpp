#include "Corvane/foundation/files/FileWrapper.h"

#include "Platform/foundation/URLPath.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <filesystem>
#include <system_error>
#include <utility>

namespace corvane {

FileWrapper::FileWrapper(Kind kind, QString itemPath)
    : wrapperKind(kind), name(QFileInfo(itemPath).fileName()), path(std::move(itemPath))
{
}

FileWrapper FileWrapper::directory(const QUrl& url)
{
    const std::filesystem::path folder = platform::filePath(url);
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (std::filesystem::is_directory(status))
        return read(url.toLocalFile());
    // Throws when a plain file (or anything but a folder) is in the way.
    std::filesystem::create_directories(folder);
    return FileWrapper(Kind::directory, url.toLocalFile());
}

FileWrapper FileWrapper::read(const QString& itemPath)
{
    const QFileInfo info(itemPath);
    if (info.isSymLink())
        return FileWrapper(Kind::symbolicLink, itemPath);
    if (!info.isDir())
        return FileWrapper(Kind::regularFile, itemPath);
    const QDir folder(itemPath);
    if (!folder.isReadable())
        throw std::filesystem::filesystem_error("cannot read the folder", itemPath.toStdString(),
            std::make_error_code(std::errc::permission_denied));
    FileWrapper wrapper(Kind::directory, itemPath);
    for (const QString& child : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        wrapper.children.emplace(child, read(folder.filePath(child)));
    return wrapper;
}

std::optional<QByteArray> FileWrapper::regularFileContents() const
{
    if (wrapperKind != Kind::regularFile)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace corvane
