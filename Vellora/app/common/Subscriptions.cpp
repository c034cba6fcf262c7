/*
 * Turns each notification named in a table into a scheduled reload, keeping one token per
 * registration so that a new table or the destructor can remove them all.
 */
#include "Vellora/app/common/Subscriptions.h"

#include <utility>

namespace vellora {

Subscriptions::Subscriptions(std::function<void()> reloadFunction, platform::NotificationCenter& notificationCenter)
    : center(notificationCenter)
    , reload(std::move(reloadFunction))
{
}

Subscriptions::~Subscriptions()
{
    // The observers capture this, so none may remain once it is destroyed.
    unsubscribe();
}

void Subscriptions::subscribe(const std::vector<Subscription>& table)
{
    unsubscribe();
    ++subscribed;
    for (const Subscription& row : table) {
        tokens.push_back(center.addObserver(row.name, row.sender, [this](const platform::Notification&) {
            reload.schedule();
        }));
    }
}

void Subscriptions::unsubscribe()
{
    for (const auto token : tokens)
        center.removeObserver(token);
    tokens.clear();
}

} // namespace vellora
