/*
 * Sends notification requests to the desktop's server and matches its later signals to them by id.
 * add() hands a request to the Receiver, whose asynchronous Notify call brings back an id that
 * remember() stores with the request. An ActionInvoked signal then leads through activate() to the
 * response handler, and NotificationClosed drops the entry. Answers and signals count only when
 * their sender is the currentOwner kept by the Receiver, and a change of owner clears what was
 * remembered.
 */
#include "Platform/desktop/UserNotificationCenter.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusPendingReply>
#include <QtDBus/QDBusServiceWatcher>

#include <algorithm>

namespace platform {

// The bus side of the centre: it follows who owns the server's name, sends
// the requests and checks the server's signals before the centre sees them.
class UserNotificationCenter::Receiver : public QObject, protected QDBusContext {
    Q_OBJECT

public:
    Receiver(UserNotificationCenter& owner, const QString& connectionName)
        : center(owner)
        , connection(connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(connectionName))
        , ownerWatcher(QString::fromLatin1(serviceName), connection, QDBusServiceWatcher::WatchForOwnerChange)
    {
        if (!connection.isConnected())
            return;
        connect(&ownerWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &Receiver::ownerChanged);
        // Signals from any sender are received and checked here, so that
        // subscribing asks nothing of the bus.
        connection.connect(QString(), QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName), QStringLiteral("ActionInvoked"), this,
            SLOT(actionInvoked(uint, QString)));
        connection.connect(QString(), QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName), QStringLiteral("NotificationClosed"), this,
            SLOT(notificationClosed(uint, uint)));
        // The watcher above reports only changes, so the present owner has to be asked for once.
        // Until the answer comes, currentOwner is empty and signals are ignored.
        const auto question = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
        auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(QDBusMessage(question) << QString::fromLatin1(serviceName)), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
            const QDBusPendingReply<QString> reply = *call;
            // An error means that nobody owns the name yet; currentOwner then stays empty until
            // ownerChanged() fills it.
            if (reply.isValid())
                currentOwner = reply.value();
            call->deleteLater();
        });
    }

    ~Receiver() override
    {
        if (!connection.isConnected())
            return;
        connection.disconnect(QString(), QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName), QStringLiteral("ActionInvoked"), this,
            SLOT(actionInvoked(uint, QString)));
        connection.disconnect(QString(), QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName), QStringLiteral("NotificationClosed"), this,
            SLOT(notificationClosed(uint, uint)));
    }

    void send(const UserNotificationRequest& request)
    {
        if (!connection.isConnected())
            return;
        auto call = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName),
            QStringLiteral("Notify"));
        const QString application = QCoreApplication::applicationName();
        // The zero asks for a new notification instead of replacing one, and -1 leaves the display
        // time to the server. Actions go as pairs of key and label, so the title serves as the
        // label of the default action.
        call << application << uint(0) << QString::fromLatin1(desktopEntry) << request.title << request.body
             << QStringList{QString::fromLatin1(defaultAction), request.title}
             << QVariantMap{{QStringLiteral("desktop-entry"), QString::fromLatin1(desktopEntry)}} << -1;
        auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
        // The request is captured by value, since the answer arrives after send() has returned and
        // the caller's reference may be gone.
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* answer) {
            const QDBusPendingReply<uint> reply = *answer;
            // An id counts only from the server that owns the name now.
            if (reply.isValid() && !currentOwner.isEmpty() && reply.reply().service() == currentOwner)
                center.remember(reply.value(), request);
            answer->deleteLater();
        });
    }

private Q_SLOTS:
    void actionInvoked(uint id, const QString& action)
    {
        if (isFromCurrentOwner() && action == QLatin1String(defaultAction))
            center.activate(id);
    }

    void notificationClosed(uint id, uint reason)
    {
        Q_UNUSED(reason)
        if (isFromCurrentOwner())
            center.forget(id);
    }

private:
    // When the server quits without a successor, newOwner is empty, and isFromCurrentOwner() then
    // refuses every signal until a new owner appears.
    void ownerChanged(const QString& service, const QString& oldOwner, const QString& newOwner)
    {
        Q_UNUSED(service)
        Q_UNUSED(oldOwner)
        currentOwner = newOwner;
        // The ids were given by a server that is gone.
        center.forgetAll();
    }

    bool isFromCurrentOwner() const
    {
        // message() has meaning only while a slot runs for a D-Bus delivery, so calledFromDBus()
        // is tested first. Senders are given by unique name, such as ":1.42", which is also the
        // form currentOwner holds.
        return calledFromDBus() && !currentOwner.isEmpty() && message().service() == currentOwner;
    }

    UserNotificationCenter& center;
    // Declared before ownerWatcher, which is constructed from it.
    QDBusConnection connection;
    QDBusServiceWatcher ownerWatcher;
    QString currentOwner;
};

UserNotificationCenter::UserNotificationCenter(const QString& connectionName, QObject* parent)
    : QObject(parent), receiver(std::make_unique<Receiver>(*this, connectionName))
{
}

// Defined here, where Receiver is a complete type, as the unique_ptr needs to delete it.
UserNotificationCenter::~UserNotificationCenter() = default;

UserNotificationCenter& UserNotificationCenter::current()
{
    auto* application = QCoreApplication::instance();
    if (application == nullptr)
        qFatal("UserNotificationCenter requires a QCoreApplication");
    static auto* center = new UserNotificationCenter(QString(), application);
    return *center;
}

// An empty handler turns reporting off: activate() then returns without a call.
void UserNotificationCenter::setResponseHandler(ResponseHandler handler)
{
    responseHandler = std::move(handler);
}

void UserNotificationCenter::add(const UserNotificationRequest& request)
{
    receiver->send(request);
}

void UserNotificationCenter::remember(uint id, const UserNotificationRequest& request)
{
    // An id given again keeps its place in the order and only its request is replaced. Each id
    // thus stands once in deliveryOrder, which holds the same ids as delivered.
    if (!delivered.contains(id))
        deliveryOrder.push_back(id);
    delivered.insert(id, request);
    // The 101st id makes the size exceed 100, so the front one, the oldest, leaves both
    // containers.
    while (deliveryOrder.size() > static_cast<std::size_t>(maximumRemembered)) {
        delivered.remove(deliveryOrder.front());
        deliveryOrder.pop_front();
    }
}

void UserNotificationCenter::activate(uint id)
{
    const auto found = delivered.constFind(id);
    if (found == delivered.cend() || !responseHandler)
        return;
    // A copy: the handler may add or forget requests.
    const UserNotificationRequest request = *found;
    // The entry stays after the call, so a second activation of the same id reports again until
    // the server closes the notification or the id is pushed out.
    responseHandler(request);
}

void UserNotificationCenter::forget(uint id)
{
    delivered.remove(id);
    // An id that was never remembered, or was already pushed out, changes nothing. The scan covers
    // at most maximumRemembered entries.
    deliveryOrder.erase(std::remove(deliveryOrder.begin(), deliveryOrder.end(), id), deliveryOrder.end());
}

void UserNotificationCenter::forgetAll()
{
    delivered.clear();
    deliveryOrder.clear();
}

} // namespace platform

#include "UserNotificationCenter.moc"
