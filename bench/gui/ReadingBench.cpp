// gui_bench reading JPEG [FRAMES...]: for each count of frames (10,000 and
// 100,000 unless given), makes a folder of that many hard links to JPEG,
// opens it in an offscreen window as a launch with the folder does, shows
// the Blend section with luminance deflickering and presses the chart's
// round button, as a user reads the luminances. Prints, at each tenth of the
// frames charted, the time since the press and the main loop's longest pause
// so far; then the reading's time (until the chart shows every frame's two
// values), the pauses over 200 ms and when the longest ended. Last, the
// growth of the reading's time from 10,000 to 100,000 frames (when both ran)
// and the longest pause of all.

#include "BenchDocumentWindow.h"
#include "BenchFrameFolder.h"
#include "MainLoopProbe.h"
#include "StepFigures.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/sections/blending/BlendingSection.h"
#include "Vellora/app/sections/blending/BlendingView.h"
#include "Vellora/app/views/buttons/CircularButton.h"
#include "Vellora/app/views/chart/LuminanceChartView.h"
#include "Vellora/model/DocumentContentSection.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/LuminanceReader.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <memory>
#include <vector>

using namespace vellora;

namespace {

constexpr double longPauseMilliseconds = 200;

struct ReadingFigures {
    double seconds = 0;
    double longestPause = 0;
};

// The Blend section once it is on screen and the frames section's view, which
// fades out before it goes, has gone: the reading's pauses are measured alone.
BlendingSection* blendingSection(Document& document)
{
    DocumentWindowController& window = document.documentWindowController();
    auto* section = qobject_cast<BlendingSection*>(window.documentContentViewController());
    const bool alone = window.opaqueContentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1;
    return section && section->isOnScreen() && alone ? section : nullptr;
}

ReadingFigures readLuminances(const QString& folder, std::size_t count)
{
    auto document = std::make_unique<Document>();
    showBenchWindow(*document);
    DocumentWindowController& controller = document->documentWindowController();
    document->importChosenFrames({QUrl::fromLocalFile(folder)});
    if (!serveMainLoopUntil([&] { return listsFrames(*document, count); }, StepFigures::timeoutMilliseconds))
        return {};
    ImageDeflickering deflickering = document->timelapse().edition().imageDeflickering;
    deflickering.method = ImageDeflickering::Method::luminance;
    document->timelapse().setImageDeflickering(deflickering);
    controller.showSection(DocumentContentSection::blending);
    BlendingSection* section = nullptr;
    if (!serveMainLoopUntil([&] { return (section = blendingSection(*document)) != nullptr; }, StepFigures::timeoutMilliseconds))
        return {};
    serveMainLoopUntil([] { return false; }, StepFigures::settleMilliseconds);
    const LuminanceChartView& chart = section->blendingView()->luminanceChartView();
    LuminanceReader& reader = document->luminanceReader();

    MainLoopProbe probe;
    probe.start();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, section, [section] { section->updateChart(&section->blendingView()->previewView()); });
    serveMainLoopUntil([] { return false; }, 0);
    std::size_t nextTenth = 1;
    const auto report = [&](std::size_t charted) {
        std::printf("%zu frames, %zu charted: %.1f s, main-loop longest pause %.1f ms\n", count, charted,
                    static_cast<double>(clock.elapsed()) / 1000, probe.longest());
        std::fflush(stdout);
    };
    const bool done = serveMainLoopUntil(
        [&] {
            const std::size_t charted = chart.originalLuminances().size();
            while (nextTenth < 10 && charted >= count * nextTenth / 10)
                report(count * nextTenth++ / 10);
            return !reader.isProcessing() && charted == count && chart.expectedLuminances().size() == count;
        },
        StepFigures::timeoutMilliseconds * 6);
    const double seconds = static_cast<double>(clock.elapsed()) / 1000;
    serveMainLoopUntil([] { return false; }, StepFigures::settleMilliseconds);
    probe.stop();
    if (!done)
        std::fprintf(stderr, "reading: the chart did not show every frame\n");
    const auto& pauses = probe.pauses();
    const auto longPauses = std::count_if(pauses.begin(), pauses.end(), [](double pause) { return pause > longPauseMilliseconds; });
    // Each tick comes a probe's interval after the one before, plus its pause.
    const auto longestAt = std::max_element(pauses.begin(), pauses.end());
    const double longestEnded = std::accumulate(pauses.begin(), longestAt == pauses.end() ? longestAt : longestAt + 1,
                                                static_cast<double>(longestAt - pauses.begin() + 1) * MainLoopProbe::tickMilliseconds);
    std::printf("%zu frames, reading: %.1f s, main-loop p99 pause %.1f ms, pauses over 200 ms %td of %zu, longest pause %.1f ms"
                " (ended %.1f s after the press)\n",
                count, seconds, probe.percentile(0.99), longPauses, pauses.size(), probe.longest(), longestEnded / 1000);
    std::fflush(stdout);
    return {seconds, probe.longest()};
}

} // namespace

int runReadingBench(const QStringList& arguments)
{
    const auto counts = benchFrameCounts(arguments, "reading", {10000, 100000});
    if (!counts)
        return 2;

    std::map<int, ReadingFigures> runs;
    double longest = 0;
    for (const int count : *counts) {
        QTemporaryDir folder;
        if (!folder.isValid() || !makeBenchFrameFolder(arguments.first().toStdString(), folder.path().toStdString(), count))
            return 1;
        runs[count] = readLuminances(folder.path(), static_cast<std::size_t>(count));
        longest = std::max(longest, runs[count].longestPause);
    }
    if (runs.count(10000) != 0 && runs.count(100000) != 0)
        std::printf("growth of the reading 10,000 to 100,000 (10x is linear): %.1fx\n",
                    runs[100000].seconds / std::max(runs[10000].seconds, 0.001));
    std::printf("main-loop longest pause while reading ms: %.1f\n", longest);
    return 0;
}
