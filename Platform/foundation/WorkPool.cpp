#include "Platform/foundation/WorkPool.h"

#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>

namespace platform {

namespace {

// Some of a pool's work waits on a disk rather than computing (an import's
// scan on workPool; a restored window's check of its frames on diskWaitPool);
// on a machine of one or two processors a slow disk would otherwise hold every
// thread, and the next task would wait for that disk.
constexpr int fewestThreads = 4;

void size(QThreadPool& pool)
{
    pool.setMaxThreadCount(std::max(fewestThreads, QThread::idealThreadCount()));
}

} // namespace

QThreadPool& workPool()
{
    // Ended as the global pool is, after the application, waiting for what still runs.
    static QThreadPool pool;
    [[maybe_unused]] static const bool sized = (size(pool), true);
    return pool;
}

QThreadPool& diskWaitPool()
{
    static QThreadPool pool;
    [[maybe_unused]] static const bool sized = (size(pool), true);
    return pool;
}

} // namespace platform
