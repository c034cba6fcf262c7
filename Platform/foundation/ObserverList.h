#pragma once

#include "Platform/foundation/Notification.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// The registrations of a notification centre, each with the `Filter` it was
// added with. Safe to change from any thread, also from inside a handler while
// a notification is delivered: a removed observer is never called afterwards,
// an added one only from the next delivery.
template <typename Filter>
class ObserverList {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;

    Token add(Filter filter, Handler handler)
    {
        std::lock_guard lock(mutex);
        const auto token = nextToken++;
        observers.push_back(std::make_shared<Observer>(Observer{token, std::move(filter), std::move(handler)}));
        return token;
    }

    void remove(Token token)
    {
        std::lock_guard lock(mutex);
        const auto found = std::find_if(observers.begin(), observers.end(), [token](const auto& observer) { return observer->token == token; });
        if (found == observers.end())
            return;
        (*found)->removed = true;
        observers.erase(found);
    }

    // Calls, on this thread, every observer whose filter `accepts` the notification.
    template <typename Accepts>
    void deliver(const Notification& notification, const Accepts& accepts)
    {
        std::vector<std::shared_ptr<Observer>> matching;
        {
            std::lock_guard lock(mutex);
            for (const auto& observer : observers) {
                if (accepts(observer->filter))
                    matching.push_back(observer);
            }
        }
        for (const auto& observer : matching) {
            if (!isRemoved(*observer))
                observer->handler(notification);
        }
    }

private:
    struct Observer {
        Token token;
        Filter filter;
        Handler handler;
        bool removed = false;
    };

    bool isRemoved(const Observer& observer)
    {
        std::lock_guard lock(mutex);
        return observer.removed;
    }

    std::mutex mutex;
    std::vector<std::shared_ptr<Observer>> observers;
    Token nextToken = 1;
};

} // namespace platform
