/*
 * Runs the exporter and the luminance reader over small PNG files in a temporary folder and checks
 * what they leave behind: state, posts, completion calls and the table file. The fixture gives
 * each test its own timelapse of five frames over four files, already set up for a table export. A
 * test starts the work, processes events until it has ended and then reads the state. Where
 * something must not happen, the events run on for a fixed while, so that a late post or a second
 * completion would still be seen.
 */
#include "Vellora/output/ContentExporter.h"

#include "Vellora/model/Timelapse.h"
#include "Vellora/output/LuminanceReader.h"
#include "Vellora/tests/output/PostCounter.h"

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/URLPath.h"
#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtGui/QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using vellora::ContentEncoding;
using vellora::ContentExporter;
using vellora::ImageDeflickering;
using vellora::LuminanceReader;
using vellora::ProcessStateData;
using vellora::Timelapse;
using vellora::TimelapseExport;
using vellora::TimelapseFrame;
using vellora_testing::PostCounter;
using Status = ProcessStateData::Status;

namespace {

// Until the reading has ended and its thread let go of the main thread.
bool waitForReading(const LuminanceReader& reader)
{
    // The status can be final while the activity is still held, so both are awaited. The result is
    // false if the wait ran out first.
    const bool ended = vellora_testing::processEventsUntil([&] { return reader.state().isProcessFinished() && !reader.state().activity; });
    // The condition is never true, so the events run until the limit and the result says nothing.
    vellora_testing::processEventsUntil([] { return false; }, 100);
    return ended;
}

// GoogleTest builds a new fixture for each test, so edits and files of one test never reach
// another. The members are declared below the constructor but initialised before its body runs,
// which is why the body can use them. The folder comes first and so is destroyed last, after the
// timelapse whose frames point into it.
class ExportTest : public testing::Test {
protected:
    ExportTest()
    {
        // Frames of rising grey, the third one shown twice.
        std::vector<TimelapseFrame> frames;
        // The grey levels are 0, 40, 80 and 120, so frame 1 should measure 40 / 255, about 0.157,
        // and frame 0 exactly 0.
        for (int i = 0; i < 4; ++i) {
            const auto path = folder.path() / ("frame" + std::to_string(i) + ".png");
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(qRgb(40 * i, 40 * i, 40 * i));
            image.save(QString::fromStdString(path.string()));
            frames.emplace_back(platform::fileURL(path));
        }
        // The fifth frame has the same URL as the third. Tables keyed by URL therefore hold 4
        // entries for 5 frames, which the size checks below rely on.
        frames.push_back(frames[2]);
        timelapse->appendFrames(frames);

        // This is a copy: changes to it count only once setEdition hands it back.
        auto edition = timelapse->edition();
        edition.contentEncoding.resolution = ContentEncoding::Resolution::Preset::preset1080p;
        edition.imageDeflickering.method = ImageDeflickering::Method::luminance;
        // One pass over a window of 3 keeps the targets simple enough to work out by hand.
        edition.imageDeflickering.passes = 1;
        edition.imageDeflickering.window = 3;
        timelapse->setEdition(edition);
        TimelapseExport exportSettings;
        exportSettings.content = TimelapseExport::Content::tables;
        // The folder "out" is not created here, so the export has to create it before it can
        // write.
        exportSettings.destinationURL = platform::fileURL(folder.path() / "out");
        timelapse->setExport(exportSettings);
    }

    vellora_testing::TemporaryFolder folder;
    std::shared_ptr<Timelapse> timelapse = std::make_shared<Timelapse>();
};

TEST_F(ExportTest, ATableExportMeasuresAndWritesTheSnapshotTakenAtLaunch)
{
    const auto exporter = ContentExporter::make(timelapse);
    // Counts from before the launch, so the posts of the launch itself are included.
    PostCounter posts(ContentExporter::didChangeStateNotification(), exporter.get());
    int ends = 0;
    exporter->launchExport([&] { ++ends; });
    // No event has been processed yet: the launch must set the state before it returns.
    EXPECT_TRUE(exporter->isProcessing());
    EXPECT_FALSE(exporter->canLaunchExport());

    // Refused while processing: nothing posted, its completion never runs.
    int refusedEnds = 0;
    // Taken after the first launch, so only posts caused by the refused one could raise the count.
    const int postsBefore = posts.count;
    exporter->launchExport([&] { ++refusedEnds; });
    EXPECT_EQ(posts.count, postsBefore);

    // Later edits never reach the running job.
    timelapse->removeAllFrames();
    // The job's list keeps the repeated frame, hence 5 here and 4 in the luminance tables below.
    EXPECT_EQ(exporter->state().frames.size(), 5U);

    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return ends > 0; }));
    // Gives a second completion, or the one of the refused launch, time to arrive before the
    // counters are checked.
    vellora_testing::processEventsUntil([] { return false; }, 50);
    // One copy for all the checks that follow, so they describe the same moment.
    const auto data = exporter->state();
    EXPECT_EQ(data.status, Status::completed) << (data.errors.empty() ? QString() : data.errorDescriptions().front()).toStdString();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(refusedEnds, 0);
    EXPECT_GT(posts.count, postsBefore);
    EXPECT_EQ(data.originalLuminances.size(), 4);
    EXPECT_EQ(data.expectedLuminances.size(), 4);
    // Must hold before the optional is dereferenced in the next check.
    ASSERT_TRUE(data.tableFileURL);
    EXPECT_TRUE(std::filesystem::exists(platform::filePath(*data.tableFileURL)));
}

