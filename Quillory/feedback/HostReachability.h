#pragma once

#include <QtCore/QString>

#include <functional>
#include <memory>

namespace quillory {

// Answers whether a host can be reached, without holding up the caller: the
// answer comes later, on the main thread. Tests put their own in place.
class HostReachability {
public:
    virtual ~HostReachability() = default;

    // An empty host is never reachable.
    virtual void check(const QString& host, std::function<void(bool reachable)> completion) = 0;

    // Looks the host's name up in the background: reachable when it resolves.
    static std::shared_ptr<HostReachability> nameLookup();
};

} // namespace quillory
