#include "Platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverToken NotificationCenter::addObserver(std::optional<std::string> name, const void* sender, Handler handler)
{
    std::lock_guard lock(mutex);
    const auto token = nextToken++;
    observers.push_back(std::make_shared<Observer>(Observer{token, std::move(name), sender, std::move(handler)}));
    return token;
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    std::lock_guard lock(mutex);
    const auto found = std::find_if(observers.begin(), observers.end(), [token](const auto& observer) { return observer->token == token; });
    if (found == observers.end())
        return;
    (*found)->removed = true;
    observers.erase(found);
}

void NotificationCenter::post(const Notification& notification)
{
    std::vector<std::shared_ptr<Observer>> matching;
    {
        std::lock_guard lock(mutex);
        for (const auto& observer : observers) {
            if ((!observer->name || *observer->name == notification.name) && (!observer->sender || observer->sender == notification.sender))
                matching.push_back(observer);
        }
    }
    for (const auto& observer : matching) {
        bool removed = false;
        {
            std::lock_guard lock(mutex);
            removed = observer->removed;
        }
        if (!removed)
            observer->handler(notification);
    }
}

void NotificationCenter::post(std::string name, const void* sender, UserInfo userInfo)
{
    post(Notification{std::move(name), sender, std::move(userInfo)});
}

} // namespace platform