TEST_F(ExportTest, ACutFrameHasNoLuminanceInTheTableAndCountsAsMidGreyInTheSmoothing)
{
    // A detailed picture, so that its cut falls inside the pixel data.
    QImage noise(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * y) % 253, (x + 3 * y) % 241));
    }
    // Replaces the plain grey file of frame 1 under the same name, so the timelapse needs no
    // change.
    const auto cutFrame = folder.path() / "frame1.png";
    noise.save(QString::fromStdString(cutFrame.string()));
    const auto wholeSize = std::filesystem::file_size(cutFrame);
    for (const int percent : {50, 90}) {
        SCOPED_TRACE(percent);
        std::filesystem::resize_file(cutFrame, wholeSize * static_cast<std::uintmax_t>(percent) / 100);
        auto exportSettings = timelapse->timelapseExport();
        // Each round writes a table under its own name, so the second cannot read the rows of the
        // first.
        exportSettings.filename = QStringLiteral("cut-%1").arg(percent);
        timelapse->setExport(exportSettings);
        // The exporter is made anew in each round and starts without values measured by the one
        // before.
        const auto exporter = ContentExporter::make(timelapse);
        bool ended = false;
        exporter->launchExport([&] { ended = true; });
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return ended; }));
        const auto data = exporter->state();
        // One frame without a value must not fail the whole job.
        ASSERT_EQ(data.status, Status::completed);
        const QUrl cutURL = platform::fileURL(cutFrame);
        // The entry must be missing altogether. A stored 0 would pass for a measured black frame.
        EXPECT_FALSE(data.originalLuminances.contains(cutURL)) << data.originalLuminances.value(cutURL);
        // The black first frame's window holds itself twice and the cut frame.
        EXPECT_NEAR(data.expectedLuminances.value(data.frames[0].url()), 0.5 / 3, 1e-9);
        QFile table(QString::fromStdString(platform::filePath(*data.tableFileURL).string()));
        ASSERT_TRUE(table.open(QIODevice::ReadOnly));
        const auto rows = QString::fromUtf8(table.readAll()).split(u'\n');
        ASSERT_GT(rows.size(), 2);
        // Index 2 is taken as the row of the second frame, so one line stands before the rows of
        // the frames. The third field holds the measured value and must be blank, although the
        // smoothing used 0.5.
        EXPECT_EQ(rows[2].split(u',').value(2), QString()) << rows[2].toStdString();
    }
}

TEST_F(ExportTest, ACancelEndsCancelledWithOneCompletionAndNoError)
{
    const auto exporter = ContentExporter::make(timelapse);
    int ends = 0;
    exporter->launchExport([&] { ++ends; });
    // Comes before any event is processed, so the cancel meets a job that has only just been
    // launched.
    exporter->cancelExport();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return ends > 0; }));
    vellora_testing::processEventsUntil([] { return false; }, 50);
    const auto data = exporter->state();
    EXPECT_EQ(data.status, Status::cancelled);
    // A cancel is an outcome of its own, not a failure, and so leaves no error behind.
    EXPECT_TRUE(data.errors.empty());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out" / "tables.csv"));

    // A cancel with no job running is kept for no later job.
    exporter->cancelExport();
    exporter->launchExport([&] { ++ends; });
    // The counter goes on from the cancelled job, so 2 means one completion for each launch.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return ends == 2; }));
    EXPECT_EQ(exporter->state().status, Status::completed);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "out" / "tables.csv"));
}

