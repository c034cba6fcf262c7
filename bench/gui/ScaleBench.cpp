// gui_bench scale JPEG [FRAMES...]: for each count of frames (1,000, 10,000
// and 100,000 unless given), makes a folder of that many hard links to JPEG,
// named in name order, opens it in an offscreen window as a launch with the
// folder does and runs the frames commands a user runs on a large
// time-lapse: Keep One Frame in > 2 with nothing and with everything
// selected, a drag of 1,000 selected frames (500 of 1,000), Sort by file name from name order
// and from the reversed order (all selected), remove all and Undo, a save
// of the window's state, its reading at a launch and the relaunch of the
// window from it. Each step runs from the main
// loop, as a menu command does; it prints the step's time (until the list
// shows its result) and the main loop's longest pause meanwhile (the list's
// repaints after it included). Last, the growth of each step's time from
// 10,000 to 100,000 frames, the largest last.

#include "BenchDocumentWindow.h"
#include "BenchFrameFolder.h"
#include "StepFigures.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/sections/frames/FramesDisplayViewController.h"
#include "Vellora/app/sections/frames/FramesItemModel.h"
#include "Vellora/app/sections/frames/FramesSection.h"
#include "Vellora/model/Timelapse.h"

#include "Platform/appkit/WindowRestoration.h"
#include "Platform/foundation/IndexSet.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtWidgets/QAbstractItemView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vellora;

namespace {

constexpr int draggedFrames = 1000;

class ScaleRun {
public:
    ScaleRun(QString frameFolder, int frames) : folder(std::move(frameFolder)), count(static_cast<std::size_t>(frames)) {}

    // Each step's figures, in the order run.
    std::vector<std::pair<std::string, StepFigures>> run()
    {
        auto document = std::make_unique<Document>();
        showBenchWindow(*document);
        DocumentWindowController& controller = document->documentWindowController();
        record("launch with the folder", [&] { document->importChosenFrames({QUrl::fromLocalFile(folder)}); },
            [&] { return listsFrames(*document, count); });

        Timelapse& timelapse = document->timelapse();
        QAbstractItemView* items = framesSection(*document)->framesDisplayViewController().itemView();
        const auto undo = [&](std::size_t frames) {
            controller.undo(nullptr);
            serveMainLoopUntil([&] { return listsFrames(*document, frames); }, StepFigures::timeoutMilliseconds);
        };
        const auto prepare = [&](const std::function<void()>& preparation) {
            preparation();
            serveMainLoopUntil([] { return false; }, StepFigures::settleMilliseconds);
        };
        const std::size_t kept = count / 2;

        prepare([&] { items->clearSelection(); });
        record("keep one in 2, none selected", [&] { controller.reduceAmountOfFramesBy2(nullptr); },
            [&] { return listsFrames(*document, kept); });
        undo(count);

        prepare([&] { items->selectAll(); });
        record("keep one in 2, all selected", [&] { controller.reduceAmountOfFramesBy2(nullptr); },
            [&] { return listsFrames(*document, kept); });
        undo(count);

        // Frames picked one by one across the whole list (every other one of
        // a short list), dropped at its top.
        prepare([&] {
            platform::IndexSet picked;
            for (std::size_t index = 1; index < count; index += std::max<std::size_t>(2, count / draggedFrames))
                picked.insert(static_cast<int>(index));
            timelapse.selectFrames(picked);
        });
        const auto beforeDrag = timelapse.frames();
        FramesItemModel& model = framesSection(*document)->framesDisplayViewController().model();
        const std::unique_ptr<QMimeData> dragged(model.mimeData(items->selectionModel()->selectedIndexes()));
        record("drag of " + std::to_string(timelapse.selection().count()) + " selected frames", [&] { model.dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, {}); },
            [&] { return timelapse.frames() != beforeDrag && listsFrames(*document, count); });
        undo(count);

        prepare([&] { items->clearSelection(); });
        record("sort by file name from name order", [&] { controller.sortFramesByFilename(nullptr); },
            [&] { return listsFrames(*document, count); });

