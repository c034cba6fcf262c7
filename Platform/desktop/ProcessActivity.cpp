/*
 * Asks systemd-logind over the system bus to block sleep, and wraps the file descriptor it answers
 * with in an untyped shared token, so the block ends when the last copy of the token goes.
 */
#include "Platform/desktop/ProcessActivity.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusReply>
#include <QtDBus/QDBusUnixFileDescriptor>

namespace platform {

std::shared_ptr<void> ProcessActivity::begin(const QString& reason)
{
    // systemd-logind holds the sleep inhibitor while the returned descriptor is open.
    auto bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
        auto call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                                   QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
        call << QStringLiteral("sleep") << QCoreApplication::applicationName() << reason << QStringLiteral("block");
        const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, 2000);
        if (reply.isValid())
            return std::make_shared<QDBusUnixFileDescriptor>(reply.value());
    }
    // The caller gets a non-null token here too: without a bus, after an error, or when two
    // seconds pass without an answer.
    return std::make_shared<int>(0);
}

} // namespace platform
