#pragma once

#include "Corvane/foundation/dispatch/DeliveryQueue.h"
#include "Corvane/foundation/dispatch/WeakTargetHandler.h"
#include "Platform/desktop/DistributedNotificationCenter.h"

#include <optional>
#include <string>
#include <utility>

namespace corvane {

// NoteSubscriber's twin for notifications from other processes. The sender of
// such a notification is a text naming it, not an object of this process, so
// `object` is that text. The target is held weakly.
// Not synchronised: configure, subscribe and unsubscribe from one thread.
class DistributedNoteSubscriber {
public:
    explicit DistributedNoteSubscriber(platform::DistributedNotificationCenter& center);
    DistributedNoteSubscriber(const DistributedNoteSubscriber&) = delete;
    DistributedNoteSubscriber& operator=(const DistributedNoteSubscriber&) = delete;

    platform::DistributedNotificationCenter& center() const { return notificationCenter; }

    // Read and written freely; they take effect at the next subscribe().
    // No queue delivers on the centre's thread as notifications arrive; no
    // object observes every sender.
    std::optional<std::string> name;
    std::optional<DeliveryQueue> queue;
    std::optional<std::string> object;

    // Starts observing: `handler(target, notification)` runs for each matching
    // notification while the target lives. Stops the program when already
    // observing or when no name is set.
    template <typename Target, typename Handler>
    void subscribe(Target&& target, Handler handler)
    {
        start(weakTargetHandler(std::forward<Target>(target), std::move(handler)));
    }

    // Ends the registration; does nothing when not observing.
    void unsubscribe();

private:
    void start(NotificationHandler deliver);

    platform::DistributedNotificationCenter& notificationCenter;
    std::optional<platform::DistributedNotificationCenter::ObserverToken> observerToken;
};

} // namespace corvane
