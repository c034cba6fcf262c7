#pragma once

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/sections/frames/FramesDisplayViewController.h"
#include "Vellora/app/sections/frames/FramesItemModel.h"
#include "Vellora/app/sections/frames/FramesSection.h"
#include "Vellora/model/DocumentContentSection.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/model/TimelapseFrame.h"
#include "Vellora/output/FramePlayerQueue.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <functional>
#include <vector>

// Serves the main loop until `condition` holds; false when `timeoutMs` passed
// first. The loop sleeps until its next event as the application's own loop
// does: spinning would take a processor from the work being measured. A
// timer wakes it to test the condition when no other event comes.
inline bool serveMainLoopUntil(const std::function<bool()>& condition, qint64 timeoutMs)
{
    QTimer wake;
    wake.start(5);
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs `step` from the main loop and serves the loop for a while after it,
// so that what the step left for later (layout, painting) is measured too.
// Gives how long the step itself took, in milliseconds.
inline double runFromMainLoop(const std::function<void()>& step)
{
    double took = 0;
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QElapsedTimer clock;
        clock.start();
        step();
        took = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        ran = true;
    });
    serveMainLoopUntil([&] { return ran; }, 600000);
    serveMainLoopUntil([] { return false; }, 500);
    return took;
}

// Held beside a bench's document: a render that ends after the application
// is gone could not hand its frame over, so whichever way the bench returns,
// the document's renders end first.
struct DocumentRendersEnded {
    vellora::Document& document;
    ~DocumentRendersEnded() { serveMainLoopUntil([this] { return !document.framePlayerQueue().isProcessing(); }, 10000); }
};

// Shows the document's window at the benchmarks' size.
inline vellora::DocumentWindowController& showBenchWindow(vellora::Document& document)
{
    document.makeWindowControllers();
    vellora::DocumentWindowController& window = document.documentWindowController();
    window.window()->resize(1280, 800);
    window.showWindow();
    return window;
}

inline vellora::FramesSection* framesSection(vellora::Document& document)
{
    return qobject_cast<vellora::FramesSection*>(document.documentWindowController().documentContentViewController());
}

// The frames section lists exactly the time-lapse's frames, `count` of them.
inline bool listsFrames(vellora::Document& document, std::size_t count)
{
    vellora::FramesSection* section = framesSection(document);
    if (!section || !section->isOnScreen() || document.timelapse().frames().size() != count)
        return false;
    return section->framesDisplayViewController().model().frames() == document.timelapse().frames();
}

// Shows the document's window on `section`, hands it `frames` and waits for
// the section's view controller; null when it does not show.
template <typename Section>
Section* showFramesInSection(vellora::Document& document, const std::vector<vellora::TimelapseFrame>& frames,
                             vellora::DocumentContentSection section)
{
    vellora::DocumentWindowController& window = showBenchWindow(document);
    window.setSection(section);
    document.timelapse().setFrames(frames);
    Section* shown = nullptr;
    serveMainLoopUntil([&] { return (shown = qobject_cast<Section*>(window.documentContentViewController())) != nullptr; }, 10000);
    return shown;
}
