#include "Quillory/tests/support/PrivateJournal.h"

#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <unistd.h>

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
    writer = std::make_unique<platform::JournalWriter>(space.toStdString(), platform::JournalWriter::WhenFull::wait);
    running = true;
}

PrivateJournal::~PrivateJournal()
{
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
    return running && writer->send(identifier.toStdString(), message.toStdString(), platform::JournalWriter::informationPriority);
}

} // namespace quillory_testing
