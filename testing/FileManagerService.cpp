/*
 * Stands in for a file manager on D-Bus: the endpoint records the first argument of each ShowItems
 * call and replies, while the service member is given the names and the endpoint to serve.
 */
#include "testing/FileManagerService.h"

#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVirtualObject>

namespace vellora_testing {

namespace {

const QString servicePath = QStringLiteral("/org/freedesktop/FileManager1");
const QString serviceName = QStringLiteral("org.freedesktop.FileManager1");

} // namespace

class FileManagerService::Endpoint : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Returning false tells Qt that the message was not handled here, so other calls are not
        // recorded.
        if (message.interface() != serviceName || message.member() != QLatin1String("ShowItems") || message.arguments().size() != 2)
            return false;
        shown.push_back(message.arguments().at(0).toStringList());
        connection.send(message.createReply());
        return true;
    }

    std::vector<QStringList> shown;
};

// The endpoint is declared before the service, so it exists when its pointer is handed over and is
// destroyed after the service.
FileManagerService::FileManagerService(QString connectionName)
    : endpoint(std::make_unique<Endpoint>()), service(std::move(connectionName), serviceName, servicePath, endpoint.get())
{
}

FileManagerService::~FileManagerService() = default;

const std::vector<QStringList>& FileManagerService::shownItems() const
{
    return endpoint->shown;
}

} // namespace vellora_testing