TEST_F(ExportTest, AMissingDestinationFailsWithItsErrorAndTheNextExportStopsTheOldPosts)
{
    auto exportSettings = timelapse->timelapseExport();
    // The URL is optional, and an empty one is found only once the job runs: the launch is still
    // accepted.
    exportSettings.destinationURL.reset();
    timelapse->setExport(exportSettings);
    const auto exporter = ContentExporter::make(timelapse);
    int ends = 0;
    exporter->launchExport([&] { ++ends; });
    // A failed job calls its completion too, so a caller waiting for the end is not left hanging.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return ends == 1; }));
    EXPECT_EQ(exporter->state().status, Status::failed);
    EXPECT_EQ(exporter->state().errorDescriptions(), std::vector<QString>{"Invalid destination"});

    exporter->launchExport([&] { ++ends; });
    // Checked without processing events in between, so the failed status must be gone when the
    // launch returns.
    EXPECT_EQ(exporter->state().status, Status::processing) << "a finished job is replaced at once";
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return ends == 2; }));
}

TEST_F(ExportTest, TheReaderKeepsValuesValidAcrossDuplicatesAndMethodSwitches)
{
    // Unlike an export, the reader follows the timelapse: the edits made further down reach it
    // without a new call.
    const auto reader = LuminanceReader::make(timelapse);
    PostCounter posts(LuminanceReader::didChangeStateNotification(), reader.get());
    EXPECT_TRUE(reader->canGenerateChart());
    reader->generateChart();
    EXPECT_TRUE(reader->isProcessing());
    ASSERT_TRUE(waitForReading(*reader));
    EXPECT_EQ(reader->state().status, Status::completed);
    EXPECT_TRUE(reader->areValuesValid()) << "four distinct files for five frames";
    // With valid values there is nothing left to generate, so the chart is not offered again.
    EXPECT_FALSE(reader->canGenerateChart());
    EXPECT_NEAR(reader->state().originalLuminances.value(timelapse->frames()[1].url()), 40.0 / 255, 1e-3);

    const int postsBefore = posts.count;
    reader->readLuminances();
    EXPECT_EQ(posts.count, postsBefore) << "up to date: nothing happens";

    auto edition = timelapse->edition();
    edition.imageDeflickering.method = ImageDeflickering::Method::exposure;
    timelapse->setEdition(edition);
    // Allows a reading wrongly started by the method switch to show itself.
    vellora_testing::processEventsUntil([] { return false; }, 50);
    EXPECT_FALSE(reader->isProcessing());
    EXPECT_TRUE(reader->areValuesValid());

    // A new window over measured frames recomputes the targets by itself.
    const auto before = reader->state().expectedLuminances;
    edition.imageDeflickering.window = 1;
    timelapse->setEdition(edition);
    // The state still says completed from the last reading, so waitForReading alone could return
    // before the new one began. Seeing the new window in the state first rules that out.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return reader->state().edition.imageDeflickering.window == 1; }));
    ASSERT_TRUE(waitForReading(*reader));
    // With a window of 1 each frame is averaged with itself only, so the targets equal the
    // measured values.
    EXPECT_EQ(reader->state().expectedLuminances, reader->state().originalLuminances);
    EXPECT_NE(reader->state().expectedLuminances, before);

    // A cancel while idle stops nothing: the next reading, started by a new
    // window, completes.
    reader->cancelChart();
    EXPECT_EQ(reader->state().status, Status::completed);
    edition.imageDeflickering.window = 2;
    timelapse->setEdition(edition);
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return reader->state().edition.imageDeflickering.window == 2; }));
    ASSERT_TRUE(waitForReading(*reader));
    EXPECT_EQ(reader->state().status, Status::completed);
    EXPECT_NE(reader->state().expectedLuminances, reader->state().originalLuminances);
}

// A window whose settings arrive before its frames (a relaunch) reads nothing
// until the frames are there.
TEST(LuminanceReaderTest, AnEditOfATimelapseWithoutFramesStartsNoReading)
{
    const auto empty = std::make_shared<Timelapse>();
    const auto reader = LuminanceReader::make(empty);
    PostCounter posts(LuminanceReader::didChangeStateNotification(), reader.get());
    auto edition = empty->edition();
    edition.imageDeflickering.method = ImageDeflickering::Method::luminance;
    edition.imageDeflickering.window = 3;
    empty->setEdition(edition);
    vellora_testing::processEventsUntil([] { return false; }, 50);
    // Nothing can be measured without frames, so the edit must neither start a reading nor post a
    // change.
    EXPECT_FALSE(reader->isProcessing());
    EXPECT_EQ(posts.count, 0);
}

TEST_F(ExportTest, AReaderCancelLeavesNoTargets)
{
    const auto reader = LuminanceReader::make(timelapse);
    reader->generateChart();
    reader->cancelChart();
    ASSERT_TRUE(waitForReading(*reader));
    EXPECT_EQ(reader->state().status, Status::cancelled);
    EXPECT_TRUE(reader->state().expectedLuminances.isEmpty());
    // A cancelled reading has not made the values valid, so a new one may be started.
    EXPECT_TRUE(reader->canGenerateChart());
}

} // namespace
