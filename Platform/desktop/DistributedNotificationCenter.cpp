/*
 * Carries notifications between processes as D-Bus signals. On the way out, post() turns the user
 * information into bus values and emits one signal; on the way in, the Receiver, subscribed for as
 * long as it lives, checks the sender, converts the values back and calls deliver(), which picks
 * the observers by their filters. userInfoValue() and busValue() are counterparts, so a new value
 * type has to be added to both to survive the trip. The Receiver is a QObject with a slot declared
 * in a source file, which is why the moc output is included at the end.
 */
#include "Platform/desktop/DistributedNotificationCenter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusContext>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>

#include <limits>

namespace platform {

namespace {

// Integers of every listed width become std::int64_t, so observers need to cast to one integer
// type only. Nothing is returned for other types, and receive() then drops that entry but keeps
// the rest of the notification.
std::optional<std::any> userInfoValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return std::any(value.toString().toStdString());
    case QMetaType::Bool:
        return std::any(value.toBool());
    case QMetaType::Double:
        return std::any(value.toDouble());
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return std::any(static_cast<std::int64_t>(value.toLongLong()));
    case QMetaType::ULongLong:
        // 9223372036854775807 still fits; one more would turn negative in the cast, so such a
        // value is dropped.
        if (value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return std::any(static_cast<std::int64_t>(value.toULongLong()));
    default:
        return std::nullopt;
    }
}

// std::any_cast matches the exact stored type and converts nothing: a `const char*` or a `float`
// gives no value, and post() leaves the entry out.
std::optional<QVariant> busValue(const std::any& value)
{
    if (const auto* text = std::any_cast<std::string>(&value))
        return QVariant(QString::fromStdString(*text));
    if (const auto* flag = std::any_cast<bool>(&value))
        return QVariant(*flag);
    if (const auto* number = std::any_cast<double>(&value))
        return QVariant(*number);
    if (const auto* integer = std::any_cast<std::int64_t>(&value))
        return QVariant(static_cast<qlonglong>(*integer));
    // A plain literal such as 5 is stored as an int. It travels as 64 bits and arrives as
    // std::int64_t.
    if (const auto* integer = std::any_cast<int>(&value))
        return QVariant(static_cast<qlonglong>(*integer));
    return std::nullopt;
}

} // namespace

// The bus side of a centre: it listens for the signals of the trusted sender
// and checks each one before the centre sees it.
class DistributedNotificationCenter::Receiver : public QObject, protected QDBusContext {
    Q_OBJECT

public:
    Receiver(DistributedNotificationCenter& owner, const QString& connectionName, QString trustedSenderName)
        : center(owner), connection(connectionName), trustedSender(std::move(trustedSenderName))
    {
        // An empty service would match signals from every sender on the bus.
        if (trustedSender.isEmpty() || !connection.isConnected())
            return;
        // The slot's parameters have to match the signal's arguments, two strings and a map, or Qt
        // does not call it.
        connection.connect(trustedSender, QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName), QString::fromLatin1(signalName),
            this, SLOT(receive(QString, QString, QVariantMap)));
    }

    ~Receiver() override
    {
        if (trustedSender.isEmpty() || !connection.isConnected())
            return;
        // Has to name the same sender, path, interface, signal and slot as the connect() call, or
        // the subscription is not found.
        connection.disconnect(trustedSender, QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName), QString::fromLatin1(signalName),
            this, SLOT(receive(QString, QString, QVariantMap)));
    }

    bool send(const QDBusMessage& message) { return connection.send(message); }

private Q_SLOTS:
    void receive(const QString& name, const QString& object, const QVariantMap& userInfo)
    {
        // Comes first, so nothing of a rejected message is converted or handed on.
        if (!isFromTrustedSender())
            return;
        Notification notification{name.toStdString(), nullptr, {}};
        for (auto entry = userInfo.cbegin(); entry != userInfo.cend(); ++entry) {
            if (auto converted = userInfoValue(entry.value()))
                notification.userInfo.emplace(entry.key().toStdString(), std::move(*converted));
        }
        // D-Bus has no null string, so post() sends an absent object as an empty text and it is
        // read back as absent here. An object posted as "" therefore also arrives as none.
        center.deliver(notification, object.isEmpty() ? std::nullopt : std::optional(object.toStdString()));
    }

private:
    bool isFromTrustedSender() const
    {
        // message() has a meaning only while a D-Bus call is being handled, so this test must
        // precede it.
        if (!calledFromDBus())
            return false;
        const auto& signal = message();
        if (signal.path() != QLatin1String(objectPath) || signal.interface() != QLatin1String(interfaceName))
            return false;
        // The bus resolves well-known names to their current owner's unique name.
        const auto owner = connection.interface()->serviceOwner(trustedSender);
        // A signal carries its sender's unique name: if the trusted name belongs to ":1.42" now,
        // only a signal from ":1.42" passes. With no owner the reply is invalid and the signal is
        // refused. The owner is asked for anew with each signal, and the call waits for the bus to
        // answer.
        return owner.isValid() && !signal.service().isEmpty() && owner.value() == signal.service();
    }

    DistributedNotificationCenter& center;
    QDBusConnection connection;
    QString trustedSender;
};

DistributedNotificationCenter::DistributedNotificationCenter(const QString& connectionName, QString trustedSender, QObject* parent)
    : QObject(parent)
    , receiver(std::make_unique<Receiver>(*this, connectionName, std::move(trustedSender)))
{
}

DistributedNotificationCenter::~DistributedNotificationCenter() = default;

DistributedNotificationCenter& DistributedNotificationCenter::defaultCenter()
{
    auto* application = QCoreApplication::instance();
    if (application == nullptr)
        qFatal("DistributedNotificationCenter requires a QCoreApplication");
    // Built on the first call only; later calls return the same centre.
    static auto* center = new DistributedNotificationCenter(QDBusConnection::sessionBus().name(), QString::fromLatin1(defaultSenderName), application);
    return *center;
}

DistributedNotificationCenter::ObserverToken DistributedNotificationCenter::addObserver(std::optional<std::string> name, std::optional<std::string> object, Handler handler)
{
    return observers.add({std::move(name), std::move(object)}, std::move(handler));
}

void DistributedNotificationCenter::removeObserver(ObserverToken token)
{
    observers.remove(token);
}

bool DistributedNotificationCenter::post(const std::string& name, const std::optional<std::string>& object, const UserInfo& userInfo)
{
    QVariantMap busUserInfo;
    for (const auto& [key, value] : userInfo) {
        if (auto converted = busValue(value))
            busUserInfo.insert(QString::fromStdString(key), *converted);
    }
    auto message = QDBusMessage::createSignal(QString::fromLatin1(objectPath), QString::fromLatin1(interfaceName), QString::fromLatin1(signalName));
    message << QString::fromStdString(name) << QString::fromStdString(object.value_or(std::string())) << busUserInfo;
    // True means that the message was queued on the connection, not that anyone received it.
    return receiver->send(message);
}

void DistributedNotificationCenter::deliver(const Notification& notification, const std::optional<std::string>& object)
{
    // A filter with the name "A" and no object takes "A" from any object. A filter with the object
    // "x" refuses a notification without one, since an empty optional never equals a filled one.
    observers.deliver(notification, [&](const Filter& filter) {
        return (!filter.name || *filter.name == notification.name) && (!filter.object || filter.object == object);
    });
}

} // namespace platform

#include "DistributedNotificationCenter.moc"
