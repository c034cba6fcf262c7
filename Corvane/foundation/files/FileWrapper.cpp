/*
 * Builds a tree of an item and what lies below it, depth first, with `read` calling itself for
 * each folder entry. The names and kinds are a snapshot from that moment, but a file's bytes are
 * fetched from its stored path when asked for, so later changes on disk show in them.
 */
#include "Corvane/foundation/files/FileWrapper.h"

#include "Platform/foundation/URLPath.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

namespace corvane {

// `name` is taken from `itemPath` before the path is moved away. This depends on `name` being
// declared before `path` in the class.
FileWrapper::FileWrapper(Kind kind, std::filesystem::path itemPath)
    : wrapperKind(kind), name(QString::fromUtf8(itemPath.filename().string())), path(std::move(itemPath))
{
}

FileWrapper FileWrapper::directory(const QUrl& url)
{
    const std::filesystem::path folder = platform::filePath(url);
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (std::filesystem::is_directory(status))
        return read(folder);
    // Throws when a plain file (or anything but a folder) is in the way.
    std::filesystem::create_directories(folder);
    return FileWrapper(Kind::directory, folder);
}

FileWrapper FileWrapper::read(const std::filesystem::path& itemPath)
{
    std::error_code error;
    // Links are recognised before folders, so a link to a folder is not descended into and a link
    // to a parent cannot cause endless recursion.
    const auto status = std::filesystem::symlink_status(itemPath, error);
    if (std::filesystem::is_symlink(status))
        return FileWrapper(Kind::symbolicLink, itemPath);
    if (!std::filesystem::is_directory(status))
        return FileWrapper(Kind::regularFile, itemPath);
    std::filesystem::directory_iterator entries(itemPath, error);
    if (error)
        throw std::filesystem::filesystem_error("cannot read the folder", itemPath, error);
    FileWrapper wrapper(Kind::directory, itemPath);
    for (const auto& entry : entries) {
        FileWrapper child = read(entry.path());
        wrapper.children.emplace(child.name, std::move(child));
    }
    return wrapper;
}

std::optional<QByteArray> FileWrapper::regularFileContents() const
{
    if (wrapperKind != Kind::regularFile)
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream contents;
    // For an empty file this insertion sets the fail state of `contents`, which is deliberately
    // not consulted: the result is an empty array, not none.
    contents << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return QByteArray::fromStdString(contents.str());
}

} // namespace corvane
