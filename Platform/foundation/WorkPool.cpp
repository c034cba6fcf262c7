#include "Platform/foundation/WorkPool.h"

#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>

namespace platform {

namespace {

// Much of the pool's work waits on a disk rather than computing (a restored
// window's check of its frames, a thumbnail, an import's scan); on a machine
// of one or two processors a slow disk would otherwise hold every thread, and
// a folder the user opens meanwhile would wait for that disk.
constexpr int fewestThreads = 4;

} // namespace

QThreadPool& workPool()
{
    // Ended as the global pool is, after the application, waiting for what still runs.
    static QThreadPool pool;
    [[maybe_unused]] static const bool sized = [] {
        pool.setMaxThreadCount(std::max(fewestThreads, QThread::idealThreadCount()));
        return true;
    }();
    return pool;
}

} // namespace platform
