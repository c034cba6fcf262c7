// gui_bench grid FOLDER: opens a document on FOLDER offscreen, shows the
// frames as a grid, and scrolls from the top to the bottom, a page at a time
// once every item in view has drawn its thumbnail. Prints how long the import
// took to list the frames, the main loop's pauses meanwhile, the peak memory,
// and the thumbnails made per second (last).

#include "bench/PeakResidentMemory.h"
#include "BenchDocumentWindow.h"
#include "MainLoopProbe.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/sections/frames/FramesGridView.h"
#include "Vellora/app/sections/frames/FramesGridViewController.h"
#include "Vellora/app/sections/frames/FramesItemModel.h"
#include "Vellora/app/sections/frames/FramesSection.h"
#include "Vellora/app/views/frames/FrameThumbnailQueue.h"
#include "Vellora/model/FrameImporter.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/Timelapse.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QUrl>
#include <QtWidgets/QScrollBar>

#include <cstdio>

namespace {

// Walks the rows from the one at the viewport's top left corner and asks the shared thumbnail
// queue for each one's state, so a single item still waiting makes the whole view count as not
// drawn.
bool allVisibleDrawn(vellora::FramesGridView& view, const vellora::FramesItemModel& model)
{
    const QRect visible = view.viewport()->rect();
    const QModelIndex first = view.indexAt(QPoint(1, 1));
    // An invalid index, with no item under that point, makes the walk start at row 0.
    for (int row = first.isValid() ? first.row() : 0; row < model.rowCount(); ++row) {
        const QRect item = view.visualRect(model.index(row, 0));
        // The walk relies on rows being laid out downwards: the first item below the viewport ends
        // it.
        if (item.top() > visible.bottom())
            break;
        const auto state = vellora::FrameThumbnailQueue::shared().state(model.index(row, 0).data(vellora::FramesItemModel::frameURLRole).toUrl());
        // A failed thumbnail counts as settled, or one unreadable frame would hold the scrolling
        // until its time limit.
        if (state != vellora::FrameThumbnailQueue::State::loaded && state != vellora::FrameThumbnailQueue::State::failed)
            return false;
    }
    return true;
}

} // namespace

int runGridBench(const QStringList& arguments)
{
    if (arguments.size() != 1 || !QDir(arguments.first()).exists()) {
        std::fprintf(stderr, "usage: gui_bench grid FOLDER\n");
        return 2;
    }
    // Set before the document and its window exist, as the wait below accepts nothing but a grid
    // controller.
    vellora::SettingsKeys::standardDefaults().set(vellora::SettingsKeys::prefersDisplaysFramesAsGrid(), true);
    vellora::Document document;
    auto& window = showBenchWindow(document);

    QElapsedTimer clock;
    clock.start();
    qint64 listedAt = -1;
    qint64 handedOverAt = -1;
    // Registered before the import starts so that the first change of this document's frames is
    // not missed; later changes leave the recorded time alone.
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(vellora::Timelapse::didChangeFramesNotification(),
        &document.timelapse(), [&](const platform::Notification&) {
            if (handedOverAt < 0)
                handedOverAt = clock.nsecsElapsed();
        });
    document.frameImporter().importFrames({QUrl::fromLocalFile(QDir(arguments.first()).absolutePath())});
    vellora::FramesGridViewController* grid = nullptr;
    // Both casts give null while another section or display is up, so the poll goes on until a
    // visible grid has rows, for two minutes at most.
    const bool listed = serveMainLoopUntil([&] {
        auto* section = qobject_cast<vellora::FramesSection*>(window.documentContentViewController());
        if (!section || !section->isOnScreen())
            return false;
        grid = dynamic_cast<vellora::FramesGridViewController*>(&section->framesDisplayViewController());
        return grid && grid->framesCollectionView()->isVisible() && grid->model().rowCount() > 0;
    }, 120000);
    listedAt = clock.nsecsElapsed();
    // The observer writes to locals of this function, so it goes before any return below.
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    if (!listed || !grid) {
        std::fprintf(stderr, "the frames were not listed\n");
        return 1;
    }
    const int frameCount = grid->model().rowCount();
    std::printf("frames: %d\n", frameCount);
    // Nanoseconds to milliseconds: a hand-over at 250,000,000 and a listing at 400,000,000 print
    // 250.0 and 150.0.
    std::printf("folder scan ms: %.1f\n", static_cast<double>(handedOverAt) / 1e6);
    std::printf("listing ms (after the scan): %.1f\n", static_cast<double>(listedAt - handedOverAt) / 1e6);
    // Gets the listing figures out before a scroll that may take up to half an hour.
    std::fflush(stdout);

    vellora::FramesGridView& view = *grid->framesCollectionView();
    auto& thumbnails = vellora::FrameThumbnailQueue::shared();
    // The queue is shared and already counting, so thumbnails finished before the scroll are
    // subtracted later.
    const int finishedBefore = thumbnails.finishedCount();
    MainLoopProbe probe;
    probe.start();
    QElapsedTimer scrolling;
    scrolling.start();
    QScrollBar* bar = view.verticalScrollBar();
    // Each poll moves one page at most. The drawn check comes before the end check, so the last
    // page must be drawn too: with a maximum of 2500 and a page of 1000 the bar stops at 0, 1000,
    // 2000 and, clamped by Qt, 2500.
    const bool reachedEnd = serveMainLoopUntil([&] {
        if (!allVisibleDrawn(view, grid->model()))
            return false;
        if (bar->value() >= bar->maximum())
            return true;
        bar->setValue(bar->value() + bar->pageStep());
        return false;
    }, 30 * 60 * 1000);
    const double seconds = static_cast<double>(scrolling.nsecsElapsed()) / 1e9;
    probe.stop();
    const int made = thumbnails.finishedCount() - finishedBefore;
    // A scroll that ran out of time still prints its figures, but the exit code is 1.
    if (!reachedEnd)
        std::fprintf(stderr, "the end of the grid was not reached\n");
    std::printf("thumbnails made: %d in %.2f s\n", made, seconds);
    std::printf("peak concurrent decodes: %d\n", thumbnails.peakConcurrentDecodes());
    std::printf("main-loop p99 pause ms: %.1f\n", probe.percentile(0.99));
    std::printf("main-loop longest pause ms: %.1f\n", probe.longest());
    std::printf("thumbnail cache MB: %.1f of %.1f\n", static_cast<double>(thumbnails.cachedBytes()) / (1024.0 * 1024.0),
        static_cast<double>(thumbnails.cacheBytesLimit()) / (1024.0 * 1024.0));
    std::printf("peak RSS MB: %.1f\n", peakResidentMegabytes());
    std::printf("thumbnails/s: %.1f\n", seconds > 0 ? made / seconds : 0.0);
    return reachedEnd ? 0 : 1;
}
