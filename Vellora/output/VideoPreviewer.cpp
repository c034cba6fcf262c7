/*
 * Renders a preview movie of a time-lapse and tracks whether it still matches. generatePreview()
 * copies frames, edition and export settings into a ProcessStateData and runs the job steps on it;
 * processDidEnd() turns the finished file into a playable asset. A change to the time-lapse starts
 * no render, it only adjusts the playing rate or pauses an outdated movie. privateState has to
 * describe the job that made privateAsset, because isPreviewUpToDate() compares that data with the
 * time-lapse as it is now.
 */
#include "Vellora/output/VideoPreviewer.h"

#include "Vellora/output/DeflickeringProcess.h"
#include "Vellora/output/FileWritingProcess.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/foundation/URLPath.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

namespace vellora {

namespace {

using EditionKeys = TimelapseEdition::CodingKeys;

// The settings that change the pictures; the output format and the metadata
// do not count, since the preview writes its own format.
constexpr std::array<EditionKeys::Case, 4> pictureKeys{
    EditionKeys::imageTransform, EditionKeys::colorAdjustment, EditionKeys::imageBlending, EditionKeys::imageDeflickering};

} // namespace

const std::string& VideoPreviewer::didChangeStateNotification()
{
    static const std::string name = "VideoPreviewerDidChangeStateNotification";
    return name;
}

std::vector<ProcessRunner::ProcessMaker> VideoPreviewer::previewSteps()
{
    return {ProcessRunner::step<DeflickeringProcess>(), ProcessRunner::step<FileWritingProcess>()};
}

// Subscribing happens here and not in the constructor, because it needs the shared_ptr that owns
// the previewer, which exists only once construction is over.
std::shared_ptr<VideoPreviewer> VideoPreviewer::make(std::shared_ptr<Timelapse> timelapse, std::vector<ProcessRunner::ProcessMaker> steps)
{
    auto previewer = std::shared_ptr<VideoPreviewer>(new VideoPreviewer(timelapse, std::move(steps)));
    previewer->timelapseDidChangeSubscriber->objects = {corvane::OpaqueWeakValue(timelapse)};
    previewer->timelapseDidChangeSubscriber->subscribe(
        previewer, [](VideoPreviewer& target, const platform::Notification&) { target.timelapseDidChange(); });
    return previewer;
}

// A fresh folder with an unpredictable name inside the user's private
// temporary folder, created 0700; it is deleted with its contents when the
// previewer goes, or at the next launch after a kill.
VideoPreviewer::VideoPreviewer(std::shared_ptr<Timelapse> timelapse, std::vector<ProcessRunner::ProcessMaker> steps)
    : privateTimelapse(std::move(timelapse)), jobSteps(std::move(steps)), timelapseDidChangeSubscriber(makeTimelapseDidChangeSubscriber()),
      privateFolder(platform::TemporaryDirectory::path().toStdString())
{
}

VideoPreviewer::~VideoPreviewer()
{
    // Empty callbacks go in before the cancel, so that nothing the job reports on its way out
    // calls into an object being destroyed.
    privateState->onSet({});
    privateState->onEnd({});
    // A job still rendering stops writing into the folder about to go.
    if (privateRunner)
        privateRunner->cancel();
    // Must come before the members are destroyed: privateFolder is declared last and so goes
    // first, while the asset would still hold the movie inside it.
    removePreview();
    timelapseDidChangeSubscriber->unsubscribe();
}

std::vector<TimelapseFrame> VideoPreviewer::previewFrames() const
{
    const auto& frames = privateTimelapse->frames();
    const auto count = static_cast<std::ptrdiff_t>(frames.size());
    const auto window = static_cast<std::ptrdiff_t>(previewWindow);
    std::ptrdiff_t first = 0;
    std::ptrdiff_t last = count;
    switch (privateTimelapse->edition().contentEncoding.previewRange) {
    case ContentEncoding::PreviewRange::full:
        break;
    case ContentEncoding::PreviewRange::start:
        last = std::min(count, window);
        break;
    // With 1000 frames start is 380 and the window is [380, 620). With 100 frames start is -70, so
    // both bounds are clamped and all of [0, 100) is used.
    case ContentEncoding::PreviewRange::middle: {
        const auto start = (count - window) / 2;
        first = std::max<std::ptrdiff_t>(start, 0);
        last = std::min(count, start + window);
        break;
    }
    case ContentEncoding::PreviewRange::end:
        first = std::max<std::ptrdiff_t>(count - window, 0);
        break;
    }
    return {frames.begin() + first, frames.begin() + last};
}

// Works on a copy, so the time-lapse keeps its own encoding. The picture settings pass through
// unchanged, which lets isPreviewUpToDate() compare them later.
TimelapseEdition VideoPreviewer::previewEdition() const
{
    auto edition = privateTimelapse->edition();
    auto& encoding = edition.contentEncoding;
    encoding.fps = previewFramesPerSecond;
    encoding.imageType = ContentEncoding::ImageType::jpg;
    encoding.videoType = ContentEncoding::VideoType::mov;
    encoding.codecType = ContentEncoding::VideoCodec::h264;
    encoding.resolution = ContentEncoding::Resolution::Preset::preset720p;
    encoding.aspect = ContentEncoding::Aspect::fit;
    encoding.background = ContentEncoding::Background::black;
    encoding.previewRange = ContentEncoding::PreviewRange::middle;
    return edition;
}

TimelapseExport VideoPreviewer::previewExport() const
{
    TimelapseExport previewExport;
    previewExport.filename = QStringLiteral("preview");
    // Without a folder the destination stays as TimelapseExport sets it by default.
    if (const auto& folder = privateFolder.path())
        previewExport.destinationURL = platform::fileURL(*folder);
    previewExport.overridesFiles = true;
    previewExport.rendering = TimelapseExport::Rendering::gpu;
    previewExport.content = TimelapseExport::Content::video;
    return previewExport;
}

bool VideoPreviewer::isPreviewUpToDate() const
{
    if (!privateAsset)
        return false;
    const auto data = state();
    if (data.frames != previewFrames())
        return false;
    // The job's edition has its encoding replaced by previewEdition(), so the two can differ there
    // even when the movie is current. Only the picture keys are checked; a changed preview range
    // shows in the frame comparison above.
    const auto differences = data.edition.diff(privateTimelapse->edition());
    return std::none_of(pictureKeys.begin(), pictureKeys.end(), [&](EditionKeys::Case key) { return differences.contains(EditionKeys(key)); });
}

void VideoPreviewer::generatePreview()
{
    if (isPreviewUpToDate())
        return;
    // The previous job announces nothing more.
    privateState->onSet({});
    privateState->onEnd({});
    if (privateRunner)
        privateRunner->cancel();

    ProcessStateData data;
    data.isPreview = true;
    data.qualityOfService = ProcessStateData::QualityOfService::userInitiated;
    data.frames = previewFrames();
    data.edition = previewEdition();
    data.timelapseExport = previewExport();

    auto state = ProcessState::make(std::move(data));
    // The callbacks hold the previewer weakly: it owns the state that stores them, and a strong
    // pointer would keep both alive forever.
    state->onSet([weakSelf = weak_from_this()] {
        if (const auto self = weakSelf.lock())
            self->post();
    });
    state->onEnd([weakSelf = weak_from_this()] {
        if (const auto self = weakSelf.lock())
            self->processDidEnd();
    });
    auto runner = ProcessRunner::make(state, jobSteps);
    // Removed before the new job starts, because that job writes under the same name in the same
    // folder and a later removal could delete its movie.
    removePreview();
    privateState = std::move(state);
    privateRunner = std::move(runner);
    privateRunner->perform();
    post();
}

void VideoPreviewer::generatePreviewIfPossible()
{
    if (canGeneratePreview())
        generatePreview();
}

// The callbacks stay attached here, unlike in generatePreview(), so the end of the cancelled job
// can still be announced.
void VideoPreviewer::cancelPreview()
{
    if (isProcessing() && privateRunner)
        privateRunner->cancel();
}

void VideoPreviewer::removePreview()
{
    if (!privateAsset)
        return;
    // The player lets go of the file before it is deleted.
    privateAsset->pause();
    // A copy, since videoURL() returns a reference into the asset that is destroyed on the next
    // line.
    const auto movie = privateAsset->videoURL();
    privateAsset.reset();
    std::error_code ignored;
    std::filesystem::remove(movie, ignored);
}

void VideoPreviewer::processDidEnd()
{
    const auto data = state();
    // A job that failed or was cancelled leaves no asset, as generatePreview() has already removed
    // the previous one.
    if (!data.videoFileURL || data.status != ProcessStateData::Status::completed)
        return;
    privateAsset = std::make_unique<VideoPreviewerAsset>(platform::filePath(*data.videoFileURL));
    privateAsset->setUserRate(userRate());
    post();
}

void VideoPreviewer::timelapseDidChange()
{
    // The outdated movie is paused but kept. If the change is undone, isPreviewUpToDate() holds
    // again and the same movie is handed out without a new render.
    if (privateAsset) {
        privateAsset->setUserRate(userRate());
        if (!isPreviewUpToDate())
            privateAsset->pause();
    }
    post();
}

float VideoPreviewer::userRate() const
{
    // The movie shows 60 frames a second, so a time-lapse set to 30 fps plays at rate 0.5 and one
    // set to 24 fps at 0.4.
    return static_cast<float>(privateTimelapse->edition().contentEncoding.fps / previewFramesPerSecond);
}

void VideoPreviewer::post()
{
    platform::NotificationCenter::defaultCenter().post(didChangeStateNotification(), this);
}

} // namespace vellora
