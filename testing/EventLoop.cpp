/*
 * Alternates short rounds of event processing with 1 ms sleeps, then asks the condition again, so
 * a change in the last round counts.
 */
#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QThread>

namespace vellora_testing {

bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return condition();
}

} // namespace vellora_testing
