#pragma once

#include "Vellora/model/ProcessRunner.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/PreviewFolder.h"
#include "Vellora/output/VideoPreviewerAsset.h"

#include "Corvane/foundation/dispatch/MultiNoteSubscriber.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vellora {

// Renders a short, small movie of a time-lapse in the background (the frames
// of its preview range: a window of 240, or all of them for the full range;
// 720p, 60 fps) and hands it out as a looping asset while it still
// shows what the time-lapse would export. A frame-rate change keeps the movie
// and only changes its playing rate (fps / 60); other frames or settings that
// change the pictures make it out of date. The movie lives in a folder of its
// own, private to the user, which goes with the previewer. Every change is
// announced on the main thread with "VideoPreviewerDidChangeStateNotification"
// (sender: the previewer). Used on the main thread only.
class VideoPreviewer : public std::enable_shared_from_this<VideoPreviewer> {
public:
    static constexpr double previewFramesPerSecond = 60;
    static constexpr std::size_t previewWindow = 240;

    static const std::string& didChangeStateNotification();

    // A job measures (when deflickering) and writes, as an export does.
    static std::vector<ProcessRunner::ProcessMaker> previewSteps();
    static std::shared_ptr<VideoPreviewer> make(
        std::shared_ptr<Timelapse> timelapse, std::vector<ProcessRunner::ProcessMaker> steps = previewSteps());
    ~VideoPreviewer();

    VideoPreviewer(const VideoPreviewer&) = delete;
    VideoPreviewer& operator=(const VideoPreviewer&) = delete;

    const std::shared_ptr<Timelapse>& timelapse() const { return privateTimelapse; }
    // A copy of the current (or last) preview job's data.
    ProcessStateData state() const { return privateState->data(); }
    bool isProcessing() const { return privateState->isProcessing(); }
    // The movie, only while it matches the time-lapse. The previewer owns
    // it: the next preview, a removal or the previewer's end destroys it, so
    // callers use it at once and keep no pointer across main-loop turns.
    VideoPreviewerAsset* asset() const { return isPreviewUpToDate() ? privateAsset.get() : nullptr; }
    bool isPreviewValid() const { return isPreviewUpToDate(); }
    bool isPreviewUpToDate() const;

    // The inputs of a preview job.
    std::vector<TimelapseFrame> previewFrames() const;
    TimelapseEdition previewEdition() const;
    TimelapseExport previewExport() const;

    bool canGeneratePreview() const { return !isProcessing() && !isPreviewUpToDate(); }
    bool canCancelPreview() const { return isProcessing(); }
    // Renders a new movie unless the current one is up to date; a running
    // job is cancelled first.
    void generatePreview();
    void generatePreviewIfPossible();
    void cancelPreview();

    // Stops the movie, deletes its file and forgets it.
    void removePreview();
    void processDidEnd();
    void timelapseDidChange();

private:
    VideoPreviewer(std::shared_ptr<Timelapse> timelapse, std::vector<ProcessRunner::ProcessMaker> steps);

    float userRate() const;
    void post();

    std::shared_ptr<Timelapse> privateTimelapse;
    std::vector<ProcessRunner::ProcessMaker> jobSteps;
    std::shared_ptr<ProcessState> privateState = ProcessState::make();
    std::shared_ptr<ProcessRunner> privateRunner;
    std::unique_ptr<VideoPreviewerAsset> privateAsset;
    std::unique_ptr<corvane::MultiNoteSubscriber> timelapseDidChangeSubscriber;
    PreviewFolder privateFolder;
};

} // namespace vellora
