#pragma once

#include "Platform/foundation/Notification.h"
#include "Platform/foundation/ObserverList.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Notifications between processes, carried as D-Bus signals ("Posted", with
// the name, the sender's object text and the user information) on one object
// path and interface of a bus. Any process on a bus can emit such a signal, so
// a centre only accepts those emitted by the current owner of the bus name it
// trusts; everything else is ignored. The user information is foreign data:
// only texts (std::string), integers (std::int64_t), doubles and Booleans are
// carried, other entries are dropped. Delivered notifications have no local
// sender (nullptr) and arrive on the centre's thread, from its event loop.
class DistributedNotificationCenter : public QObject {

public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverToken = std::uint64_t;

    static constexpr const char* objectPath = "/com/orvalent/DistributedNotifications";
    static constexpr const char* interfaceName = "com.orvalent.DistributedNotifications";
    static constexpr const char* signalName = "Posted";
    // The bus name whose owner the default centre trusts; the process that
    // posts for the applications registers it on the session bus.
    static constexpr const char* defaultSenderName = "com.orvalent.vellora.DistributedNotifications";

    // On the open bus connection named `connectionName` (as Qt names its
    // connections); `trustedSender` is a well-known or unique bus name, and an
    // empty one trusts nobody.
    DistributedNotificationCenter(const QString& connectionName, QString trustedSender, QObject* parent = nullptr);
    ~DistributedNotificationCenter() override;

    // The session-bus centre trusting `defaultSenderName`, owned by the application object.
    static DistributedNotificationCenter& defaultCenter();

    // An absent name or object matches every notification on that field.
    ObserverToken addObserver(std::optional<std::string> name, std::optional<std::string> object, Handler handler);
    void removeObserver(ObserverToken token);

    // Emits the notification from this centre's connection; other centres
    // accept it only when this connection owns the name they trust.
    bool post(const std::string& name, const std::optional<std::string>& object = std::nullopt, const UserInfo& userInfo = {});

private:
    class Receiver;
    struct Filter {
        std::optional<std::string> name;
        std::optional<std::string> object;
    };

    // Hands a notification that arrived from the trusted sender to the observers.
    void deliver(const Notification& notification, const std::optional<std::string>& object);

    std::unique_ptr<Receiver> receiver;
    ObserverList<Filter> observers;
};

} // namespace platform
