/*
 * Checks and tears down a group of NoteSubscribers; a non-empty list means observing.
 */
#include "Corvane/foundation/dispatch/MultiNoteSubscriber.h"

#include "Corvane/foundation/dispatch/SubscriberMisuse.h"

namespace corvane {

MultiNoteSubscriber::MultiNoteSubscriber(platform::NotificationCenter& center)
    : notificationCenter(center)
{
}

void MultiNoteSubscriber::checkCanSubscribe() const
{
    if (!subscribers.empty())
        stopForSubscriberMisuse("Corvane/NoteSubscriber", "Subcribers are already observing.");
    // With names or objects empty, subscribe() would silently register nothing; 2 names and 3
    // objects give 6 subscribers.
    if (names.empty())
        stopForSubscriberMisuse("Corvane/NoteSubscriber", "Notification names have not been set.");
    if (objects.empty())
        stopForSubscriberMisuse("Corvane/NoteSubscriber", "Notification objects have not been set.");
}

void MultiNoteSubscriber::unsubscribe()
{
    // Must precede clear(), since destroying a NoteSubscriber does not end its registration.
    for (const auto& subscriber : subscribers)
        subscriber->unsubscribe();
    subscribers.clear();
}

} // namespace corvane
