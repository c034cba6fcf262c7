#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <vector>

// Measures how long the main loop goes without serving its events: a precise
// timer asks to run every few milliseconds, and each late arrival is a pause
// of the loop by the time it came late.
class MainLoopProbe : public QObject {
public:
    explicit MainLoopProbe(QObject* parent = nullptr);

    void start();
    void stop();

    // Pauses in milliseconds since start(), one per tick.
    const std::vector<double>& pauses() const { return measuredPauses; }
    // The pause at the given fraction of the sorted pauses (0.99 for the 99th percentile); 0 without ticks.
    double percentile(double fraction) const;
    double longest() const;

    // The interval the ticks ask for.
    static constexpr int tickMilliseconds = 5;

private:
    void tick();

    QTimer timer;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    std::vector<double> measuredPauses;
};
