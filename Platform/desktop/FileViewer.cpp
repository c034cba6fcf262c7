/*
 * Asks the desktop's file manager over D-Bus to show files, and opens the folder of the first one
 * when that fails. The request is asynchronous: activateFileViewerSelectingURLs() returns at once,
 * and the reply handler decides whether the folder is needed. Where no request is sent, the
 * completion runs before the method returns; otherwise it runs later, from the event loop.
 */
#include "Platform/desktop/FileViewer.h"

#include "Platform/foundation/URLPath.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>

#include <gio/gio.h>

#include <memory>

namespace platform {

namespace {

// Opens the folder with the desktop's default application for folders; false
// when the desktop names none or it did not start.
bool openWithFolderApplication(const QUrl& folder)
{
    const std::unique_ptr<GAppInfo, decltype(&g_object_unref)> application(g_app_info_get_default_for_type("inode/directory", FALSE), &g_object_unref);
    if (!application)
        return false;
    const QByteArray uri = folder.toString(QUrl::FullyEncoded).toUtf8();
    // A list of one node on the stack that points into `uri`, so `uri` must outlive the launch and
    // the list must not be freed.
    GList uris{const_cast<char*>(uri.constData()), nullptr, nullptr};
    GError* error = nullptr;
    const bool started = g_app_info_launch_uris(application.get(), &uris, nullptr, &error);
    if (error)
        g_error_free(error);
    return started;
}

} // namespace

FileViewer::FileViewer(const QString& connection, FolderOpener opener, QObject* parent)
    : QObject(parent)
    , connectionName(connection)
    , openFolder(opener ? std::move(opener) : FolderOpener(&openWithFolderApplication))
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

void FileViewer::activateFileViewerSelectingURLs(const QList<QUrl>& urls, Completion completion)
{
    // Lets every path below report without testing for an empty completion; the reply handler
    // keeps its own copy.
    const auto tell = [completion = std::move(completion)](bool shown) {
        if (completion)
            completion(shown);
    };
    QStringList uris;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            uris.append(fileURL(filePath(url)).toString(QUrl::FullyEncoded));
    }
    if (uris.isEmpty()) {
        tell(false);
        return;
    }
    // Taken from the first local file: "/tmp/a/b.txt" gives "/tmp/a".
    const QUrl folder = fileURL(filePath(QUrl(uris.front())).parent_path());
    const auto connection = connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(connectionName);
    if (!connection.isConnected()) {
        tell(openFolder(folder));
        return;
    }
    auto call = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName),
        QStringLiteral("ShowItems"));
    call << uris << QString();
    // The viewer is both parent and context, so the handler cannot run after the viewer is gone.
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, replyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, folder, tell](QDBusPendingCallWatcher* answer) {
        // The folder is opened only after an error, which includes no reply within 10000 ms.
        tell(!answer->isError() || openFolder(folder));
        answer->deleteLater();
    });
}

} // namespace platform
