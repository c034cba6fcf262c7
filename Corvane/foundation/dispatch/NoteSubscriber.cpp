#include "Corvane/foundation/dispatch/NoteSubscriber.h"

#include "Corvane/foundation/dispatch/SubscriberMisuse.h"

namespace corvane {

NoteSubscriber::NoteSubscriber(platform::NotificationCenter& center)
    : notificationCenter(center)
{
}

void NoteSubscriber::start(NotificationHandler deliver)
{
    if (observerToken)
        stopForSubscriberMisuse("Corvane/NoteSubscriber", "Subcriber is already observing.");
    if (!name)
        stopForSubscriberMisuse("Corvane/NoteSubscriber", "Notification name has not been set.");

    const auto sender = object.value();
    // The centre matches senders by address; once the observed sender is gone a
    // new object may live at the same address and must not be taken for it.
    auto delivery = [deliver = deliveredThrough(queue, std::move(deliver)), filtersSender = sender != nullptr,
                        observedSender = std::weak_ptr<const void>(sender)](const platform::Notification& notification) {
        if (filtersSender && observedSender.expired())
            return;
        deliver(notification);
    };
    observerToken = notificationCenter.addObserver(name, sender.get(), std::move(delivery));
}

void NoteSubscriber::unsubscribe()
{
    if (!observerToken)
        return;
    notificationCenter.removeObserver(*observerToken);
    observerToken.reset();
}

} // namespace corvane
