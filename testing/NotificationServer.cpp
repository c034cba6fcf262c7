/*
 * Plays the desktop's notification server on the bus. TestBusService routes calls for the object
 * path to the Endpoint, which numbers and stores each valid Notify, then sends the reply or queues
 * it. Queued replies and the two signals leave through the service's connection, so receivers see
 * them come from the owner of the name.
 */
#include "testing/NotificationServer.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusVirtualObject>

namespace vellora_testing {

namespace {

const QString serverPath = QStringLiteral("/org/freedesktop/Notifications");
const QString serverName = QStringLiteral("org.freedesktop.Notifications");
const QString serverInterface = serverName;

} // namespace

class NotificationServer::Endpoint : public QDBusVirtualObject {
public:
    explicit Endpoint(bool answersCalls) : answers(answersCalls) {}

    QString introspect(const QString&) const override { return {}; }

    // False means "not handled" and leaves the message to Qt. A Notify has eight arguments; those
    // at 1 and 7 are checked for by the count but not stored.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != serverInterface || message.member() != QLatin1String("Notify"))
            return false;
        const auto arguments = message.arguments();
        if (arguments.size() != 8)
            return false;
        Notification notification;
        // Incremented before use, so the first id is 1; the notification protocol does not allow 0
        // as an id.
        notification.id = ++lastId;
        notification.applicationName = arguments.at(0).toString();
        notification.applicationIcon = arguments.at(2).toString();
        notification.summary = arguments.at(3).toString();
        notification.body = arguments.at(4).toString();
        notification.actions = arguments.at(5).toStringList();
        // A map nested in a D-Bus message arrives as a QDBusArgument still to be demarshalled,
        // which qdbus_cast does.
        notification.hints = qdbus_cast<QVariantMap>(arguments.at(6));
        received.push_back(notification);
        // Built now even if held, so the reply keeps the id recorded with its own call.
        auto reply = message.createReply(QVariant::fromValue(notification.id));
        if (answers)
            connection.send(reply);
        else
            held.push_back(reply);
        return true;
    }

    bool answers;
    uint lastId = 0;
    std::vector<Notification> received;
    std::vector<QDBusMessage> held;
};

// The service keeps a raw pointer to the endpoint. The endpoint is declared first, so it is built
// before the service and destroyed after it.
NotificationServer::NotificationServer(QString connectionName, bool answers)
    : endpoint(std::make_unique<Endpoint>(answers)), service(std::move(connectionName), serverName, serverPath, endpoint.get())
{
}

// Defined here because deleting the Endpoint needs its complete type.
NotificationServer::~NotificationServer() = default;

const std::vector<NotificationServer::Notification>& NotificationServer::notifications() const
{
    return endpoint->received;
}

void NotificationServer::answerHeldCalls()
{
    // The queue is emptied as it is taken, so a second call sends no reply twice. Later Notify
    // calls are still held.
    for (const auto& reply : std::exchange(endpoint->held, {}))
        service.connection().send(reply);
}

QDBusMessage NotificationServer::actionInvokedSignal(uint id, const QString& action)
{
    auto signal = QDBusMessage::createSignal(serverPath, serverInterface, QStringLiteral("ActionInvoked"));
    signal << id << action;
    return signal;
}

void NotificationServer::invokeAction(uint id, const QString& action)
{
    service.connection().send(actionInvokedSignal(id, action));
}

void NotificationServer::closeNotification(uint id, uint reason)
{
    auto signal = QDBusMessage::createSignal(serverPath, serverInterface, QStringLiteral("NotificationClosed"));
    signal << id << reason;
    service.connection().send(signal);
}

} // namespace vellora_testing
