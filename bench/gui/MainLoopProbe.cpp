/*
 * Turns the lateness of a repeating timer into pauses: start() drops earlier readings and takes
 * the base time, each tick() appends one, and the list stays readable after stop().
 */
#include "MainLoopProbe.h"

#include <algorithm>
#include <cmath>

MainLoopProbe::MainLoopProbe(QObject* parent)
    : QObject(parent)
{
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(tickMilliseconds);
    QObject::connect(&timer, &QTimer::timeout, this, [this] { tick(); });
}

void MainLoopProbe::start()
{
    measuredPauses.clear();
    clock.start();
    lastTick = clock.nsecsElapsed();
    timer.start();
}

void MainLoopProbe::stop()
{
    timer.stop();
}

void MainLoopProbe::tick()
{
    const qint64 now = clock.nsecsElapsed();
    const double elapsed = static_cast<double>(now - lastTick) / 1e6;
    lastTick = now;
    // A tick 12 ms after the last one is a pause of 7 ms; an early one counts as 0.
    measuredPauses.push_back(std::max(0.0, elapsed - tickMilliseconds));
}

double MainLoopProbe::percentile(double fraction) const
{
    if (measuredPauses.empty())
        return 0;
    std::vector<double> sorted = measuredPauses;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank: 0.99 of 250 pauses gives 248 - 1 = 247, the 248th smallest.
    const auto index = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

double MainLoopProbe::longest() const
{
    return measuredPauses.empty() ? 0 : *std::max_element(measuredPauses.begin(), measuredPauses.end());
}
