#include "Corvane/foundation/defaults/PersistentURLUDC.h"
#include "Corvane/foundation/defaults/UserDefaultsCoder.h"

#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/Utf8Text.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>


namespace corvane {

namespace {

std::optional<QByteArray> bookmarkData(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QFileInfo item(url.toLocalFile());
    if (!item.exists() || !item.isAbsolute())
        return std::nullopt;
    return QDir::cleanPath(item.absoluteFilePath()).toUtf8();
}

} // namespace

std::optional<QUrl> PersistentURLUDC::decode(platform::UserDefaults& store, const std::string& name) const
{
    const auto data = store.dataForKey(name);
    if (!data)
        return std::nullopt;
    const QString path = platform::utf8Text(*data).value_or(QString());
    QString failure;
    if (!QDir::isAbsolutePath(path) || path.contains(QChar(0)))
        failure = QStringLiteral("The bookmark data is not an absolute path.");
    else if (!QFileInfo::exists(path))
        failure = QStringLiteral("The file “%1” couldn’t be opened because there is no such file.").arg(QFileInfo(path).fileName());
    if (!failure.isEmpty()) {
        platform::reportDiagnostic(platform::DiagnosticStream::standardOutput, failure.toStdString());
        return std::nullopt;
    }
    return QUrl::fromLocalFile(path);
}

void PersistentURLUDC::encode(const std::optional<QUrl>& value, platform::UserDefaults& store, const std::string& name) const
{
    if (udc::removedForNone(value, store, name))
        return;
    if (auto data = bookmarkData(*value))
        store.setObject(name, std::move(*data));
}

} // namespace corvane
