#pragma once

#include "Corvane/foundation/dispatch/DeliveryQueue.h"
#include "Corvane/foundation/dispatch/NoteSubscriber.h"
#include "Corvane/foundation/collections/WeakValue.h"
#include "Platform/foundation/NotificationCenter.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

// Observes several names from several senders at once: subscribe() registers
// one NoteSubscriber per (name, sender) pair, names outermost, all with the
// same target, handler and queue. Senders and target are held weakly.
// Not synchronised: configure, subscribe and unsubscribe from one thread.
class MultiNoteSubscriber {
public:
    explicit MultiNoteSubscriber(platform::NotificationCenter& center);
    MultiNoteSubscriber(const MultiNoteSubscriber&) = delete;
    MultiNoteSubscriber& operator=(const MultiNoteSubscriber&) = delete;

    platform::NotificationCenter& center() const { return notificationCenter; }

    // Read and written freely; they take effect at the next subscribe().
    std::optional<DeliveryQueue> queue;
    std::vector<std::string> names;
    std::vector<OpaqueWeakValue> objects;

    // Stops the program when already observing, or when names or objects are empty.
    template <typename Target, typename Handler>
    void subscribe(const Target& target, const Handler& handler)
    {
        checkCanSubscribe();
        for (const auto& name : names) {
            for (const auto& object : objects) {
                auto& subscriber = *subscribers.emplace_back(std::make_unique<NoteSubscriber>(notificationCenter));
                subscriber.queue = queue;
                subscriber.name = name;
                subscriber.object = object;
                subscriber.subscribe(target, handler);
            }
        }
    }

    // Ends every registration; does nothing when not observing.
    void unsubscribe();

private:
    void checkCanSubscribe() const;

    platform::NotificationCenter& notificationCenter;
    std::vector<std::unique_ptr<NoteSubscriber>> subscribers;
};

} // namespace corvane
