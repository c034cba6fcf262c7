#pragma once

#include "Platform/foundation/Notification.h"
#include "Platform/foundation/ObserverList.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {

// Delivers notifications synchronously on the posting thread to the observers
// registered for their name and/or sender. Observers may be added or removed
// from any thread, including from inside a handler during a post: a removed
// observer is never called afterwards, an added one only from the next post.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using ObserverToken = std::uint64_t;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    // An absent name or sender matches every notification on that field.
    ObserverToken addObserver(std::optional<std::string> name, const void* sender, Handler handler);
    void removeObserver(ObserverToken token);

    void post(const Notification& notification);
    void post(std::string name, const void* sender, UserInfo userInfo = {});

private:
    struct Filter {
        std::optional<std::string> name;
        const void* sender;
    };

    ObserverList<Filter> observers;
};

} // namespace platform
