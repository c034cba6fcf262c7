#include "Corvane/foundation/dispatch/DistributedNoteSubscriber.h"

#include <QtCore/QtGlobal>

namespace corvane {

namespace {

[[noreturn]] void stop(const char* message)
{
    QMessageLogger("Corvane/DistributedNoteSubscriber", __LINE__, nullptr).fatal("%s", message);
}

} // namespace

DistributedNoteSubscriber::DistributedNoteSubscriber(platform::DistributedNotificationCenter& center)
    : notificationCenter(center)
{
}

void DistributedNoteSubscriber::start(NotificationHandler deliver)
{
    if (observerToken)
        stop("Subcriber is already observing.");
    if (!name)
        stop("Notification name has not been set.");

    observerToken = notificationCenter.addObserver(name, object, deliveredThrough(queue, std::move(deliver)));
}

void DistributedNoteSubscriber::unsubscribe()
{
    if (!observerToken)
        return;
    notificationCenter.removeObserver(*observerToken);
    observerToken.reset();
}

} // namespace corvane
