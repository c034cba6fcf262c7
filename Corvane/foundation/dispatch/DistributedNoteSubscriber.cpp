/*
 * Registers one observer with the notification centre and keeps its token, which marks the
 * subscriber as observing until unsubscribe() removes it.
 */
#include "Corvane/foundation/dispatch/DistributedNoteSubscriber.h"

#include "Corvane/foundation/dispatch/SubscriberMisuse.h"

namespace corvane {

DistributedNoteSubscriber::DistributedNoteSubscriber(platform::DistributedNotificationCenter& center)
    : notificationCenter(center)
{
}

void DistributedNoteSubscriber::start(NotificationHandler deliver)
{
    if (observerToken)
        stopForSubscriberMisuse("Corvane/DistributedNoteSubscriber", "Subcriber is already observing.");
    if (!name)
        stopForSubscriberMisuse("Corvane/DistributedNoteSubscriber", "Notification name has not been set.");

    // deliveredThrough copies the queue into the handler, so changing the field later does not
    // redirect this registration.
    observerToken = notificationCenter.addObserver(name, object, deliveredThrough(queue, std::move(deliver)));
}

void DistributedNoteSubscriber::unsubscribe()
{
    if (!observerToken)
        return;
    notificationCenter.removeObserver(*observerToken);
    // An empty token lets start() run again.
    observerToken.reset();
}

} // namespace corvane
