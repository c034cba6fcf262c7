#include "Platform/foundation/WorkPool.h"

#include <QtCore/QThreadPool>

namespace platform {

QThreadPool& workPool()
{
    // Ended as the global pool is, after the application, waiting for what still runs.
    static QThreadPool pool;
    return pool;
}

} // namespace platform
