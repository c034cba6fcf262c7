#include "Platform/foundation/BackgroundWork.h"

#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/UserDefaultsSuites.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace platform {

bool finishBackgroundWork(std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    QThreadPool* const pools[] = {&platform::workPool(), &platform::diskWaitPool()};
    const auto idle = [&](int waitMs) {
        return std::ranges::all_of(pools, [&](QThreadPool* pool) { return pool->waitForDone(waitMs); });
    };
    for (;;) {
        // Delivering what finished work posted may start more work (a render
        // handing over its frame asks for the next), so the pools are asked again after.
        const bool wasIdle = idle(10);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (wasIdle && idle(0))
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
