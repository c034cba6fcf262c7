// gui_bench scrub FOLDER: opens the first 200 frames of FOLDER in the
// transforms section of an offscreen window, drags the player's timeline from
// the first frame to the last in 2 s as a user would, and lets go. It prints
// how many frames were shown after a newer one (stale), the main loop's
// pauses during the drag, one render at the player's size (timed through the
// player on an idle window), how long the frame under the cursor takes to show
// after the mouse-up, and, last, the median time from asking for a frame to
// showing it.

#include "bench/BenchFiles.h"
#include "BenchDocumentWindow.h"
#include "MainLoopProbe.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/sections/transforms/TransformsSection.h"
#include "Vellora/app/views/player/FramePlayerControlsView.h"
#include "Vellora/app/views/player/FramePlayerControlsViewController.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/app/views/player/FramePlayerSliderView.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/FramePlayer.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

using namespace vellora;

namespace {

constexpr std::size_t frameLimit = 200;
constexpr int dragMilliseconds = 2000;
constexpr int moveIntervalMilliseconds = 8;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void sendMouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

int runScrubBench(const QStringList& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: gui_bench scrub FOLDER\n");
        return 2;
    }
    std::vector<QUrl> files = benchFiles({arguments.first().toStdString()});
    if (files.size() > frameLimit)
        files.resize(frameLimit);
    if (files.size() < 2) {
        std::fprintf(stderr, "scrub: %s holds fewer than 2 frames\n", qPrintable(arguments.first()));
        return 1;
    }
    std::map<QUrl, std::int64_t> indexOf;
    std::vector<TimelapseFrame> frames;
    for (const QUrl& file : files) {
        indexOf[file] = static_cast<std::int64_t>(frames.size());
        frames.emplace_back(file);
    }

    Document document;
    TransformsSection* section = showFramesInSection<TransformsSection>(document, frames, DocumentContentSection::transforms);
    if (!section) {
        std::fprintf(stderr, "scrub: the transforms section did not show\n");
        return 1;
    }
    FramePlayer& player = document.framePlayer();
    FramePlayerControlsView& controls = section->framePlayerControlsViewController().controlsView();
    FramePlayerEditorView& editor = controls.editorView();
    FramePlayerSliderView& timeline = controls.sliderView();

    auto shownIndex = [&]() -> std::optional<std::int64_t> {
        if (!editor.shownImage())
            return std::nullopt;
        const std::optional<TimelapseFrame> frame = player.displayedFrame();
        if (!frame)
            return std::nullopt;
        const auto found = indexOf.find(frame->url());
        return found == indexOf.end() ? std::nullopt : std::optional(found->second);
    };
    auto waitForShown = [&](std::int64_t index) {
        return serveMainLoopUntil([&] { return shownIndex() == index && !player.isProcessing(); }, 60000);
    };
    if (!waitForShown(0)) {
        std::fprintf(stderr, "scrub: the first frame did not show\n");
        return 1;
    }

    // One render at the player's size, on an idle window, timed through the
    // player: of the middle frame, then of frames a quarter before and after it.
    std::vector<double> renders;
    const auto count = static_cast<std::int64_t>(frames.size());
    for (const std::int64_t index : {count / 2, count / 4, count * 3 / 4}) {
        QElapsedTimer clock;
        clock.start();
        player.setIndex(index);
        waitForShown(index);
        renders.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    const double renderMs = median(renders);
    player.setIndex(0);
    waitForShown(0);

    // The drag: mouse-down on the first frame, then a move every few
    // milliseconds, evenly to the last frame over 2 s.
    const TimelineGeometry shape = timeline.geometry();
    const platform::Rect track = shape.cursorTrack();
    const double y = timeline.height() / 2.0;
    auto pointAt = [&](double fraction) { return QPointF(track.minX() + fraction * track.width(), y); };

    QElapsedTimer clock;
    std::map<std::int64_t, qint64> askedAt;
    std::vector<double> latencies;
    std::int64_t newestShown = -1;
    int staleShown = 0;
    QObject::connect(&editor, &FramePlayerEditorView::imageShown, &editor, [&] {
        const std::optional<std::int64_t> index = shownIndex();
        if (!index || !clock.isValid())
            return;
        if (*index < newestShown)
            ++staleShown;
        newestShown = std::max(newestShown, *index);
        const auto asked = askedAt.find(*index);
        if (asked != askedAt.end())
            latencies.push_back(static_cast<double>(clock.nsecsElapsed() - asked->second) / 1e6);
    });
    auto noteAsked = [&] {
        const std::int64_t index = player.playerQueue().request().index;
        askedAt.try_emplace(index, clock.nsecsElapsed());
    };

    MainLoopProbe probe;
    probe.start();
    clock.start();
    sendMouse(&timeline, QEvent::MouseButtonPress, pointAt(0), Qt::LeftButton);
    noteAsked();
    QEventLoop dragLoop;
    QTimer mover;
    mover.setTimerType(Qt::PreciseTimer);
    mover.setInterval(moveIntervalMilliseconds);
    QObject::connect(&mover, &QTimer::timeout, &dragLoop, [&] {
        const double fraction = std::min(1.0, static_cast<double>(clock.elapsed()) / dragMilliseconds);
        sendMouse(&timeline, QEvent::MouseMove, pointAt(fraction), Qt::LeftButton);
        noteAsked();
        if (fraction >= 1.0)
            dragLoop.quit();
    });
    mover.start();
    dragLoop.exec();
    mover.stop();
    probe.stop();

    const qint64 releasedAt = clock.nsecsElapsed();
    sendMouse(&timeline, QEvent::MouseButtonRelease, pointAt(1), Qt::NoButton);
    const std::int64_t last = static_cast<std::int64_t>(frames.size()) - 1;
    const bool settled = waitForShown(last);
    const double settleMs = static_cast<double>(clock.nsecsElapsed() - releasedAt) / 1e6;

    std::printf("frames: %zu\n", frames.size());
    std::printf("frames shown during the drag: %zu\n", latencies.size());
    std::printf("stale frames shown: %d\n", staleShown);
    std::printf("main-loop p99 pause ms: %.1f\n", probe.percentile(0.99));
    std::printf("main-loop longest pause ms: %.1f\n", probe.longest());
    std::printf("render ms: %.1f\n", renderMs);
    std::printf("mouse-up to frame under the cursor ms: %.1f%s\n", settleMs, settled ? "" : " (not shown)");
    std::printf("mouse-up in render times: %.2f\n", renderMs > 0 ? settleMs / renderMs : 0.0);
    std::printf("frame latency p50 ms: %.1f\n", median(latencies));
    return settled ? 0 : 1;
}
