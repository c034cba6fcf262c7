#pragma once

#include "Corvane/foundation/dispatch/DeliveryQueue.h"
#include "Corvane/foundation/dispatch/WeakTargetHandler.h"
#include "Corvane/foundation/collections/WeakValue.h"
#include "Platform/foundation/NotificationCenter.h"

#include <optional>
#include <string>
#include <utility>

namespace corvane {

// Observes one notification name, optionally from one sender, on a
// notification centre, on behalf of a target object. The sender and the target
// are held weakly, so an owner can keep its subscriber in a field and be its
// target. Releasing an observing subscriber does not end the registration:
// owners unsubscribe().
// Not synchronised: configure, subscribe and unsubscribe from one thread.
class NoteSubscriber {
public:
    explicit NoteSubscriber(platform::NotificationCenter& center);
    NoteSubscriber(const NoteSubscriber&) = delete;
    NoteSubscriber& operator=(const NoteSubscriber&) = delete;

    platform::NotificationCenter& center() const { return notificationCenter; }

    // Read and written freely; they take effect at the next subscribe().
    // No queue delivers synchronously on the posting thread; no object (or
    // one that is gone) observes every sender.
    std::optional<DeliveryQueue> queue;
    std::optional<std::string> name;
    OpaqueWeakValue object;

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

    platform::NotificationCenter& notificationCenter;
    std::optional<platform::NotificationCenter::ObserverToken> observerToken;
};

} // namespace corvane
