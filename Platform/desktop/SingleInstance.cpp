/*
 * Claims a bus name for the process, or passes the launch's files to the process that has it. The
 * command line goes through commandLineArguments(), then urlsFromArguments(), and the resulting
 * URLs go to claim(). When another process owns the name, claim() calls Open on that process's
 * Endpoint, which passes the texts to receive() and so to the openURLsRequested signal. Both ends
 * filter with localFileURL(), so only local files with absolute paths get through.
 */
#include "Platform/desktop/SingleInstance.h"

#include "Platform/foundation/URLPath.h"
#include "Platform/foundation/Utf8Text.h"

#include <QtCore/QDir>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>

namespace platform {

namespace {

QDBusConnection busConnection(const QString& connectionName)
{
    // A name that no open connection has gives a disconnected one, which claim() reports as
    // withoutSessionBus.
    return connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(connectionName);
}

// A local file URL with a clean absolute path, or nothing.
std::optional<QUrl> localFileURL(const QUrl& url)
{
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    const auto path = platform::filePath(url);
    if (path.empty() || path.is_relative())
        return std::nullopt;
    return platform::cleanedFileURL(url);
}

} // namespace

// The object a later launch calls on the bus.
class SingleInstance::Endpoint : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.orvalent.vellora.Application")

public:
    explicit Endpoint(SingleInstance& owner) : QObject(&owner), instance(owner) {}

public Q_SLOTS:
    Q_SCRIPTABLE void Open(const QStringList& uris) { instance.receive(uris); }

private:
    SingleInstance& instance;
};

SingleInstance::SingleInstance(QString name, const QString& connection, QObject* parent)
    : QObject(parent), serviceName(std::move(name)), connectionName(connection), endpoint(new Endpoint(*this))
{
}

SingleInstance::~SingleInstance()
{
    // Runs while the endpoint still exists: it is a child, which the QObject base deletes after
    // this body.
    release();
}

void SingleInstance::release()
{
    if (!registered)
        return;
    registered = false;
    auto connection = busConnection(connectionName);
    connection.unregisterObject(QString::fromLatin1(objectPath));
    connection.unregisterService(serviceName);
}

SingleInstance::Claim SingleInstance::claim(const QList<QUrl>& urls)
{
    auto connection = busConnection(connectionName);
    if (!connection.isConnected() || !connection.interface())
        return Claim::withoutSessionBus;
    // The object is there before the name, so a call that follows the name finds it.
    if (!connection.registerObject(QString::fromLatin1(objectPath), endpoint, QDBusConnection::ExportScriptableSlots))
        return Claim::withoutSessionBus;
    // Without queueing, a name that is taken is answered at once as not registered, instead of
    // leaving this process in line to inherit it later.
    const auto reply = connection.interface()->registerService(serviceName, QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        registered = true;
        return Claim::running;
    }
    // The name was not obtained, so the object registered ahead of it is taken back on both
    // remaining paths, the failed request and the forwarding.
    connection.unregisterObject(QString::fromLatin1(objectPath));
    if (!reply.isValid())
        return Claim::withoutSessionBus;

    QStringList uris;
    for (const QUrl& url : urls) {
        if (const auto local = localFileURL(url))
            uris.append(local->toString(QUrl::FullyEncoded));
    }
    auto call = QDBusMessage::createMethodCall(serviceName, QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName), QStringLiteral("Open"));
    call << uris;
    // Blocks for up to 15 seconds. Qt replies once the Open slot has returned, so slots connected
    // directly to openURLsRequested in the running instance count towards this time.
    const auto answer = connection.call(call, QDBus::Block, forwardTimeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage ? Claim::forwarded : Claim::forwardingFailed;
}

QList<QUrl> SingleInstance::urlsFromArguments(const QStringList& arguments, const QString& workingDirectory)
{
    QList<QUrl> urls;
    const QDir base(workingDirectory);
    for (qsizetype index = 1; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-')))
            continue;
        // A file: argument that fails the check is dropped here and never tried as a path.
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            if (const auto local = localFileURL(QUrl(argument, QUrl::StrictMode)))
                urls.append(*local);
            continue;
        }
        if (argument.contains(QLatin1String("://")))
            continue;
        // With the base /home/u, "../a/./b" becomes /home/a/b; an absolute argument ignores the
        // base.
        urls.append(QUrl::fromLocalFile(QDir::cleanPath(base.absoluteFilePath(argument))));
    }
    return urls;
}

QStringList SingleInstance::commandLineArguments(int argc, const char* const* argv, const std::filesystem::path& workingDirectory)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        const QByteArray bytes(argv[index]);
        const auto text = utf8Text(bytes);
        // The program name and options stay text even with undecodable bytes, because
        // urlsFromArguments() skips them; as a file URL, an option would be taken for a file to
        // open.
        if (text || index == 0 || bytes.startsWith('-'))
            arguments.append(text.value_or(QString::fromUtf8(bytes)));
        else
            arguments.append(fileURL(workingDirectory / bytes.toStdString()).toString(QUrl::FullyEncoded));
    }
    return arguments;
}

void SingleInstance::receive(const QStringList& uris)
{
    QList<QUrl> urls;
    for (const QString& uri : uris) {
        // The limit counts accepted URLs, so refused texts do not use it up.
        if (urls.size() >= maximumForwardedURLs)
            break;
        if (const auto local = localFileURL(QUrl(uri, QUrl::StrictMode)))
            urls.append(*local);
    }
    Q_EMIT openURLsRequested(urls);
}

} // namespace platform

#include "SingleInstance.moc"
