#include "Quillory/tests/support/PrivateJournal.h"

#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace quillory_testing {

namespace {

const std::filesystem::path daemonPath = "/lib/systemd/systemd-journald";

QString machineIdentifier()
{
    QFile file(QStringLiteral("/etc/machine-id"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

} // namespace

PrivateJournal::PrivateJournal()
    : space(QStringLiteral("vellora-test-%1").arg(QCoreApplication::applicationPid()))
    , socketPath("/run/systemd/journal." + space.toStdString() + "/socket")
{
    if (::geteuid() != 0 || !std::filesystem::exists(daemonPath) || machineIdentifier().isEmpty())
        return;
    daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon.start(QString::fromStdString(daemonPath.string()), {space});
    if (!daemon.waitForStarted(10000))
        return;
    if (!vellora_testing::processEventsUntil([&] { return std::filesystem::exists(socketPath); }, 10000))
        return;
    socketDescriptor = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    running = socketDescriptor >= 0;
}

PrivateJournal::~PrivateJournal()
{
    if (socketDescriptor >= 0)
        ::close(socketDescriptor);
    if (daemon.state() != QProcess::NotRunning) {
        daemon.terminate();
        if (!daemon.waitForFinished(10000))
            daemon.kill();
        daemon.waitForFinished(10000);
    }
    const std::string suffix = machineIdentifier().toStdString() + "." + space.toStdString();
    if (suffix.size() > static_cast<std::size_t>(space.size()) + 1) {
        std::error_code ignored;
        for (const std::filesystem::path& folder :
            {std::filesystem::path("/var/log/journal") / suffix, std::filesystem::path("/run/log/journal") / suffix,
                socketPath.parent_path()})
            std::filesystem::remove_all(folder, ignored);
    }
}

bool PrivateJournal::send(const QString& identifier, const QString& message) const
{
    if (!running)
        return false;
    const QByteArray entry = "SYSLOG_IDENTIFIER=" + identifier.toUtf8() + "\nMESSAGE=" + message.toUtf8() + "\n";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath.string();
    if (path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const ssize_t sent = ::sendto(socketDescriptor, entry.constData(), static_cast<size_t>(entry.size()), 0,
        reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    return sent == entry.size();
}

} // namespace quillory_testing
