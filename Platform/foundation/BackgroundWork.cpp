#include "Platform/foundation/BackgroundWork.h"

#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/UserDefaultsSuites.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QThreadPool>

#include <cstdio>
#include <cstdlib>

namespace platform {

bool finishBackgroundWork(std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    auto& pool = platform::workPool();
    for (;;) {
        // Delivering what finished work posted may start more work (a render
        // handing over its frame asks for the next), so the pool is asked again after.
        const bool idle = pool.waitForDone(10);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (idle && pool.waitForDone(0))
            return true;
        if (deadline.hasExpired())
            return false;
    }
}

void finishBackgroundWorkOrExit(std::chrono::milliseconds limit, int status)
{
    if (finishBackgroundWork(limit))
        return;
    reportDiagnostic(DiagnosticStream::standardError, "Work still ran when the application ended; it was left unfinished.");
    UserDefaultsSuites::shared().saveAll();
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace platform
