// gui_bench chart [FRAMES]: shows the luminance chart offscreen with FRAMES
// frames (20,000 unless told) of a flickering measured curve and its
// smoothed correction, then repaints it as a user's window resizes and
// deflicker changes repaint it, alternately. Prints the main loop's pauses
// meanwhile and the longest repaint of the chart (last).

#include "BenchDocumentWindow.h"
#include "MainLoopProbe.h"

#include "Vellora/app/views/chart/LuminanceChartView.h"

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {

constexpr int repaintCount = 60;

// A measured curve that flickers around a slow sunset, from a fixed seed, and
// the curve without its flicker, shifted by `correction`.
void fillChart(vellora::LuminanceChartView& chart, int frames, double correction)
{
    std::vector<QPointF> measured;
    std::vector<QPointF> expected;
    measured.reserve(static_cast<std::size_t>(frames));
    expected.reserve(static_cast<std::size_t>(frames));
    unsigned state = 12345;
    for (int frame = 1; frame <= frames; ++frame) {
        state = state * 1103515245u + 12345u;
        const double flicker = (static_cast<double>((state >> 16) & 0x7fff) / 0x7fff - 0.5) * 0.2;
        const double smooth = 0.5 + 0.3 * std::cos(3.0 * frame / frames);
        measured.emplace_back(frame, std::clamp(smooth + flicker, 0.0, 1.0));
        expected.emplace_back(frame, std::clamp(smooth + correction, 0.0, 1.0));
    }
    chart.setOriginalLuminances(std::move(measured));
    chart.setExpectedLuminances(std::move(expected));
    chart.setLuminanceCount(frames);
    chart.reloadChart();
}

} // namespace

int runChartBench(const QStringList& arguments)
{
    bool readable = true;
    const int frames = arguments.isEmpty() ? 20000 : arguments.first().toInt(&readable);
    if (arguments.size() > 1 || !readable || frames < 1) {
        std::fprintf(stderr, "usage: gui_bench chart [FRAMES]\n");
        return 2;
    }
    vellora::LuminanceChartView chart;
    chart.resize(1000, 400);
    chart.show();
    fillChart(chart, frames, 0);
    serveMainLoopUntil([] { return false; }, 200);

    MainLoopProbe probe;
    probe.start();
    std::vector<double> repaints;
    for (int step = 0; step < repaintCount; ++step) {
        if (step % 2 == 0)
            chart.resize(1000 + (step % 8) * 40, 400 + (step % 6) * 20);
        else
            fillChart(chart, frames, 0.01 * (step % 5));
        QElapsedTimer clock;
        clock.start();
        chart.repaint();
        repaints.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        serveMainLoopUntil([] { return false; }, 20);
    }
    probe.stop();

    std::printf("frames: %d\n", frames);
    std::printf("repaints: %d\n", repaintCount);
    std::printf("mean chart repaint ms: %.1f\n", std::accumulate(repaints.begin(), repaints.end(), 0.0) / repaints.size());
    std::printf("main-loop p99 pause ms: %.1f\n", probe.percentile(0.99));
    std::printf("main-loop longest pause ms: %.1f\n", probe.longest());
    std::printf("longest chart repaint ms: %.1f\n", *std::max_element(repaints.begin(), repaints.end()));
    return 0;
}
