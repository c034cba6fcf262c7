#pragma once

#include "BenchDocumentWindow.h"
#include "MainLoopProbe.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>

#include <cstdio>
#include <functional>

// What one step of a benchmark took: its time until it showed its result,
// and the main loop's longest pause meanwhile.
struct StepFigures {
    double milliseconds = 0;
    double longestPause = 0;

    static constexpr qint64 timeoutMilliseconds = 10 * 60 * 1000;
    // Time left after a step for the list's layout and repaints, whose pauses count.
    static constexpr qint64 settleMilliseconds = 300;

    // Runs `command` from the main loop, as a menu command runs, and serves
    // the loop until `done` holds, then a little longer.
    static StepFigures run(const std::function<void()>& command, const std::function<bool()>& done)
    {
        MainLoopProbe probe;
        probe.start();
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(0, command);
        // The command runs first: `done` may hold before it.
        serveMainLoopUntil([] { return false; }, 0);
        if (!serveMainLoopUntil(done, timeoutMilliseconds))
            std::fprintf(stderr, "gui_bench: a step did not finish\n");
        const double milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        serveMainLoopUntil([] { return false; }, settleMilliseconds);
        probe.stop();
        return {milliseconds, probe.longest()};
    }
};
