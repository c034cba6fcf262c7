/*
 * Keeps a file URL as the bytes of its absolute path and gives it back only while the item exists.
 * A failed read reports a line and leaves the entry as it was.
 */
#include "Corvane/foundation/defaults/PersistentURLUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/URLPath.h"

#include <filesystem>
#include <system_error>


namespace corvane {

namespace {

std::optional<QByteArray> bookmarkData(const QUrl& url)
{
    const std::filesystem::path item = platform::filePath(url);
    std::error_code error;
    // The error_code overload returns false on failure instead of throwing, so an item that cannot
    // be examined counts as missing.
    if (!item.is_absolute() || !std::filesystem::exists(item, error))
        return std::nullopt;
    return QByteArray::fromStdString(platform::filePath(platform::cleanedFileURL(url)).string());
}

} // namespace

std::optional<QUrl> PersistentURLUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto data = store.dataForKey(name);
    if (!data)
        return std::nullopt;
    // The path's own bytes, whether or not they are UTF-8.
    const std::filesystem::path path = data->toStdString();
    std::error_code error;
    QString failure;
    // A NUL would end the path early in system calls: "/a", NUL, "b" would be tested as "/a".
    if (!path.is_absolute() || data->contains('\0'))
        failure = QStringLiteral("The bookmark data is not an absolute path.");
    else if (!std::filesystem::exists(path, error))
        failure = QStringLiteral("The file “%1” couldn’t be opened because there is no such file.")
                      .arg(platform::lastPathComponent(platform::fileURL(path)));
    if (!failure.isEmpty()) {
        platform::reportDiagnostic(platform::DiagnosticStream::standardOutput, failure.toStdString());
        return std::nullopt;
    }
    return platform::fileURL(path);
}

void PersistentURLUDC::encode(const std::optional<QUrl>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    // When no data can be made, an entry stored earlier stays in place; only a missing value
    // removes it.
    if (auto data = bookmarkData(*value))
        store.setObject(name, std::move(*data));
}

} // namespace corvane
