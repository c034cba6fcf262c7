// gui_bench sort JPEG [FRAMES...]: for each count of frames (10,000 and
// 100,000 unless given), makes a folder of that many hard links to JPEG in
// name order, to a hundred copies each dated a second after the one before,
// opens it in an offscreen window as a launch with the folder does and runs
// each Sort Frames command twice: from the reversed order (all selected),
// and again once sorted, when nothing moves. Each step runs from the main
// loop, as a menu command does; it prints the step's time (until the list
// shows its result) and the main loop's longest pause meanwhile (the list's
// repaints after it included). Run on a display with the accessibility bus
// on to measure the window a screen reader follows: with QT_QPA_PLATFORM=xcb
// and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, under xvfb-run -a dbus-run-session,
// after a call that starts the bus, which our toolkit then finds:
//     gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress
// Last, whether accessibility was on, and the longest pause of the steps at
// 100,000 frames and of all.

#include "BenchDocumentWindow.h"
#include "BenchFrameFolder.h"
#include "StepFigures.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/sections/frames/FramesDisplayViewController.h"
#include "Vellora/app/sections/frames/FramesSection.h"
#include "Vellora/model/Timelapse.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QAccessible>
#include <QtWidgets/QAbstractItemView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace vellora;

namespace {

struct SortCommand {
    const char* name;
    void (DocumentWindowController::*command)(QObject*);
};

constexpr SortCommand sortCommands[] = {
    {"by file name", &DocumentWindowController::sortFramesByFilename},
    {"by path", &DocumentWindowController::sortFramesByPath},
    {"by creation date", &DocumentWindowController::sortFramesByCreationDate},
    {"by modification date", &DocumentWindowController::sortFramesByModificationDate},
};

// The longest pause of the run's steps.
double runSorts(const QString& folder, std::size_t count)
{
    auto document = std::make_unique<Document>();
    showBenchWindow(*document);
    DocumentWindowController& controller = document->documentWindowController();
    document->importChosenFrames({QUrl::fromLocalFile(folder)});
    if (!serveMainLoopUntil([&] { return listsFrames(*document, count); }, StepFigures::timeoutMilliseconds))
        return 0;
    QAbstractItemView* items = framesSection(*document)->framesDisplayViewController().itemView();
    Timelapse& timelapse = document->timelapse();
    double longest = 0;
    const auto record = [&](const char* step, const SortCommand& sort, const std::function<bool()>& done) {
        const StepFigures measured = StepFigures::run([&] { (controller.*sort.command)(nullptr); }, done);
        std::printf("%zu frames, sort %s %s: %.1f ms, main-loop longest pause %.1f ms\n", count, sort.name, step,
                    measured.milliseconds, measured.longestPause);
        std::fflush(stdout);
        longest = std::max(longest, measured.longestPause);
    };
    for (const SortCommand& sort : sortCommands) {
        items->selectAll();
        controller.reverseFramesOrder(nullptr);
        serveMainLoopUntil([] { return false; }, StepFigures::settleMilliseconds);
        const auto reversed = timelapse.frames();
        const auto sorted = [&] { return !controller.isSortingFrames() && listsFrames(*document, count); };
        record("from reversed, all selected", sort, [&] { return timelapse.frames() != reversed && sorted(); });
        record("when sorted", sort, sorted);
    }
    return longest;
}

} // namespace

int runSortBench(const QStringList& arguments)
{
    const auto counts = benchFrameCounts(arguments, "sort", {10000, 100000});
    if (!counts)
        return 2;

    double longest = 0;
    double longestAt100000 = 0;
    for (const int count : *counts) {
        QTemporaryDir folder;
        if (!folder.isValid() || !makeBenchFrameFolder(arguments.first().toStdString(), folder.path().toStdString(), count, std::max(1, count / 100)))
            return 1;
        const double pause = runSorts(folder.path(), static_cast<std::size_t>(count));
        longest = std::max(longest, pause);
        if (count == 100000)
            longestAt100000 = pause;
    }
    std::printf("accessibility: %s\n", QAccessible::isActive() ? "on" : "off");
    if (longestAt100000 > 0)
        std::printf("main-loop longest pause of a sort at 100,000 frames ms: %.1f\n", longestAt100000);
    std::printf("main-loop longest pause of a sort ms: %.1f\n", longest);
    return 0;
}
