// gui_bench preview FOLDER [--edition EDITION.json]: opens FOLDER's frames
// in the rate section of an offscreen window at 60 frames per second, clicks
// the preview button as a user would and times the rendering of the preview
// movie (at most 240 frames) until the window shows it, then plays the movie
// through once. It prints how many of the movie's frames the player showed
// and dropped, the main loop's pauses while rendering and while playing, and,
// last, the seconds from the click to the movie. The edit settings of
// EDITION.json are set once the frames are there; adjustments that leave the
// frames they are keyed to unchanged are refused, as they would measure a
// preview without them.

#include "bench/BenchExport.h"
#include "bench/BenchFiles.h"
#include "BenchDocumentWindow.h"
#include "MainLoopProbe.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/sections/rate/RateSection.h"
#include "Vellora/app/views/buttons/CircularButton.h"
#include "Vellora/app/views/preview/VideoPreviewControlsView.h"
#include "Vellora/app/views/preview/VideoPreviewControlsViewController.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/VideoPreviewer.h"

#include "Corvane/graphics/MediaTimeExtensions.h"

#include <QtCore/QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

using namespace vellora;

namespace {

int previewUsage()
{
    std::fprintf(stderr, "usage: gui_bench preview FOLDER [--edition EDITION.json]\n");
    return 2;
}

} // namespace

int runPreviewBench(const QStringList& arguments)
{
    QString folder;
    QString editionPath;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        if (arguments[index] == QLatin1String("--edition") && index + 1 < arguments.size())
            editionPath = arguments[++index];
        else if (folder.isEmpty())
            folder = arguments[index];
        else
            return previewUsage();
    }
    if (folder.isEmpty())
        return previewUsage();
    std::vector<TimelapseFrame> frames;
    for (const QUrl& file : benchFiles({folder.toStdString()}))
        frames.emplace_back(file);
    if (frames.empty()) {
        std::fprintf(stderr, "preview: %s holds no frames\n", qPrintable(folder));
        return 1;
    }

    std::optional<TimelapseEdition> edition;
    if (!editionPath.isEmpty()) {
        edition = readBenchSettings<TimelapseEdition>(editionPath);
        if (!edition)
            return 1;
    }
    Document document;
    const DocumentRendersEnded rendersEnded{document};
    // The movie then plays at its own 60 frames per second.
    ContentEncoding encoding = document.timelapse().contentEncoding();
    encoding.fps = VideoPreviewer::previewFramesPerSecond;
    document.timelapse().setContentEncoding(encoding);

    RateSection* section = showFramesInSection<RateSection>(document, frames, DocumentContentSection::preview);
    if (!section) {
        std::fprintf(stderr, "preview: the rate section did not show\n");
        return 1;
    }
    if (edition) {
        // Set once the frames are there: the time-lapse keeps only the keyframes of frames it has.
        edition->contentEncoding.fps = VideoPreviewer::previewFramesPerSecond;
        document.timelapse().setEdition(*edition);
        if (!adjustmentsChangeTheFrames(document.timelapse(), *edition)) {
            std::fprintf(stderr, "preview: the adjustments of %s leave the frames they are keyed to unchanged\n", qPrintable(editionPath));
            return 1;
        }
    }
    VideoPreviewControlsView& controls = section->videoPreviewControlsViewController().controlsView();
    VideoPreviewer& previewer = document.videoPreviewer();

    MainLoopProbe renderingProbe;
    renderingProbe.start();
    QElapsedTimer clock;
    clock.start();
    controls.previewView().click();
    // A completed job hands its movie over once it has ended; a cancelled or failed one never does.
    const bool made = serveMainLoopUntil([&] {
        const auto job = previewer.state();
        return previewer.asset() || (job.isProcessFinished() && job.status != ProcessStateData::Status::completed);
    }, 3'600'000);
    const double previewSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    renderingProbe.stop();
    VideoPreviewerAsset* movie = previewer.asset();
    if (!made || !movie) {
        const auto errors = previewer.state().errorDescriptions();
        std::fprintf(stderr, "preview: %s\n", errors.empty() ? "no movie" : qPrintable(errors.front()));
        return 1;
    }

    // Plays once from the start: every frame the player hands over counts once.
    const double duration = corvane::safeSeconds(movie->duration());
    const auto expected = static_cast<std::size_t>(std::llround(duration * VideoPreviewer::previewFramesPerSecond));
    // Frames are told apart by their own presentation time (buffers are
    // reused). The player's clock runs on within a frame while it is decoded
    // and handed over, so the clock's time at the hand-over may already round
    // to the next frame and cannot name the frame shown.
    std::set<std::int64_t> shown;
    platform::Player& player = movie->avPlayer();
    movie->seekToClipStart();
    serveMainLoopUntil([] { return false; }, 300);
    const auto countShownFrame = [&] {
        if (const auto& item = player.currentItem(); item && item->currentFrame())
            shown.insert(std::llround(corvane::safeSeconds(item->currentFrameTime()) * VideoPreviewer::previewFramesPerSecond));
    };
    // The first frame is on screen as playing starts and is not handed over again.
    countShownFrame();
    const auto counting = QObject::connect(&player, &platform::Player::currentFrameChanged, &player, countShownFrame);
    MainLoopProbe playingProbe;
    playingProbe.start();
    double lastTime = 0;
    bool wrapped = false;
    movie->play();
    serveMainLoopUntil([&] {
        const double now = corvane::safeSeconds(movie->currentTime());
        wrapped = now + 1e-6 < lastTime;
        lastTime = now;
        return wrapped;
    }, static_cast<int>(duration * 1000) + 5000);
    movie->pause();
    playingProbe.stop();
    QObject::disconnect(counting);

    const std::size_t dropped = expected > shown.size() ? expected - shown.size() : 0;
    std::printf("frames: %zu, preview frames: %zu, movie s: %.2f\n", frames.size(), previewer.state().frames.size(), duration);
    std::printf("main-loop p99 pause ms while rendering: %.1f\n", renderingProbe.percentile(0.99));
    std::printf("frames shown: %zu of %zu\n", shown.size(), expected);
    std::printf("dropped frames: %zu (%.1f %%)\n", dropped, expected ? 100.0 * static_cast<double>(dropped) / static_cast<double>(expected) : 0.0);
    std::printf("main-loop p99 pause ms: %.1f\n", playingProbe.percentile(0.99));
    std::printf("main-loop longest pause ms: %.1f\n", playingProbe.longest());
    std::printf("preview s: %.2f\n", previewSeconds);
    return 0;
}
