#include "Platform/desktop/FileViewer.h"

#include "Platform/foundation/URLPath.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtGui/QDesktopServices>

namespace platform {

FileViewer::FileViewer(const QString& connection, FolderOpener opener, QObject* parent)
    : QObject(parent)
    , connectionName(connection)
    , openFolder(opener ? std::move(opener) : [](const QUrl& folder) { QDesktopServices::openUrl(folder); })
{
}

FileViewer::~FileViewer() = default;

FileViewer& FileViewer::shared()
{
    auto* application = QCoreApplication::instance();
    if (application == nullptr)
        qFatal("FileViewer requires a QCoreApplication");
    static auto* viewer = new FileViewer(QString(), {}, application);
    return *viewer;
}

void FileViewer::activateFileViewerSelectingURLs(const QList<QUrl>& urls)
{
    QStringList uris;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            uris.append(fileURL(filePath(url)).toString(QUrl::FullyEncoded));
    }
    if (uris.isEmpty())
        return;
    const QUrl folder = fileURL(filePath(QUrl(uris.front())).parent_path());
    const auto connection = connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(connectionName);
    if (!connection.isConnected()) {
        openFolder(folder);
        return;
    }
    auto call = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName),
        QStringLiteral("ShowItems"));
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, replyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, folder](QDBusPendingCallWatcher* answer) {
        if (answer->isError())
            openFolder(folder);
        answer->deleteLater();
    });
}

} // namespace platform
