#include "Corvane/foundation/dispatch/MultiNoteSubscriber.h"

#include <QtCore/QtGlobal>

namespace corvane {

namespace {

[[noreturn]] void stop(const char* message)
{
    QMessageLogger("Corvane/NoteSubscriber", __LINE__, nullptr).fatal("%s", message);
}

} // namespace

MultiNoteSubscriber::MultiNoteSubscriber(platform::NotificationCenter& center)
    : notificationCenter(center)
{
}

void MultiNoteSubscriber::checkCanSubscribe() const
{
    if (!subscribers.empty())
        stop("Subcribers are already observing.");
    if (names.empty())
        stop("Notification names have not been set.");
    if (objects.empty())
        stop("Notification objects have not been set.");
}

void MultiNoteSubscriber::unsubscribe()
{
    for (const auto& subscriber : subscribers)
        subscriber->unsubscribe();
    subscribers.clear();
}

} // namespace corvane
