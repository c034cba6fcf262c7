/*
 * Creates and starts heap-allocated Qt timers; one-shot and repeating ones share startTimer().
 */
#include "Corvane/foundation/dispatch/Timers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane {

namespace {

int milliseconds(double seconds)
{
    // The negated test also catches NaN, which compares false with everything.
    if (!(seconds > 0))
        return 0;
    // Capped before the cast, as converting a double beyond int's range is undefined; 0.25 s gives
    // 250.
    return static_cast<int>(std::min(std::round(seconds * 1000), static_cast<double>(std::numeric_limits<int>::max())));
}

QPointer<QTimer> startTimer(double seconds, bool repeating, std::function<void(QTimer&)> block)
{
    auto* timer = new QTimer;
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeating);
    timer->setInterval(milliseconds(seconds));
    QObject::connect(timer, &QTimer::timeout, timer, [timer, repeating, block = std::move(block)] {
        block(*timer);
        // The timer is still emitting timeout here, so its deletion waits for the event loop.
        if (!repeating)
            timer->deleteLater();
    });
    timer->start();
    // The returned QPointer turns null once the timer is deleted.
    return timer;
}

} // namespace

QPointer<QTimer> schedule(double seconds, std::function<void(QTimer&)> block)
{
    return startTimer(seconds, false, std::move(block));
}

QPointer<QTimer> repeats(double seconds, std::function<void(QTimer&)> block)
{
    return startTimer(seconds, true, std::move(block));
}

} // namespace corvane
