/*
 * Publishes a duration in a per-thread variable while a block of changes runs, so that code called
 * from the block can read it without being passed it. A delay of exactly 0 runs the block before
 * animate returns; other delays go by way of the main thread and a one-shot timer.
 */
#include "Corvane/graphics/LayerTransaction.h"

#include "Platform/foundation/MainThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointF>
#include <QtCore/QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvane {

namespace {

thread_local double runningDuration = 0;

QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

void run(double duration, const std::function<void()>& changes)
{
    // Keeping the outer value lets transactions nest: a 0.2 s block run inside a 0.5 s one reads
    // 0.2, and the rest of the outer block reads 0.5 again.
    const double outer = std::exchange(runningDuration, duration);
    changes();
    runningDuration = outer;
}

} // namespace

void LayerTransaction::animate(double delay, double duration, std::function<void()> changes)
{
    if (delay == 0) {
        run(duration, changes);
        return;
    }
    platform::MainThread::async([delay, duration, changes = std::move(changes)] {
        // Negative delays count as 0 ms but still take this deferred path; 0.25 s becomes 250.
        const auto milliseconds = static_cast<int>(std::lround(std::max(delay, 0.0) * 1000));
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), [duration, changes] { run(duration, changes); });
    });
}

double LayerTransaction::currentDuration()
{
    return runningDuration;
}

QEasingCurve LayerTransaction::currentTiming()
{
    return defaultTiming();
}

QEasingCurve LayerTransaction::linear()
{
    return QEasingCurve(QEasingCurve::Linear);
}

QEasingCurve LayerTransaction::easeIn()
{
    return bezier(0.42, 0, 1, 1);
}

QEasingCurve LayerTransaction::easeOut()
{
    return bezier(0, 0, 0.58, 1);
}

QEasingCurve LayerTransaction::easeInEaseOut()
{
    return bezier(0.42, 0, 0.58, 1);
}

QEasingCurve LayerTransaction::defaultTiming()
{
    return bezier(0.25, 0.1, 0.25, 1);
}

} // namespace corvane
