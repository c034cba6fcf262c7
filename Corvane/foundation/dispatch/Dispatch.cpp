#include "Corvane/foundation/dispatch/Dispatch.h"

#include <QtCore/QMetaObject>
#include <QtCore/QThread>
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
    if (!synchronized) {
        QMetaObject::invokeMethod(queue, std::move(block), Qt::QueuedConnection);
        return;
    }
    if (queue->thread() == QThread::currentThread()) {
        block();
        return;
    }
    QMetaObject::invokeMethod(queue, std::move(block), Qt::BlockingQueuedConnection);
}

void async(QObject* queue, const QDateTime& until, std::function<void()> block)
{
    // The timer starts on the queue's own thread: the caller's may have no event loop.
    QMetaObject::invokeMethod(queue, [queue, until, block = std::move(block)]() mutable {
        const auto interval = std::clamp<qint64>(QDateTime::currentDateTime().msecsTo(until), 0, std::numeric_limits<int>::max());
        QTimer::singleShot(static_cast<int>(interval), Qt::PreciseTimer, queue, std::move(block));
    }, Qt::QueuedConnection);
}

void wait(std::counting_semaphore<>& semaphore, int count)
{
    requireCount(count);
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
