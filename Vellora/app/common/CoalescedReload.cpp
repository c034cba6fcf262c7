/*
 * Holds back repeated reload requests with a single-shot timer. The first request starts it, later
 * ones are absorbed while it runs, and its timeout or a flush runs the reload.
 */
#include "Vellora/app/common/CoalescedReload.h"

#include <QtCore/QThread>

#include <algorithm>
#include <utility>

namespace vellora {

CoalescedReload::CoalescedReload(std::function<void()> reloadFunction, QObject* parent)
    : QObject(parent)
    , reload(std::move(reloadFunction))
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &CoalescedReload::run);
}

void CoalescedReload::schedule()
{
    if (QThread::currentThread() == thread()) {
        scheduleOnOwnThread();
        return;
    }
    // A QTimer may only be started from its own thread.
    QMetaObject::invokeMethod(this, &CoalescedReload::scheduleOnOwnThread, Qt::QueuedConnection);
}

void CoalescedReload::flush()
{
    if (!timer.isActive())
        return;
    timer.stop();
    run();
}

void CoalescedReload::scheduleOnOwnThread()
{
    if (timer.isActive())
        return;
    // A first request counts as fully waited: 33 - 33 gives 0. One made 10 ms after a run waits
    // 23.
    const qint64 elapsed = sinceLastRun.isValid() ? sinceLastRun.elapsed() : minimumIntervalMilliseconds;
    // A zero interval still waits for the current main-loop turn to end.
    timer.start(static_cast<int>(std::max<qint64>(0, minimumIntervalMilliseconds - elapsed)));
}

void CoalescedReload::run()
{
    sinceLastRun.start();
    reload();
}

} // namespace vellora
