#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include "testing/TestBusService.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>

#include <memory>
#include <vector>

namespace vellora_testing {

// A desktop notification server for tests, on a connection of its own to the
// session bus: it owns org.freedesktop.Notifications, records every Notify
// call and answers each with a new id, or holds the answers back (a server
// that does not answer) until `answerHeldCalls`. It emits the server's
// signals from its own connection, as the real server does.
class NotificationServer {
public:
    struct Notification {
        uint id = 0;
        QString applicationName;
        QString applicationIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    // `connectionName` must not name an open connection yet.
    explicit NotificationServer(QString connectionName, bool answers = true);
    ~NotificationServer();
    NotificationServer(const NotificationServer&) = delete;
    NotificationServer& operator=(const NotificationServer&) = delete;

    // Whether it owns the server's name on the bus.
    bool isRunning() const { return service.isRunning(); }
    const QDBusConnection& connection() const { return service.connection(); }
    // Every Notify received, in order; held calls already carry the id they will get.
    const std::vector<Notification>& notifications() const;

    void answerHeldCalls();
    void invokeAction(uint id, const QString& action = QStringLiteral("default"));
    void closeNotification(uint id, uint reason = 2);

    // The server's ActionInvoked signal, as any bus peer can send it.
    static QDBusMessage actionInvokedSignal(uint id, const QString& action);

private:
    class Endpoint;

    std::unique_ptr<Endpoint> endpoint;
    TestBusService service;
};

} // namespace vellora_testing
