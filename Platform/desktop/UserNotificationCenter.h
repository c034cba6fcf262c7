#pragma once

#include "Platform/desktop/UserNotificationRequest.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <deque>
#include <functional>
#include <memory>

namespace platform {

// Shows notifications through the desktop's notification server
// (org.freedesktop.Notifications on the session bus), each with a "default"
// action, and reports when the user activates one. Nothing waits for the
// server: a request is sent and its answer (the server's id for it) arrives
// later, or never. Any peer on the bus can emit the server's signals, so an
// activation counts only when it comes from the current owner of the
// server's name and names an id that owner gave to a request of this centre.
// Main thread only.
class UserNotificationCenter : public QObject {
    Q_OBJECT

public:
    using ResponseHandler = std::function<void(const UserNotificationRequest&)>;

    static constexpr const char* serviceName = "org.freedesktop.Notifications";
    static constexpr const char* objectPath = "/org/freedesktop/Notifications";
    static constexpr const char* interfaceName = "org.freedesktop.Notifications";
    static constexpr const char* defaultAction = "default";
    // The application's desktop entry and icon name, given to the server.
    static constexpr const char* desktopEntry = "com.orvalent.vellora";
    // Requests remembered for activation; the oldest are forgotten first.
    static constexpr int maximumRemembered = 100;

    // On the session bus, or on the open connection named `connectionName`.
    explicit UserNotificationCenter(const QString& connectionName = {}, QObject* parent = nullptr);
    ~UserNotificationCenter() override;

    // The session-bus centre, owned by the application object.
    static UserNotificationCenter& current();

    // Called on the main thread with the request the user activated.
    void setResponseHandler(ResponseHandler handler);

    // Sends the request to the server; a failure is not reported.
    void add(const UserNotificationRequest& request);

private:
    class Receiver;
    friend class Receiver;

    void remember(uint id, const UserNotificationRequest& request);
    void activate(uint id);
    void forget(uint id);
    void forgetAll();

    std::unique_ptr<Receiver> receiver;
    ResponseHandler responseHandler;
    QHash<uint, UserNotificationRequest> delivered;
    std::deque<uint> deliveryOrder;
};

} // namespace platform
