/*
 * Ties a bus connection, an object and a name to one lifetime.
 */
#include "testing/TestBusService.h"

namespace vellora_testing {

TestBusService::TestBusService(QString connection, QString service, QString path, QDBusVirtualObject* endpoint)
    : connectionName(std::move(connection))
    , serviceName(std::move(service))
    , objectPath(std::move(path))
    , busConnection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
{
    // The object is registered before the name, so a peer that sees the name finds the object
    // there. The first step to fail skips the rest.
    running = busConnection.isConnected() && busConnection.registerVirtualObject(objectPath, endpoint) && busConnection.registerService(serviceName);
}

TestBusService::~TestBusService()
{
    if (busConnection.isConnected()) {
        busConnection.unregisterService(serviceName);
        busConnection.unregisterObject(objectPath);
    }
    // Drops this member's reference first; otherwise it would keep the connection open past
    // disconnectFromBus.
    busConnection = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(connectionName);
}

} // namespace vellora_testing
