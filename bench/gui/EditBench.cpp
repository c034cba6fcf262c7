// gui_bench edit FOLDER [--save-delay MS | --no-save]: opens 5,000 frames
// (FOLDER's files, repeated as needed) in the transforms section of an
// offscreen window whose state is saved as the application saves it, after
// the save delay (1000 ms unless given; 0 saves after every change), or not
// at all. Then edits as a user does, one change every 40 ms for 10 s: crop
// ratio, rotation, an adjustment keyframe, a removed frame. Prints the edits
// and saves made, the main loop's longest pause and, last, its p99 pause.

#include "bench/BenchFiles.h"
#include "BenchDocumentWindow.h"
#include "MainLoopProbe.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/sections/transforms/TransformsSection.h"
#include "Vellora/model/ImageTransform.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/FramePlayer.h"

#include "Platform/appkit/WindowRestoration.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace vellora;

namespace {

constexpr std::size_t frameCount = 5000;
constexpr int editIntervalMilliseconds = 40;
constexpr int editingMilliseconds = 10000;

// One change of the kinds a user makes while editing, the `step`th.
void edit(Timelapse& timelapse, int step)
{
    switch (step % 4) {
    case 0: {
        ImageTransform transform = timelapse.imageTransform();
        transform.cropRatio = transform.cropRatio == ImageTransform::CropRatio::ratio16w9h ? ImageTransform::CropRatio::square
                                                                                           : ImageTransform::CropRatio::ratio16w9h;
        timelapse.setImageTransform(transform);
        break;
    }
    case 1: {
        ImageTransform transform = timelapse.imageTransform();
        transform.rotation = transform.rotation.toggledRight();
        timelapse.setImageTransform(transform);
        break;
    }
    case 2: {
        ColorAdjustment adjustment = timelapse.colorAdjustment();
        adjustment.exposureAdjust.toggleKey(static_cast<std::int64_t>(step * 37 % static_cast<int>(timelapse.frames().size())));
        timelapse.setColorAdjustment(adjustment);
        break;
    }
    default:
        timelapse.removeFrames({static_cast<int>(step * 53 % static_cast<int>(timelapse.frames().size()))});
        break;
    }
}

} // namespace

int runEditBench(const QStringList& arguments)
{
    bool saving = true;
    std::chrono::milliseconds saveDelay = platform::WindowRestoration::defaultSaveDelay;
    bool understood = arguments.size() == 1;
    if (arguments.size() == 2 && arguments[1] == QStringLiteral("--no-save")) {
        saving = false;
        understood = true;
    } else if (arguments.size() == 3 && arguments[1] == QStringLiteral("--save-delay")) {
        const int milliseconds = arguments[2].toInt(&understood);
        understood = understood && milliseconds >= 0;
        saveDelay = std::chrono::milliseconds(milliseconds);
    }
    if (!understood) {
        std::fprintf(stderr, "usage: gui_bench edit FOLDER [--save-delay MS | --no-save]\n");
        return 2;
    }
    const std::vector<QUrl> files = benchFiles({arguments.first().toStdString()});
    if (files.empty()) {
        std::fprintf(stderr, "edit: %s holds no frames\n", qPrintable(arguments.first()));
        return 1;
    }
    std::vector<TimelapseFrame> frames;
    for (std::size_t index = 0; index < frameCount; ++index)
        frames.emplace_back(files[index % files.size()]);

    Document document;
    const DocumentRendersEnded rendersEnded{document};
    QTemporaryDir stateFolder;
    std::unique_ptr<platform::WindowRestoration> restoration;
    int saves = 0;
    if (saving) {
        restoration = std::make_unique<platform::WindowRestoration>(stateFolder.path(), saveDelay);
        restoration->registerWindow(document.identifier(), &document, [&] {
            ++saves;
            return document.restorableState();
        });
        QObject::connect(&document, &Document::restorableStateInvalidated, restoration.get(),
            [&] { restoration->invalidate(document.identifier()); });
    }
    if (!showFramesInSection<TransformsSection>(document, frames, DocumentContentSection::transforms)) {
        std::fprintf(stderr, "edit: the transforms section did not show\n");
        return 1;
    }
    serveMainLoopUntil([&] { return !document.framePlayer().isProcessing(); }, 60000);
    saves = 0;

    MainLoopProbe probe;
    probe.start();
    int edits = 0;
    QTimer editor;
    editor.setInterval(editIntervalMilliseconds);
    QObject::connect(&editor, &QTimer::timeout, [&] { edit(document.timelapse(), edits++); });
    editor.start();
    QElapsedTimer editing;
    editing.start();
    serveMainLoopUntil([&] { return editing.elapsed() >= editingMilliseconds; }, editingMilliseconds * 2);
    editor.stop();
    // The last change's save, after the delay.
    if (saving)
        serveMainLoopUntil([&] { return false; }, saveDelay.count() + 100);
    probe.stop();
    if (restoration)
        restoration->waitForWrites();

    std::printf("frames: %zu at the start, %zu at the end\n", frameCount, document.timelapse().frames().size());
    if (saving)
        std::printf("save delay ms: %lld\n", static_cast<long long>(saveDelay.count()));
    else
        std::printf("save delay ms: none (no saving)\n");
    std::printf("edits: %d\n", edits);
    std::printf("saves: %d\n", saves);
    std::printf("main-loop longest pause ms: %.1f\n", probe.longest());
    std::printf("main-loop p99 pause ms: %.1f\n", probe.percentile(0.99));
    return 0;
}
