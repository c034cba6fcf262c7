/*
 * Runs blocks on the thread of a Qt object, directly or at a set time, and moves a semaphore by
 * several steps.
 */
#include "Corvane/foundation/dispatch/Dispatch.h"

#include "Platform/foundation/EventLoopQueue.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <limits>

namespace corvane {

namespace {

void requireCount(int count)
{
    if (count < 0)
        qFatal("Semaphore count must not be negative: %d", count);
}

} // namespace

void execute(QObject* queue, bool synchronized, std::function<void()> block)
{
    if (synchronized)
        platform::EventLoopQueue::sync(queue, block);
    else
        platform::EventLoopQueue::async(queue, std::move(block));
}

void async(QObject* queue, const QDateTime& until, std::function<void()> block)
{
    // The timer starts on the queue's own thread: the caller's may have no event loop.
    platform::EventLoopQueue::async(queue, [queue, until, block = platform::EventLoopQueue::guarded(std::move(block))]() mutable {
        // Measured on the queue's thread, so time spent waiting there is already deducted: due in
        // 500 ms and picked up after 200 ms leaves 300. The clamp turns a past moment into 0 and
        // keeps the cast within int.
        const auto interval = std::clamp<qint64>(QDateTime::currentDateTime().msecsTo(until), 0, std::numeric_limits<int>::max());
        QTimer::singleShot(static_cast<int>(interval), Qt::PreciseTimer, queue, std::move(block));
    });
}

void wait(std::counting_semaphore<>& semaphore, int count)
{
    requireCount(count);
    // Permits are taken singly, so a caller blocked midway already holds the earlier ones.
    for (int i = 0; i < count; ++i)
        semaphore.acquire();
}

void signal(std::counting_semaphore<>& semaphore, int count)
{
    requireCount(count);
    for (int i = 0; i < count; ++i)
        semaphore.release();
}

} // namespace corvane
