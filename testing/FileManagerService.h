#pragma once

#include "testing/TestBusService.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

namespace vellora_testing {

// A file manager for tests, on a connection of its own to the session bus:
// it owns org.freedesktop.FileManager1 and records the URIs of every
// ShowItems call, answering each at once.
class FileManagerService {
public:
    // `connectionName` must not name an open connection yet.
    explicit FileManagerService(QString connectionName);
    ~FileManagerService();
    FileManagerService(const FileManagerService&) = delete;
    FileManagerService& operator=(const FileManagerService&) = delete;

    bool isRunning() const { return service.isRunning(); }
    // The URIs of each ShowItems call, in order.
    const std::vector<QStringList>& shownItems() const;

private:
    class Endpoint;

    std::unique_ptr<Endpoint> endpoint;
    TestBusService service;
};

} // namespace vellora_testing