        prepare([&] {
            items->selectAll();
            controller.reverseFramesOrder(nullptr);
        });
        const auto reversed = timelapse.frames();
        record("sort by file name from reversed, all selected", [&] { controller.sortFramesByFilename(nullptr); },
            [&] { return timelapse.frames() != reversed && listsFrames(*document, count); });

        prepare([&] { items->selectAll(); });
        record("remove all", [&] { controller.removeSelectedFrames(nullptr); }, [&] { return timelapse.frames().empty(); });
        record("undo remove all", [&] { controller.undo(nullptr); }, [&] { return listsFrames(*document, count); });

        // The window saved as the application saves it at a quit, then
        // brought back as its next launch does: the state read, a document
        // made and its state restored.
        QTemporaryDir stateFolder;
        {
            platform::WindowRestoration saving(stateFolder.path(), std::chrono::milliseconds(0));
            saving.registerWindow(document->identifier(), document.get(), [&] { return document->restorableState(); });
            const QString savedFile = QDir(stateFolder.path()).filePath(document->identifier() + QStringLiteral(".json"));
            record("save of the window's state", [&] { saving.invalidate(document->identifier()); },
                [&] { return QFileInfo::exists(savedFile); });
            saving.waitForWrites();
        }
        document.reset();
        serveMainLoopUntil([] { return false; }, StepFigures::settleMilliseconds);
        // The saved windows are read at launch before any window shows.
        std::vector<platform::WindowRestoration::SavedWindow> savedWindows;
        record("read of the saved window", [&] { savedWindows = platform::WindowRestoration(stateFolder.path()).savedWindows(); },
            [&] { return !savedWindows.empty(); });
        std::unique_ptr<Document> relaunched;
        record("relaunch", [&] {
            for (auto& saved : savedWindows) {
                if (!saved.state)
                    continue;
                relaunched = std::make_unique<Document>();
                relaunched->makeWindowControllers();
                relaunched->restoreState(std::move(*saved.state));
                relaunched->documentWindowController().window()->resize(1280, 800);
                relaunched->showWindows();
            }
        }, [&] { return relaunched && listsFrames(*relaunched, count); });
        return figures;
    }

private:
    void record(const std::string& step, const std::function<void()>& command, const std::function<bool()>& done)
    {
        const StepFigures measured = StepFigures::run(command, done);
        std::printf("%zu frames, %s: %.1f ms, main-loop longest pause %.1f ms\n", count, step.c_str(), measured.milliseconds,
            measured.longestPause);
        std::fflush(stdout);
        figures.emplace_back(step, measured);
    }

    QString folder;
    std::size_t count;
    std::vector<std::pair<std::string, StepFigures>> figures;
};

} // namespace

int runScaleBench(const QStringList& arguments)
{
    const auto counts = benchFrameCounts(arguments, "scale", {1000, 10000, 100000});
    if (!counts)
        return 2;

    std::map<int, std::vector<std::pair<std::string, StepFigures>>> runs;
    for (const int count : *counts) {
        QTemporaryDir folder;
        if (!folder.isValid() || !makeBenchFrameFolder(arguments.first().toStdString(), folder.path().toStdString(), count))
            return 1;
        runs[count] = ScaleRun(folder.path(), count).run();
    }

    if (runs.count(10000) == 0 || runs.count(100000) == 0)
        return 0;
    const auto& smaller = runs[10000];
    const auto& larger = runs[100000];
    double largestGrowth = 0;
    for (std::size_t step = 0; step < smaller.size(); ++step) {
        const double growth = larger[step].second.milliseconds / std::max(smaller[step].second.milliseconds, 0.1);
        std::printf("growth 10,000 to 100,000, %s: %.1fx\n", smaller[step].first.c_str(), growth);
        largestGrowth = std::max(largestGrowth, growth);
    }
    std::printf("largest growth 10,000 to 100,000 (10x is linear, 12.5x n log n): %.1fx\n", largestGrowth);
    return 0;
}
