/*
 * Keeps all registrations in one ObserverList, each with a name and sender filter; a post hands
 * that list the test that picks the matching ones. The post taking separate parts builds a
 * Notification and goes through the other.
 */
#include "Platform/foundation/NotificationCenter.h"

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Built on first use, and only once even when several threads ask together.
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverToken NotificationCenter::addObserver(std::optional<std::string> name, const void* sender, Handler handler)
{
    return observers.add({std::move(name), sender}, std::move(handler));
}

void NotificationCenter::removeObserver(ObserverToken token)
{
    observers.remove(token);
}

void NotificationCenter::post(const Notification& notification)
{
    observers.deliver(notification, [&](const Filter& filter) {
        return (!filter.name || *filter.name == notification.name) && (!filter.sender || filter.sender == notification.sender);
    });
}

void NotificationCenter::post(std::string name, const void* sender, UserInfo userInfo)
{
    post(Notification{std::move(name), sender, std::move(userInfo)});
}

} // namespace platform
