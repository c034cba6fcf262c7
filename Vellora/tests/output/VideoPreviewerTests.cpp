/*
 * Follows a VideoPreviewer from the choice of frames and settings, through the job that makes the
 * movie, to the asset that plays it. Most job tests pass in a small step that writes a test movie
 * or runs until cancelled, while the last test renders real pictures with the default steps. A
 * test starts the job, runs the event loop until it has ended and its handlers have run, and then
 * looks at the state, the asset and the count of posted notifications. Later changes to the
 * Timelapse either keep the asset, perhaps at another rate, or withdraw it.
 */
#include "Vellora/output/VideoPreviewer.h"
#include "Vellora/tests/output/PostCounter.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/foundation/URLPath.h"
#include "testing/EventLoop.h"
#include "testing/FrameFileName.h"
#include "testing/MovieProbe.h"
#include "testing/TemporaryFolder.h"
#include "testing/TestMovies.h"

#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace vellora;
using vellora_testing::processEventsUntil;
using vellora_testing::PostCounter;
using PreviewRange = ContentEncoding::PreviewRange;
using Status = ProcessStateData::Status;

namespace {

// Frames are told apart by their URLs alone, and no picture has to exist there because the steps
// used with them never open one. framesNamed(19) equals framesNamed(20) without its last frame,
// which a test uses to remove a frame.
std::vector<TimelapseFrame> framesNamed(int count)
{
    std::vector<TimelapseFrame> frames;
    for (int i = 0; i < count; ++i)
        frames.emplace_back(QUrl(QStringLiteral("file:///frames/%1.jpg").arg(i)));
    return frames;
}

std::shared_ptr<Timelapse> timelapseOf(int frameCount, PreviewRange range = PreviewRange::middle)
{
    auto timelapse = std::make_shared<Timelapse>();
    timelapse->appendFrames(framesNamed(frameCount));
    // This is a copy; the timelapse sees the new range and rate when setContentEncoding() hands it
    // back.
    auto encoding = timelapse->edition().contentEncoding;
    encoding.previewRange = range;
    // Half of the 60 fps at which previews are written, so a finished preview starts with a user
    // rate of 0.5.
    encoding.fps = 30;
    timelapse->setContentEncoding(encoding);
    return timelapse;
}

// Writes a small movie where the job was told to, as the file writer does
// with the real frames.
class MovieWritingStep : public GenericProcess {
public:
    using GenericProcess::GenericProcess;
    void perform() override
    {
        // A snapshot of the job state. The destination and file name are dereferenced below
        // without a check, so this step needs a job whose export settings hold both, as those from
        // previewExport() do.
        const auto data = state()->data();
        const auto path = platform::filePath(*data.timelapseExport.destinationURL) / (data.timelapseExport.filename->toStdString() + ".mov");
        TestMovie movie;
        movie.settings.width = 64;
        movie.settings.height = 48;
        movie.framesPerSecond = data.edition.contentEncoding.fps;
        if (const auto error = writeTestMovie(path, movie); !error.empty())
            throw std::runtime_error(error);
        // Records in the job state where the finished movie lies; the step has no other link to
        // the previewer.
        state()->mutate([&](ProcessStateData& result) { result.videoFileURL = platform::fileURL(path); });
    }
};

// Renders until the job is cancelled.
class EndlessStep : public GenericProcess {
public:
    using GenericProcess::GenericProcess;
    void perform() override
    {
        // Cancelling changes the job state, which ends this loop. The step must run on a thread
        // other than the test's, or generatePreview() would never return to let the test cancel.
        // The short sleep keeps the wait from using a whole core.
        while (state()->data().isProcessing())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

// Until the job has ended and its handlers have run.
bool waitForJob(const VideoPreviewer& previewer)
{
    // Movies take a while to write in a sanitized build on a busy machine.
    const bool ended = processEventsUntil([&] { return previewer.state().isProcessFinished() && !previewer.state().activity; }, 60000);
    // The condition is never true, so the event loop runs for the full 50 ms and handlers queued
    // behind the end of the job get their turn. The outcome comes from the first wait alone.
    processEventsUntil([] { return false; }, 50);
    return ended;
}

// Failures are reported with EXPECT because ASSERT can't be used in a function that returns a
// value. The previewer comes back even after a failed job, so callers check asset() for null
// before using it.
std::shared_ptr<VideoPreviewer> completedPreview(const std::shared_ptr<Timelapse>& timelapse)
{
    auto previewer = VideoPreviewer::make(timelapse, {ProcessRunner::step<MovieWritingStep>()});
    previewer->generatePreview();
    EXPECT_TRUE(waitForJob(*previewer));
    EXPECT_EQ(previewer->state().status, Status::completed)
        << (previewer->state().errors.empty() ? QString() : previewer->state().errorDescriptions().front()).toStdString();
    return previewer;
}

} // namespace

// No job runs here: previewFrames() is asked directly on a fresh previewer.
TEST(VideoPreviewerFrames, TheWindowOf240FramesSitsWhereThePreviewRangeSays)
{
    struct Case {
        int frameCount;
        PreviewRange range;
        int first;
        int count;
    };
    // Middle starts at half of what exceeds 240, rounded down: (300 - 240) / 2 = 30, and (241 -
    // 240) / 2 gives 0. End starts at 1000 - 240 = 760. With fewer than 240 frames the window is
    // the whole timelapse at offset 0, and full ignores the limit.
    const std::vector<Case> cases{
        {0, PreviewRange::middle, 0, 0},
        {0, PreviewRange::end, 0, 0},
        {300, PreviewRange::middle, 30, 240},
        {241, PreviewRange::middle, 0, 240},
        {200, PreviewRange::middle, 0, 200},
        {1000, PreviewRange::end, 760, 240},
        {100, PreviewRange::end, 0, 100},
        {1000, PreviewRange::start, 0, 240},
        {100, PreviewRange::start, 0, 100},
        {1000, PreviewRange::full, 0, 1000},
    };
    for (const auto& item : cases) {
        const auto timelapse = timelapseOf(item.frameCount, item.range);
        const auto all = framesNamed(item.frameCount);
        const std::vector<TimelapseFrame> expected(all.begin() + item.first, all.begin() + item.first + item.count);
        EXPECT_EQ(VideoPreviewer::make(timelapse)->previewFrames(), expected)
            << item.frameCount << " frames, " << item.range.rawValue().toStdString();
    }
}

TEST(VideoPreviewerSettings, ThePreviewWrites720pAt60FpsIntoItsPrivateFolderWithThePictureSettingsOfTheTimelapse)
{
    // The range and the encoding fields set below differ from what the preview is expected to use,
    // so a value copied over from the timelapse would show up.
    const auto timelapse = timelapseOf(10, PreviewRange::end);
    auto edition = timelapse->edition();
    edition.contentEncoding.fps = 24;
    edition.contentEncoding.codecType = ContentEncoding::VideoCodec::hevc;
    edition.contentEncoding.videoType = ContentEncoding::VideoType::mp4;
    edition.contentEncoding.aspect = ContentEncoding::Aspect::fill;
    edition.contentEncoding.background = ContentEncoding::Background::white;
    edition.contentEncoding.imageType = ContentEncoding::ImageType::png;
    // Stands for the picture settings, which the preview must take over unchanged.
    edition.colorAdjustment.exposureAdjust.filters[4].ev = 1;
    timelapse->setEdition(edition);
    const auto previewer = VideoPreviewer::make(timelapse);

    const auto preview = previewer->previewEdition();
    EXPECT_EQ(preview.contentEncoding.fps, 60);
    EXPECT_EQ(preview.contentEncoding.codecType, ContentEncoding::VideoCodec::h264);
    EXPECT_EQ(preview.contentEncoding.videoType, ContentEncoding::VideoType::mov);
    EXPECT_EQ(preview.contentEncoding.imageType, ContentEncoding::ImageType::jpg);
    EXPECT_EQ(preview.contentEncoding.resolution, ContentEncoding::Resolution(ContentEncoding::Resolution::Preset::preset720p));
    EXPECT_EQ(preview.contentEncoding.aspect, ContentEncoding::Aspect::fit);
    EXPECT_EQ(preview.contentEncoding.background, ContentEncoding::Background::black);
    // The timelapse says end, yet the preview edition says middle: the user's range has its effect
    // in previewFrames(), which picks the frames beforehand.
    EXPECT_EQ(preview.contentEncoding.previewRange, PreviewRange::middle);
    // The encoding is the sole difference between the two editions, which proves that the exposure
    // change above was carried over.
    EXPECT_EQ(preview.diff(edition), std::set{TimelapseEdition::CodingKeys(TimelapseEdition::CodingKeys::contentEncoding)});

    const auto exportSettings = previewer->previewExport();
    EXPECT_EQ(exportSettings.filename, QStringLiteral("preview"));
    EXPECT_TRUE(exportSettings.overridesFiles);
    EXPECT_EQ(exportSettings.rendering, TimelapseExport::Rendering::gpu);
    EXPECT_EQ(exportSettings.content, TimelapseExport::Content::video);
    ASSERT_TRUE(exportSettings.destinationURL);
    const auto folder = platform::filePath(*exportSettings.destinationURL);
    EXPECT_EQ(folder.parent_path(), std::filesystem::path(platform::TemporaryDirectory::path().toStdString()));
    struct stat info { };
    // lstat does not follow a symbolic link, so the checks below describe the entry itself: a link
    // to a directory would fail S_ISDIR.
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type bits and leaves the permissions; 0700 gives access to the owner
    // alone.
    EXPECT_EQ(info.st_mode & 0777, 0700U);
    EXPECT_EQ(info.st_uid, getuid());
    // The first previewer is still alive, so both folders exist at the same time and must have
    // different names.
    EXPECT_NE(VideoPreviewer::make(timelapse)->previewExport().destinationURL, exportSettings.destinationURL)
        << "each previewer has a folder of its own";
}

TEST(VideoPreviewerJob, ACompletedMovieIsHandedOutOnceAndPlaysAtTheTimelapseRate)
{
    const auto timelapse = timelapseOf(300);
    auto previewer = VideoPreviewer::make(timelapse, {ProcessRunner::step<MovieWritingStep>()});
    PostCounter posts(VideoPreviewer::didChangeStateNotification(), previewer.get());
    EXPECT_TRUE(previewer->canGeneratePreview());
    EXPECT_EQ(previewer->asset(), nullptr);

    previewer->generatePreview();
    // Checked before the event loop runs again, so this one post comes from within
    // generatePreview() itself.
    EXPECT_EQ(posts.count, 1) << "posted once the job has started";
    EXPECT_TRUE(previewer->isProcessing());
    EXPECT_TRUE(previewer->canCancelPreview());
    EXPECT_FALSE(previewer->canGeneratePreview());
    // A snapshot taken while the job runs; it must carry the frames, edition and export settings
    // that the previewer reports.
    const auto data = previewer->state();
    EXPECT_TRUE(data.isPreview);
    EXPECT_EQ(data.qualityOfService, ProcessStateData::QualityOfService::userInitiated);
    EXPECT_EQ(data.frames, previewer->previewFrames());
    EXPECT_EQ(data.edition, previewer->previewEdition());
    EXPECT_EQ(data.timelapseExport, previewer->previewExport());

    ASSERT_TRUE(waitForJob(*previewer));
    ASSERT_EQ(previewer->state().status, Status::completed);
    ASSERT_NE(previewer->asset(), nullptr);
    EXPECT_TRUE(previewer->isPreviewValid());
    EXPECT_FALSE(previewer->canGeneratePreview());
    EXPECT_GT(posts.count, 2) << "job changes and the new asset are announced";
    // The timelapse plays at 30 fps and the movie holds 60 frames a second, so 30 / 60 = 0.5 shows
    // the frames at the speed of the timelapse.
    EXPECT_FLOAT_EQ(previewer->asset()->userRate(), 0.5F);
    EXPECT_GT(previewer->asset()->duration().seconds(), 0);

    const auto movie = previewer->asset()->videoURL();
    const auto folder = movie.parent_path();
    EXPECT_EQ(movie.filename(), "preview.mov");
    // Kept to compare identity: the two calls below must leave this very object in place, start no
    // job and post nothing.
    const auto* const asset = previewer->asset();
    const int postsBefore = posts.count;
    previewer->generatePreview();
    previewer->generatePreviewIfPossible();
    EXPECT_EQ(previewer->asset(), asset) << "an up-to-date preview is not rendered again";
    EXPECT_EQ(posts.count, postsBefore);
    EXPECT_FALSE(previewer->isProcessing());

    // Drops the test's reference to the previewer. The paths were copied out before, because the
    // asset they came from goes with it.
    previewer.reset();
    EXPECT_FALSE(std::filesystem::exists(movie));
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the private folder goes with the previewer";
}

// The movie is written at 60 fps whatever the timelapse says, so a new frame rate needs no new
// rendering, just another user rate: 15 / 60 = 0.25.
TEST(VideoPreviewerJob, AFrameRateChangeKeepsThePreviewAndChangesThePlayingSpeed)
{
    const auto timelapse = timelapseOf(20);
    const auto previewer = completedPreview(timelapse);
    ASSERT_NE(previewer->asset(), nullptr);
    // Playing has to start before the change, since rate() of a paused asset would be 0 and show
    // nothing.
    previewer->asset()->play();
    // Created after the job has ended, so posts from rendering are not counted.
    PostCounter posts(VideoPreviewer::didChangeStateNotification(), previewer.get());

    auto encoding = timelapse->edition().contentEncoding;
    encoding.fps = 15;
    timelapse->setContentEncoding(encoding);
    processEventsUntil([&] { return posts.count > 0; });
    EXPECT_EQ(posts.count, 1);
    EXPECT_TRUE(previewer->isPreviewValid());
    ASSERT_NE(previewer->asset(), nullptr);
    EXPECT_FLOAT_EQ(previewer->asset()->userRate(), 0.25F);
    EXPECT_FLOAT_EQ(previewer->asset()->rate(), 0.25F) << "the playing movie changes speed at once";
    EXPECT_FALSE(previewer->canGeneratePreview());
}

TEST(VideoPreviewerJob, PictureChangesAndOtherFramesMakeThePreviewOutOfDate)
{
    struct Case {
        const char* what;
        int frameCount;
        std::function<void(Timelapse&)> change;
        bool staysValid;
    };
    // What counts is whether the rendered pictures would differ. On 300 frames, going from middle
    // to start moves the window from frames 30-269 to 0-239; on 200 frames both ranges give frames
    // 0-199, so the preview stays valid. A new title alters no picture.
    const std::vector<Case> cases{
        {"a colour adjustment", 20,
            [](Timelapse& timelapse) {
                auto adjustment = timelapse.edition().colorAdjustment;
                adjustment.exposureAdjust.filters[4].ev = 1;
                timelapse.setColorAdjustment(adjustment);
            },
            false},
        {"a frame removed", 20, [](Timelapse& timelapse) { timelapse.setFrames(framesNamed(19)); }, false},
        {"middle to start on 300 frames", 300,
            [](Timelapse& timelapse) {
                auto encoding = timelapse.edition().contentEncoding;
                encoding.previewRange = PreviewRange::start;
                timelapse.setContentEncoding(encoding);
            },
            false},
        {"middle to start on 200 frames", 200,
            [](Timelapse& timelapse) {
                auto encoding = timelapse.edition().contentEncoding;
                encoding.previewRange = PreviewRange::start;
                timelapse.setContentEncoding(encoding);
            },
            true},
        {"the metadata", 20,
            [](Timelapse& timelapse) {
                auto metadata = timelapse.edition().metadataInfo;
                metadata.title = QStringLiteral("Dawn");
                timelapse.setMetadataInfo(metadata);
            },
            true},
    };
    for (const auto& item : cases) {
        const auto timelapse = timelapseOf(item.frameCount);
        const auto previewer = completedPreview(timelapse);
        ASSERT_NE(previewer->asset(), nullptr) << item.what;
        // This pointer is used again after previewer->asset() may have turned null. The test
        // relies on the previewer keeping an out-of-date asset alive and merely pausing it.
        auto* const asset = previewer->asset();
        asset->play();
        const auto movie = asset->videoURL();
        PostCounter posts(VideoPreviewer::didChangeStateNotification(), previewer.get());

        item.change(*timelapse);
        // The answer to a change is awaited through the event loop; exactly one post has to be
        // there once the wait ends.
        processEventsUntil([&] { return posts.count > 0; });
        EXPECT_EQ(posts.count, 1) << item.what;
        EXPECT_EQ(previewer->isPreviewValid(), item.staysValid) << item.what;
        EXPECT_EQ(previewer->asset() != nullptr, item.staysValid) << item.what;
        EXPECT_EQ(previewer->canGeneratePreview(), !item.staysValid) << item.what;
        EXPECT_EQ(asset->isPlaying(), item.staysValid) << item.what << ": an out-of-date movie pauses";
        EXPECT_TRUE(std::filesystem::exists(movie)) << item.what << ": the file stays until the next preview";
    }
}

TEST(VideoPreviewerJob, ACancelledOrReplacedJobLeavesNoAsset)
{
    const auto timelapse = timelapseOf(20);
    const auto previewer = VideoPreviewer::make(timelapse, {ProcessRunner::step<EndlessStep>()});
    // Without a job, cancelling must leave the state at configuring and not mark it as cancelled.
    previewer->cancelPreview();
    EXPECT_EQ(previewer->state().status, Status::configuring) << "nothing to cancel";

    previewer->generatePreview();
    ASSERT_TRUE(previewer->isProcessing());
    // Unlike a finished, valid preview, where a second call does nothing, a running job gives way
    // to a new one. The state still says processing, now for the replacement.
    previewer->generatePreview();
    EXPECT_TRUE(previewer->isProcessing()) << "a running job that is not up to date is replaced";
    // Ends the replacement; its step sees the changed state and returns. Cancelling is no failure,
    // so the list of errors stays empty.
    previewer->cancelPreview();
    ASSERT_TRUE(waitForJob(*previewer));
    EXPECT_EQ(previewer->state().status, Status::cancelled);
    EXPECT_TRUE(previewer->state().errors.empty());
    EXPECT_EQ(previewer->asset(), nullptr);
    EXPECT_TRUE(previewer->canGeneratePreview());
}

TEST(VideoPreviewerMovie, TheFramesBecomeA720pMovieAt60FpsThatPlaysAndGoesWithThePreviewer)
{
    // The job reads the pictures from this folder, so it has to live until the job has ended.
    vellora_testing::TemporaryFolder frames;
    const auto timelapse = std::make_shared<Timelapse>();
    std::vector<TimelapseFrame> timelapseFrames;
    for (int i = 0; i < 6; ++i) {
        const auto path = frames.path() / vellora_testing::frameFileName(i);
        // The pictures are 4:3 and much smaller than the output, so the 1280 x 720 found by the
        // probe must come from the preview settings and not from the frames.
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(qRgb(frameColours[i][0], frameColours[i][1], frameColours[i][2]));
        image.save(QString::fromStdString(path.string()));
        timelapseFrames.emplace_back(platform::fileURL(path));
    }
    timelapse->appendFrames(timelapseFrames);
    auto encoding = timelapse->edition().contentEncoding;
    encoding.fps = 30;
    encoding.previewRange = PreviewRange::middle;
    timelapse->setContentEncoding(encoding);

    // No steps are passed, so the previewer's own ones render the pictures and write the movie.
    auto previewer = VideoPreviewer::make(timelapse);
    previewer->generatePreview();
    ASSERT_TRUE(waitForJob(*previewer));
    const auto errors = previewer->state().errorDescriptions();
    ASSERT_EQ(previewer->state().status, Status::completed) << (errors.empty() ? QString() : errors.front()).toStdString();
    ASSERT_NE(previewer->asset(), nullptr);
    auto& asset = *previewer->asset();
    const auto movie = asset.videoURL();

    const auto probe = probeMovie(movie);
    ASSERT_EQ(probe["streams"].size(), 1U);
    EXPECT_EQ(probe["streams"][0]["codec_name"], "h264");
    EXPECT_EQ(probe["streams"][0]["width"], 1280);
    EXPECT_EQ(probe["streams"][0]["height"], 720);
    EXPECT_EQ(probe["frames"].size(), 6U);
    // Six frames at 60 fps last 6 / 60 = 0.1 s.
    EXPECT_NEAR(asset.duration().seconds(), 0.1, 1e-3);

    // Played at half speed (30 fps of a 60 fps movie), it loops over its 0.1 s.
    EXPECT_FLOAT_EQ(asset.userRate(), 0.5F);
    asset.play();
    EXPECT_FLOAT_EQ(asset.rate(), 0.5F);
    double latest = 0;
    bool loopedBack = false;
    // However slowly the machine plays, the loop comes; the timeout only catches a hang.
    processEventsUntil([&] {
        // The position is compared with that of the previous poll. At half speed it climbs to 0.1
        // s in about 0.2 s of wall time, and a smaller value than before means that the movie has
        // started again.
        const double now = asset.currentTime().seconds();
        loopedBack = loopedBack || now < latest;
        latest = now;
        return loopedBack;
    }, 60'000);
    EXPECT_TRUE(loopedBack) << "the end of the movie jumps back to its start";
    EXPECT_TRUE(asset.isPlaying());

    // The reference named asset points into the previewer and must not be used from here on; movie
    // is a copy and still names the folder that should be gone.
    previewer.reset();
    EXPECT_FALSE(std::filesystem::exists(movie.parent_path()));
}
