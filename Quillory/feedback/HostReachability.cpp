/*
 * Judges a host reachable when its name resolves to at least one address; no connection to the
 * host itself is tried.
 */
#include "Quillory/feedback/HostReachability.h"

#include <QtCore/QTimer>
#include <QtNetwork/QHostInfo>

namespace quillory {
namespace {

class NameLookupReachability : public HostReachability {
public:
    void check(const QString& host, std::function<void(bool)> completion) override
    {
        if (host.isEmpty()) {
            // The zero timer delivers the answer from the event loop, so that even here the
            // completion never runs inside check().
            QTimer::singleShot(0, [completion = std::move(completion)] { completion(false); });
            return;
        }
        QHostInfo::lookupHost(host, [completion = std::move(completion)](const QHostInfo& info) {
            completion(info.error() == QHostInfo::NoError && !info.addresses().isEmpty());
        });
    }
};

} // namespace

std::shared_ptr<HostReachability> HostReachability::nameLookup()
{
    return std::make_shared<NameLookupReachability>();
}

} // namespace quillory
