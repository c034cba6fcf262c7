#pragma once

#include <QtCore/QString>
#include <QtDBus/QDBusConnection>

class QDBusVirtualObject;

namespace vellora_testing {

// A service that a test starts on the session bus: a connection of its own
// that owns `serviceName` and answers at `objectPath` through `endpoint`
// (not owned). Everything is taken back and the connection closed when it goes.
class TestBusService {
public:
    // `connectionName` must not name an open connection yet.
    TestBusService(QString connectionName, QString serviceName, QString objectPath, QDBusVirtualObject* endpoint);
    ~TestBusService();
    TestBusService(const TestBusService&) = delete;
    TestBusService& operator=(const TestBusService&) = delete;

    // Whether it owns the service's name on the bus.
    bool isRunning() const { return running; }
    const QDBusConnection& connection() const { return busConnection; }

private:
    QString connectionName;
    QString serviceName;
    QString objectPath;
    QDBusConnection busConnection;
    bool running = false;
};

} // namespace vellora_testing
