/*
 * Clicks through the export section with real runs of the exporter and checks what the form shows,
 * what lands on disk and what reaches the file manager, the notification server and the sound
 * player. The base fixture makes frames in a temporary folder, sets up a small deflickered video
 * and turns the event loop until the job has ended. An observer set before the click can record
 * the form at changes of the job, for the test to compare afterwards. Derived fixtures prepare the
 * desktop around the run, and scoped classes swap the sound player or supply a sound file.
 */
#include "ExportSectionFixture.h"

#include "../../KeyPress.h"
#include "../../common/PicturesFolder.h"

#include "Vellora/app/views/export/BigProgressIndicator.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/ContentExporter.h"
#include "Vellora/output/LuminanceReader.h"

#include "Corvane/graphics/SystemSound.h"
#include "Platform/appkit/Sheet.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UndoManager.h"
#include "Platform/foundation/URLPath.h"
#include "testing/FileManagerService.h"
#include "testing/NotificationServer.h"
#include "testing/PrivateSessionBus.h"
#include "testing/TemporaryFolder.h"
#include "testing/WindowGrab.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtGui/QAccessible>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace vellora;
using vellora_testing::processEventsUntil;
using Status = ProcessStateData::Status;
using Step = ProcessStateData::Step;

namespace {

// What the section showed at one change of the job.
struct Seen {
    // Read after the section has reloaded, so the flags and texts below belong to this step and
    // status.
    Step step;
    Status status;
    // Taken from isVisible(), which in Qt is also false when a parent widget is hidden.
    bool exportShown, cancelShown, againShown, revealShown;
    QString headline;
    QString subline;

    bool operator<(const Seen& other) const
    {
        return std::tie(step, status, exportShown, cancelShown, againShown, revealShown)
            < std::tie(other.step, other.status, other.exportShown, other.cancelShown, other.againShown, other.revealShown);
    }
};

// Frames and exports live in folders under the inherited files folder. When watch() was called,
// seen, midway and windowWasActiveAtEnd fill up during the run, and a test reads them once
// waitForEnd() has returned.
class ExportRunTest : public vellora_testing::ExportSectionFixture {
protected:
    // Without a bus the test is skipped, not failed, as then nothing it checks on the desktop side
    // could answer.
    void SetUp() override
    {
        // Reveal and notifications reach test services on a bus of the test's own.
        const auto failure = vellora_testing::startPrivateSessionBus(false);
        if (!failure.empty())
            GTEST_SKIP() << failure;
    }

    // Frames of rising grey, small enough for a quick run.
    std::vector<TimelapseFrame> imageFrames(int count, int width = 96, int height = 64, const std::string& folder = "photos")
    {
        std::vector<TimelapseFrame> frames;
        for (int index = 0; index < count; ++index) {
            QImage image(width, height, QImage::Format_RGB32);
            // The brightness rises with the index, so deflickering has differing frames to
            // measure: frame 0 is (20, 40, 60) and frame 23 is (112, 109, 106).
            image.fill(qRgb(20 + 4 * index, 40 + 3 * index, 60 + 2 * index));
            // Counting from 100 keeps three digits in the names, so they sort in frame order:
            // index 0 gives frame-100.png and index 59 gives frame-159.png.
            const auto path = files.path() / folder / ("frame-" + std::to_string(100 + index) + ".png");
            // QImage::save() makes no folders, so this has to come first. An existing folder is no
            // error, which lets it run for each frame.
            std::filesystem::create_directories(path.parent_path());
            image.save(QString::fromStdString(path.string()));
            frames.emplace_back(platform::fileURL(path));
        }
        return frames;
    }

    // A video export with deflickering, so the run goes through both steps.
    void prepareVideoExport(std::optional<std::filesystem::path> destination)
    {
        // The edition is changed as a copy; the timelapse takes the changes together at
        // setEdition().
        auto edition = timelapse().edition();
        edition.imageDeflickering.method = ImageDeflickering::Method::luminance;
        edition.imageDeflickering.passes = 1;
        edition.imageDeflickering.window = 3;
        edition.contentEncoding.videoType = ContentEncoding::VideoType::mp4;
        edition.contentEncoding.codecType = ContentEncoding::VideoCodec::h264;
        // The default size of imageFrames(). Tests that make larger frames, such as 2400 by 1600,
        // keep this output size.
        edition.contentEncoding.resolution = ContentEncoding::Resolution::custom(96, 64);
        timelapse().setEdition(edition);
        // The same pattern as for the edition: copy, change, set back. Settings not named here
        // stay as they were.
        TimelapseExport exportSettings = timelapse().timelapseExport();
        exportSettings.content = TimelapseExport::Content::video;
        // The name has no extension; the tests look for harbour.mp4 in the destination, in line
        // with the mp4 type set above.
        exportSettings.filename = QStringLiteral("harbour");
        // The explicit optional is needed because QUrl and std::nullopt have no common type for
        // the conditional. Passing nullopt clears an earlier destination, so that a click on
        // export has to ask for a folder.
        exportSettings.destinationURL = destination ? std::optional<QUrl>(platform::fileURL(*destination)) : std::nullopt;
        timelapse().setExport(exportSettings);
    }

    // Asking again for the same name gives the existing folder with its contents, so a test can
    // name "out" more than once.
    std::filesystem::path folder(const std::string& name)
    {
        const auto path = files.path() / name;
        std::filesystem::create_directories(path);
        return path;
    }

    // Records what the section shows at every change of the job, reloading it
    // then (the coalesced reload would skip some).
    void watch(ExportSection* section)
    {
        // Restricted to this document's exporter. The callback holds this and the section, so it
        // must be removed before either goes away. A second watch() in one test would overwrite
        // the token and leave the first observer registered.
        token = platform::NotificationCenter::defaultCenter().addObserver(
            ContentExporter::didChangeStateNotification(), &document->contentExporter(), [this, section](const platform::Notification&) {
                // The job runs on: a row is kept only when it stood still while the section read it.
                const auto before = document->contentExporter().state();
                section->stateDidChange();
                const auto job = document->contentExporter().state();
                // If the job was deflickering before the reload and exporting after it, the
                // buttons may belong to either step, so the row is dropped. Returning here also
                // skips the window grab and the active-window note further down.
                if (before.step != job.step || before.status != job.status)
                    return;
                ExportView& view = *section->exportView();
                seen.push_back({job.step, job.status, view.exportVideoButton().isVisible(), view.cancelExportButton().isVisible(),
                    view.exportAgainButton().isVisible(), view.showInFinderButton().isVisible(), view.headlineTextField().text(),
                    view.sublineTextField().text()});
                // Taken now: the run goes on while a grab lets the main loop turn.
                if (job.step == Step::exporting && job.isProcessing() && job.progress > 0.3 && midway.isNull())
                    midway = controller().window()->grab();
                // Noted at the moment of the end, because a later look could find another window
                // active. If no finished change is seen the value stays empty, and the tests
                // compare against a filled optional, so a missed end fails them too.
                if (job.isProcessFinished())
                    windowWasActiveAtEnd = controller().window()->isActiveWindow();
            });
    }

    // The observer goes first, since its callback reads the document and the controller, which
    // belong to the base fixture.
    void TearDown() override
    {
        // The token starts value-initialised, so a test that did not call watch() removes nothing.
        if (token)
            platform::NotificationCenter::defaultCenter().removeObserver(token);
        ExportSectionFixture::TearDown();
    }

    // Call this after a run has started: a finished state left by an earlier run satisfies the
    // wait at once. The result is false when the time runs out.
    bool waitForEnd(int timeoutMs = 30000)
    {
        // Both conditions count: a job whose status is already final may still have an activity,
        // and the next step of a test should not overlap with it.
        const bool ended = processEventsUntil(
            [&] { return document->contentExporter().state().isProcessFinished() && !document->contentExporter().state().activity; }, timeoutMs);
        // Gives the section's coalesced reload its turn, so callers can read the form straight
        // away.
        settle();
        return ended;
    }

    // Looks the chooser up by name at each call and gives null when there is none. Tests use that
    // to wait for it to come and to go, without keeping a pointer to a dialog that may be deleted.
    QFileDialog* destinationPanel() { return controller().window()->findChild<QFileDialog*>(QStringLiteral("exportDestinationPanel")); }

    platform::NotificationCenter::ObserverToken token{};
    // One row for each change that passed the standstill check; several rows may share step and
    // status while the progress moves on.
    std::vector<Seen> seen;
    // A grab of the window from the exporting step past 30 percent. It stays null when no such
    // change was seen, which a test has to check before using it.
    QPixmap midway;
    std::optional<bool> windowWasActiveAtEnd;
};

TEST_F(ExportRunTest, AWritableDestinationStartsAtOnceAndTheButtonsFollowTheRun)
{
    // With 24 frames the run has enough changes to be seen in both steps and past 30 percent of
    // the writing.
    ExportSection* section = showExportSection(imageFrames(24));
    ASSERT_NE(section, nullptr);
    const auto out = folder("out");
    prepareVideoExport(out);
    // Before the click, as the job changes state while the click is still being handled.
    watch(section);
    // The starting point for the touch bar checks below: the window has already been asked for its
    // bar and shows the section's.
    ASSERT_EQ(controller().touchBar(), &section->dynamicTouchBar());

    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    // The run starts within the click when the destination is writable, so these checks need no
    // turn of the event loop.
    EXPECT_EQ(destinationPanel(), nullptr) << "no chooser for a writable destination";
    EXPECT_TRUE(document->contentExporter().isProcessing());
    // This has to come before the next touchBar() call, because asking for the bar makes it anew
    // and the window would then hold one.
    EXPECT_FALSE(controller().holdsTouchBar()) << "a run sets the window's touch bar to none, to be made anew";
    EXPECT_EQ(controller().touchBar(), &section->dynamicTouchBar());
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(document->contentExporter().state().status, Status::completed);
    ASSERT_FALSE(midway.isNull());
    // saveWindowGrab() takes a widget, so the picture grabbed earlier is put into a label that
    // carries the name of a document window.
    QLabel midwayShot;
    midwayShot.setObjectName(QStringLiteral("documentWindow"));
    midwayShot.setPixmap(midway);
    // The size is in device-independent units: on a display with scale 2 a pixmap 1600 pixels wide
    // gives a label 800 wide, the size the window had.
    midwayShot.setFixedSize(midway.deviceIndependentSize().toSize());
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&midwayShot, QStringLiteral("export-run-exporting")).isEmpty());

    // Collects the pairs of step and status that came up, so the loop's checks can be shown
    // afterwards to have met both working steps.
    std::set<std::pair<int, int>> steps;
    for (const Seen& row : seen) {
        SCOPED_TRACE(std::string(row.step.rawText()) + " " + std::string(row.status.rawText()));
        steps.insert({static_cast<int>(row.step), static_cast<int>(row.status)});
        // The buttons follow from two flags. Preparing and idle shows export; preparing and
        // processing shows none of the four; a later step that is processing shows cancel; a later
        // step that has ended shows export again and reveal.
        const bool preparing = row.step == Step::preparing;
        const bool processing = row.status == Status::processing;
        EXPECT_EQ(row.exportShown, preparing && !processing);
        EXPECT_EQ(row.cancelShown, !preparing && processing);
        EXPECT_EQ(row.againShown, !preparing && !processing);
        EXPECT_EQ(row.revealShown, !preparing && !processing);
        if (!processing) {
            EXPECT_TRUE(row.headline.isEmpty()) << "the step is told only while the run goes on";
        }
        // The headline is checked for the two working steps; a run that is still preparing has no
        // expected text here.
        if (row.step == Step::deflickering && processing) {
            EXPECT_EQ(row.headline, QStringLiteral("Measuring the brightness of the frames…"));
        }
        if (row.step == Step::exporting && processing) {
            EXPECT_EQ(row.headline, QStringLiteral("Writing the frames…"));
        }
        if (processing) {
            EXPECT_EQ(row.subline, QStringLiteral("Your time-lapse is being exported."));
        }
    }
    // The loop above would pass with no rows at all. These two lines make sure that both steps
    // were really seen at work.
    EXPECT_TRUE(steps.count({Step::deflickering, Status::processing}));
    EXPECT_TRUE(steps.count({Step::exporting, Status::processing}));

    // From here the form itself is read, not the recorded rows; waitForEnd() has already let it
    // settle.
    EXPECT_EQ(form().sublineTextField().text(), QStringLiteral("Your time-lapse has been exported."));
    EXPECT_EQ(form().progressTextField().text(), QStringLiteral("100%"));
    EXPECT_DOUBLE_EQ(form().bigProgressIndicator().progressValue(), 1);
    EXPECT_TRUE(form().exportAgainButton().isVisible());
    EXPECT_TRUE(form().showInFinderButton().isVisible());
    EXPECT_TRUE(form().contentPopUpButton().isEnabled()) << "the form is back once the run ended";
    EXPECT_TRUE(std::filesystem::exists(out / "harbour.mp4"));
    // Each start renders on the GPU setting and saves the output format as last used.
    EXPECT_EQ(timelapse().timelapseExport().rendering, TimelapseExport::Rendering::gpu);
    EXPECT_EQ(SettingsKeys::appGroupDefaults()[SettingsKeys::lastContentEncodingVideoType()], ContentEncoding::VideoType::mp4);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("export-run-completed")).isEmpty());
}

TEST_F(ExportRunTest, AWritableDestinationOfAnyNameIsUsedWithoutTheChooser)
{
    ExportSection* section = showExportSection(imageFrames(3));
    ASSERT_NE(section, nullptr);
    // The names are bytes, not text: \xe9 before a space and \xff are not valid UTF-8, and the
    // second name begins with the UTF-8 byte order mark. The last literal is split because a hex
    // escape takes every hex digit that follows, so "\xffdir" would swallow the d.
    for (const char* name : {"caf\xe9 shots", "\xef\xbb\xbfshots", "bad\xff" "dir"}) {
        SCOPED_TRACE(name);
        const auto out = folder(name);
        prepareVideoExport(out);
        // The first pass finds the export button; after a completed run the export again button
        // takes its place, so the later passes click that one.
        QPushButton& start = form().exportAgainButton().isVisible() ? form().exportAgainButton() : form().exportVideoButton();
        QTest::mouseClick(&start, Qt::LeftButton);
        ASSERT_EQ(destinationPanel(), nullptr) << "no chooser for a writable destination";
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(document->contentExporter().state().status, Status::completed);
        // The path is built from the original bytes, so a movie written into a folder with a
        // converted name would not be found here.
        EXPECT_TRUE(std::filesystem::exists(out / "harbour.mp4"));
    }
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("export-run-completed-in-a-folder-named-in-bytes")).isEmpty());
}

TEST_F(ExportRunTest, WithoutADestinationTheChooserOpensAtTheLastFolderAndConfirmingStartsTheRun)
{
    const auto last = folder("last chosen");
    const auto chosen = folder("chosen");
    // Set before the section is shown and long before the chooser opens, which takes its starting
    // folder from this default.
    SettingsKeys::standardDefaults().set(SettingsKeys::lastExportDestinationURL(), platform::fileURL(last));
    ExportSection* section = showExportSection(imageFrames(4));
    ASSERT_NE(section, nullptr);
    prepareVideoExport(std::nullopt);

    // Dismissing the chooser starts nothing.
    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    // The chooser opens through the event loop, and it has to be visible, not merely created,
    // before it is used.
    ASSERT_TRUE(processEventsUntil([&] { return destinationPanel() && destinationPanel()->isVisible(); }));
    EXPECT_EQ(destinationPanel()->directoryUrl(), platform::fileURL(last));
    EXPECT_EQ(destinationPanel()->windowTitle(), QStringLiteral("Export Here")) << "its prompt, not the dialog's own title";
    static_cast<QDialog*>(destinationPanel())->reject();
    // A dismissed chooser disappears from the window's children. Waiting for that, and then
    // settling, gives a wrongly started run time to show before the status is read.
    ASSERT_TRUE(processEventsUntil([&] { return !destinationPanel(); }));
    settle();
    EXPECT_EQ(document->contentExporter().state().status, Status::configuring);
    // Dismissing leaves the export settings alone, so the next click has to ask again.
    EXPECT_FALSE(timelapse().timelapseExport().destinationURL);

    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return destinationPanel() && destinationPanel()->isVisible(); }));
    destinationPanel()->setDirectoryUrl(platform::fileURL(chosen));
    // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual, so the file dialog's own version still runs.
    static_cast<QDialog*>(destinationPanel())->accept();
    // The export settings and the stored default are both written during accept(), while the run
    // itself starts later, from the event loop.
    EXPECT_EQ(timelapse().timelapseExport().destinationURL, platform::fileURL(chosen));
    EXPECT_EQ(SettingsKeys::standardDefaults()[SettingsKeys::lastExportDestinationURL()], platform::fileURL(chosen));
    // Waiting for the status to leave configuring separates a run that did not start from one that
    // did not end.
    ASSERT_TRUE(processEventsUntil([&] { return document->contentExporter().state().status != Status::configuring; })) << "the run starts after the sheet";
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(document->contentExporter().state().status, Status::completed);
    EXPECT_TRUE(std::filesystem::exists(chosen / "harbour.mp4"));

    // The chosen folder was one undoable change of the export settings.
    while (timelapse().timelapseExport().destinationURL && timelapse().undoManager().canUndo())
        timelapse().undoManager().undo();
    // The loop stops when the destination is gone or nothing is left to undo. Had the choice
    // bypassed the undo manager, the destination would still be set here.
    EXPECT_FALSE(timelapse().timelapseExport().destinationURL);
}

TEST_F(ExportRunTest, WhenTheLastFolderIsGoneTheChooserOpensInPictures)
{
    // Kept for the whole test, since the chooser reads the folder later and its URL is compared
    // below.
    const vellora_testing::PicturesFolder pictures;
    const auto gone = folder("gone");
    SettingsKeys::standardDefaults().set(SettingsKeys::lastExportDestinationURL(), platform::fileURL(gone));
    // The default now names a folder that did exist when it was stored. remove() takes it away
    // because it is still empty.
    std::filesystem::remove(gone);
    ExportSection* section = showExportSection(imageFrames(4));
    ASSERT_NE(section, nullptr);
    prepareVideoExport(std::nullopt);

    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return destinationPanel() && destinationPanel()->isVisible(); }));
    EXPECT_EQ(destinationPanel()->directoryUrl(), pictures.url());
    // Dismissed and awaited, so no sheet is left open on the window when the fixture is torn down.
    static_cast<QDialog*>(destinationPanel())->reject();
    ASSERT_TRUE(processEventsUntil([&] { return !destinationPanel(); }));
}

// A luminance reading (or a preview) keeps the document busy, not the exporter.
TEST_F(ExportRunTest, ExportStartsWhileTheDocumentReadsLuminances)
{
    // Sixty large frames keep the luminance reader at work while the test clicks and checks; with
    // small ones the reading could end before the export starts.
    ExportSection* section = showExportSection(imageFrames(60, 2400, 1600));
    ASSERT_NE(section, nullptr);
    const auto out = folder("out");
    prepareVideoExport(out);
    document->luminanceReader().generateChart();
    settle();
    // These assertions set the scene: the reader is at work and the section counts as processing,
    // yet the export button is shown and enabled.
    ASSERT_TRUE(document->luminanceReader().isProcessing());
    ASSERT_TRUE(section->isProcessing());
    ASSERT_TRUE(form().exportVideoButton().isVisible());
    ASSERT_TRUE(form().exportVideoButton().isEnabled());

    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    // Asks the exporter itself, because the section's isProcessing() is already true from the
    // reading alone.
    EXPECT_TRUE(document->contentExporter().isProcessing()) << "a writable destination starts the run at once";
    settle();
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("export-run-while-reading-luminances")).isEmpty());
    // The reader and the exporter are separate jobs, so each is cancelled and awaited on its own
    // before the second half begins.
    document->contentExporter().cancelExport();
    document->luminanceReader().cancelChart();
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(processEventsUntil([&] { return !document->luminanceReader().isProcessing(); }, 30000));

    // After choosing the folder too. A frame is measured once: new frames make a new reading.
    timelapse().setFrames(imageFrames(60, 2400, 1600, "more photos"));
    // Clears the destination, so this time the click leads through the chooser.
    prepareVideoExport(std::nullopt);
    document->luminanceReader().generateChart();
    settle();
    ASSERT_TRUE(document->luminanceReader().isProcessing());
    // A run cancelled before its first step offers to export, a later one to export again: both start alike.
    QPushButton& start = form().exportAgainButton().isVisible() ? form().exportAgainButton() : form().exportVideoButton();
    ASSERT_TRUE(start.isVisible());
    QTest::mouseClick(&start, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return destinationPanel() && destinationPanel()->isVisible(); }));
    destinationPanel()->setDirectoryUrl(platform::fileURL(out));
    static_cast<QDialog*>(destinationPanel())->accept();
    // The reading must still be going on when the folder is accepted; otherwise the start below
    // would prove nothing about a busy document.
    ASSERT_TRUE(document->luminanceReader().isProcessing());
    // Unlike the first half, the run starts after the sheet has ended, so it has to be waited for.
    EXPECT_TRUE(processEventsUntil([&] { return document->contentExporter().isProcessing(); }));
    document->contentExporter().cancelExport();
    document->luminanceReader().cancelChart();
    ASSERT_TRUE(waitForEnd());
    ASSERT_TRUE(processEventsUntil([&] { return !document->luminanceReader().isProcessing(); }, 30000));
}

TEST_F(ExportRunTest, ChangingTheDestinationAlwaysAsksAndStartsNothing)
{
    ExportSection* section = showExportSection(imageFrames(2));
    ASSERT_NE(section, nullptr);
    // The destination already set is writable. Exporting would use it without asking, but the
    // destination button must still open the chooser.
    prepareVideoExport(folder("current"));
    const auto other = folder("other");

    QTest::mouseClick(&form().destinationButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return destinationPanel() && destinationPanel()->isVisible(); }));
    destinationPanel()->setDirectoryUrl(platform::fileURL(other));
    static_cast<QDialog*>(destinationPanel())->accept();
    // Time for a run started by mistake to show itself, before the status is compared with
    // configuring.
    settle();
    EXPECT_EQ(timelapse().timelapseExport().destinationURL, platform::fileURL(other));
    EXPECT_TRUE(processEventsUntil([&] { return form().destinationTextField().text().endsWith(QStringLiteral("/other")); }));
    EXPECT_EQ(document->contentExporter().state().status, Status::configuring);
}

TEST_F(ExportRunTest, ACancelledRunOffersToExportAgainAndRevealsNothingWritten)
{
    // Forty frames leave time to reach the cancel button before the run is over.
    ExportSection* section = showExportSection(imageFrames(40));
    ASSERT_NE(section, nullptr);
    prepareVideoExport(folder("out"));
    watch(section);

    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    // The cancel button shows once the run has left the preparing step, so the click has to wait
    // for it.
    ASSERT_TRUE(processEventsUntil([&] { return form().cancelExportButton().isVisible(); }));
    QTest::mouseClick(&form().cancelExportButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(document->contentExporter().state().status, Status::cancelled);
    EXPECT_EQ(form().sublineTextField().text(), QStringLiteral("The export was cancelled."));
    EXPECT_TRUE(form().exportAgainButton().isVisible());
    EXPECT_FALSE(form().cancelExportButton().isVisible());
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("export-run-cancelled")).isEmpty());

    // Export again runs the whole export anew.
    QTest::mouseClick(&form().exportAgainButton(), Qt::LeftButton);
    // A cancelled job already counts as finished, so this wait relies on the click having started
    // the new run.
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(document->contentExporter().state().status, Status::completed);
}

TEST_F(ExportRunTest, ARunWithoutDestinationFailsAndSaysSo)
{
    ExportSection* section = showExportSection(imageFrames(2));
    ASSERT_NE(section, nullptr);
    prepareVideoExport(std::nullopt);

    // Called directly, because with no destination the export button would open the chooser and
    // not reach the failure.
    section->launchWriting(nullptr);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(document->contentExporter().state().status, Status::failed);
    EXPECT_EQ(form().sublineTextField().text(), QStringLiteral("The export failed."));
    EXPECT_TRUE(form().exportAgainButton().isVisible());
    // Export again is offered after a failure as after a success, but reveal needs a destination
    // to show.
    EXPECT_FALSE(form().showInFinderButton().isVisible()) << "the run had no destination";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("export-run-failed")).isEmpty());
}

TEST_F(ExportRunTest, HevcWithAlphaOverTransparencyIsRefusedBeforeAnyFrameAndTheSectionSaysWhy)
{
    ExportSection* section = showExportSection(imageFrames(3));
    ASSERT_NE(section, nullptr);
    prepareVideoExport(folder("out"));
    // Lets the form take over the new settings before its pop-up buttons are used.
    settle();
    // Chosen through the form, on top of the H.264 settings from prepareVideoExport(), so the
    // pop-up buttons are what puts the refused pair together.
    ASSERT_TRUE(vellora_testing::choosePopUpItem(form().codecTypePopUpButton(), QStringLiteral("HEVC (alpha)")));
    ASSERT_TRUE(vellora_testing::choosePopUpItem(form().backgroundPopUpButton(), QStringLiteral("Transparent")));

    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForEnd());
    const auto job = document->contentExporter().state();
    EXPECT_EQ(job.status, Status::failed);
    // Deflickering would have filled these; their absence shows that the refusal came before that
    // step.
    EXPECT_TRUE(job.originalLuminances.isEmpty()) << "no frame was read";
    EXPECT_EQ(form().sublineTextField().text(),
        QStringLiteral("The export cannot start: HEVC (alpha) cannot keep a transparent background; choose ProRes 4444 for transparency, "
                       "or a black or white background."));
    EXPECT_TRUE(form().sublineTextField().isVisible());
    // The job failed while still preparing and is no longer processing, so by the rule of the
    // buttons the first export button shows, not export again.
    EXPECT_TRUE(form().exportVideoButton().isVisible()) << "the job never began a step";
    // The folder was made at the start of the test; is_empty() throws for a path that does not
    // exist.
    EXPECT_TRUE(std::filesystem::is_empty(files.path() / "out"));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("export-run-refused-transparent-hevc")).isEmpty());
}

TEST_F(ExportRunTest, RevealAsksTheFileManagerToShowTheWrittenMovie)
{
    // Has to be on the bus before the reveal button is pressed, or there would be nobody to answer
    // the request.
    vellora_testing::FileManagerService fileManager(QStringLiteral("file-manager"));
    ASSERT_TRUE(fileManager.isRunning());
    ExportSection* section = showExportSection(imageFrames(3));
    ASSERT_NE(section, nullptr);
    const auto out = folder("out");
    prepareVideoExport(out);
    // A name that tries to leave the folder still writes into it.
    TimelapseExport exportSettings = timelapse().timelapseExport();
    exportSettings.filename = QStringLiteral("../../escaped");
    timelapse().setExport(exportSettings);

    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(document->contentExporter().state().status, Status::completed);
    const auto movie = document->contentExporter().state().videoFileURL;
    ASSERT_TRUE(movie);
    // Compares the path as written. Had the name simply been joined to the folder, the parent
    // would end in "out/../.." and differ from out.
    EXPECT_EQ(platform::filePath(*movie).parent_path(), out);

    QTest::mouseClick(&form().showInFinderButton(), Qt::LeftButton);
    // The request travels over the bus, so it arrives some time after the click.
    ASSERT_TRUE(processEventsUntil([&] { return !fileManager.shownItems().empty(); }));
    // One request with a single item, the movie's own URL in its percent-encoded form.
    EXPECT_EQ(fileManager.shownItems().front(), QStringList{movie->toString(QUrl::FullyEncoded)});

    // The click left the keys where they were: Space does not reveal again.
    ASSERT_TRUE(vellora_testing::pressKey(controller().window(), Qt::Key_Space));
    // The condition is never true, so this turns the event loop for the full 500 ms. That gives a
    // second request time to arrive, since its absence cannot be waited for.
    processEventsUntil([] { return false; }, 500);
    EXPECT_EQ(fileManager.shownItems().size(), 1u);
}

// A desktop with no file manager on the test's bus and no application for
// folders: GIO reads its application list from these empty folders, set
// before its first use in the process.
class ExportRevealOwnProcessTest : public ExportRunTest {
protected:
    // The variables are set before the base SetUp() starts the bus, so the empty folders are in
    // place from the beginning of the test.
    void SetUp() override
    {
        for (const auto& [variable, name] : {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_DATA_DIRS", "system-data"},
                 std::pair{"XDG_CONFIG_DIRS", "system-config"}}) {
            const auto path = desktop.path() / name;
            std::filesystem::create_directories(path);
            // This changes the environment of the whole process, and nothing here puts the old
            // values back, so tests run later in the same process would see them too.
            qputenv(variable, QByteArray::fromStdString(path.string()));
        }
        ExportRunTest::SetUp();
    }

    // Shows the export section and writes a small movie there; gives the
    // movie, none when the export did not complete.
    std::optional<QUrl> exportMovie()
    {
        // A section that does not show, a timeout and a run that does not complete all give none,
        // so a caller needs a single assertion.
        if (!showExportSection(imageFrames(3)))
            return std::nullopt;
        prepareVideoExport(folder("out"));
        QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
        if (!waitForEnd() || document->contentExporter().state().status != Status::completed)
            return std::nullopt;
        return document->contentExporter().state().videoFileURL;
    }

    // A member, so the folders exist before SetUp() runs and last until the fixture is destroyed,
    // after TearDown().
    const vellora_testing::TemporaryFolder desktop;
};

TEST_F(ExportRevealOwnProcessTest, WhereNothingCanShowTheExportTheWindowSaysWhereItIs)
{
    const auto movie = exportMovie();
    ASSERT_TRUE(movie);

    QTest::mouseClick(&form().showInFinderButton(), Qt::LeftButton);
    QMessageBox* alert = nullptr;
    // The pointer is assigned inside the condition and tested before isVisible(), so it is set
    // when the wait succeeds and nothing is called on null before that.
    ASSERT_TRUE(processEventsUntil([&] { return (alert = controller().window()->findChild<QMessageBox*>()) && alert->isVisible(); }));
    EXPECT_EQ(alert->text(), QStringLiteral("The export could not be shown in Files"));
    auto* location = alert->findChild<QLineEdit*>(QStringLiteral("exportLocationField"));
    ASSERT_NE(location, nullptr);
    // The field shows a plain file path, not the URL that the job keeps.
    EXPECT_EQ(location->text(), movie->toLocalFile());
    EXPECT_TRUE(location->isReadOnly());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(location);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Export location"));
    // Read-only for a screen reader too.
    accessible->editableTextInterface()->replaceText(0, accessible->textInterface()->characterCount(), QStringLiteral("/tmp"));
    // The replacement went through the accessibility interface, not through the keyboard, so the
    // read-only flag checked above would not by itself prove that the text is kept.
    EXPECT_EQ(location->text(), movie->toLocalFile());
    // The path can be selected to be copied.
    location->setFocus();
    // Read-only must not mean disabled: the field still takes the focus and the key for selecting
    // all.
    QTest::keyClick(location, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(location->selectedText(), movie->toLocalFile());
    EXPECT_FALSE(vellora_testing::saveWindowGrab(alert, QStringLiteral("export-not-shown-in-files")).isEmpty());

    // Gives the first push button found in the alert; the check of its text makes sure it is the
    // one meant.
    auto* ok = alert->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    QTest::mouseClick(ok, Qt::LeftButton);
    // findChild() finds hidden widgets too, so this waits until the alert is gone and not just
    // closed.
    EXPECT_TRUE(processEventsUntil([&] { return !controller().window()->findChild<QMessageBox*>(); }));
    EXPECT_EQ(form().sublineTextField().text(), QStringLiteral("Your time-lapse has been exported."));
}

// Show in Files pressed again while its alert shows, or while the file
// manager is still being asked, adds no second sheet; an alert that comes
// while another sheet shows waits for it. Each sheet ends by its keys.
TEST_F(ExportRevealOwnProcessTest, ShowInFilesKeepsOneSheetAtATimeAndEachSheetEndsByItsKeys)
{
    ASSERT_TRUE(exportMovie());
    QWidget* window = controller().window();
    // Counts the visible dialogs that are direct children of the window. Dialogs nested in a sheet
    // and hidden ones do not count.
    const auto shownSheets = [window] {
        int shown = 0;
        for (const QDialog* dialog : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
            shown += dialog->isVisible() ? 1 : 0;
        return shown;
    };
    // Long enough for every look-up asked for to have been answered.
    const auto settleLookUps = [] { processEventsUntil([] { return false; }, 500); };
    // The cast makes the wait pass for an alert alone: while the chooser is the attached sheet it
    // gives null.
    const auto alertShown = [window] {
        return processEventsUntil([window] { return qobject_cast<QMessageBox*>(platform::Sheet::attachedSheet(window)) != nullptr; });
    };

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        QTest::mouseClick(&form().showInFinderButton(), Qt::LeftButton);
        // Comes with no wait after the first click, so the file manager is still being asked.
        QTest::mouseClick(&form().showInFinderButton(), Qt::LeftButton);
        ASSERT_TRUE(alertShown());
        QTest::mouseClick(&form().showInFinderButton(), Qt::LeftButton);
        // A second alert from the extra clicks would come late, so the look-ups get their time
        // before the count.
        settleLookUps();
        EXPECT_EQ(shownSheets(), 1);
        ASSERT_TRUE(vellora_testing::pressKey(platform::Sheet::attachedSheet(window), key));
        // An alert held back behind the first one would show once that has closed. The count of 0
        // proves that the extra clicks were dropped, not queued.
        settleLookUps();
        EXPECT_EQ(shownSheets(), 0);
    }

    // The alert comes while the folder chooser shows: the chooser keeps the keys.
    QTest::mouseClick(&form().showInFinderButton(), Qt::LeftButton);
    // Follows the reveal click without a turn of the event loop, so the chooser is attached before
    // the look-up can be answered.
    QTest::mouseClick(&form().destinationButton(), Qt::LeftButton);
    auto* chooser = qobject_cast<QFileDialog*>(platform::Sheet::attachedSheet(window));
    ASSERT_NE(chooser, nullptr);
    settleLookUps();
    EXPECT_EQ(shownSheets(), 1);
    // The count alone could not tell an alert that had replaced the chooser; the pointer can.
    EXPECT_EQ(platform::Sheet::attachedSheet(window), chooser);
    ASSERT_TRUE(vellora_testing::pressKey(chooser, Qt::Key_Escape));
    ASSERT_TRUE(alertShown()) << "the alert shows once the chooser has ended";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(platform::Sheet::attachedSheet(window), QStringLiteral("export-not-shown-after-chooser")).isEmpty());
    ASSERT_TRUE(vellora_testing::pressKey(platform::Sheet::attachedSheet(window), Qt::Key_Return));
    settleLookUps();
    EXPECT_EQ(shownSheets(), 0);
}

// Records the sounds played while it lives, in place of the sound service.
class PlayedSounds {
public:
    PlayedSounds()
        : previous(corvane::SystemSound::setPlayer([names = names](const corvane::SystemSound& sound) {
            // The player may be called on a thread other than the one that reads the list in
            // played().
            const std::lock_guard lock(names->mutex);
            names->played.push_back(sound.name());
        }))
    {
    }
    // setPlayer() returns the player it replaces. Giving the old one back here restores it even
    // when a test leaves early.
    ~PlayedSounds() { corvane::SystemSound::setPlayer(std::move(previous)); }

    // Returns a copy made under the lock, so the caller can look through it while further sounds
    // are added.
    std::vector<QString> played() const
    {
        const std::lock_guard lock(names->mutex);
        return names->played;
    }

private:
    struct Names {
        std::mutex mutex;
        std::vector<QString> played;
    };
    // Declared before previous, since members are initialised in this order and the player made
    // for previous copies this pointer. Sharing it keeps the list alive for a player call that
    // outlasts this object.
    std::shared_ptr<Names> names = std::make_shared<Names>();
    corvane::SystemSound::Player previous;
};

// Puts the completion sound into the sound theme of the test's own data
// folder while it lives.
class CompletionSoundInTheme {
public:
    CompletionSoundInTheme()
    {
        // mkpath(".") makes the folder itself with its parents; opening the file would fail
        // without it.
        theme.mkpath(QStringLiteral("."));
        QFile sound(theme.filePath(QStringLiteral("complete.oga")));
        // The file stays empty: the tests that use it swap the sound player, so its contents are
        // not played. A test has to check this flag first, as a sound that is not found would look
        // like one not asked for.
        created = sound.open(QIODevice::WriteOnly);
    }
    ~CompletionSoundInTheme() { theme.remove(QStringLiteral("complete.oga")); }

    bool created = false;

private:
    // Read when the object is made, so XDG_DATA_HOME must be set by then; with an empty value QDir
    // would start from the current folder.
    QDir theme{QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("sounds/freedesktop/stereo"))};
};

// A sound output that blocks: the sound played first waits until the test
// ends (or gives up after a while, so a stuck thread fails the test instead
// of hanging it); it counts the sounds that reach it.
class BlockingSoundOutput {
public:
    BlockingSoundOutput()
        : previous(corvane::SystemSound::setPlayer([state = state](const corvane::SystemSound&) {
            // A unique_lock because the wait gives the mutex up while it sleeps; otherwise
            // reached() would block as long as the sound does.
            std::unique_lock lock(state->mutex);
            // Counted before the wait, so a test can tell that a sound is being held right now.
            ++state->reached;
            state->released.wait_for(lock, std::chrono::seconds(20), [&] { return state->ended; });
        }))
    {
    }
    ~BlockingSoundOutput()
    {
        {
            // Set under the mutex, so a player that has just tested the condition and is about to
            // sleep cannot miss the wake-up.
            const std::lock_guard lock(state->mutex);
            state->ended = true;
        }
        state->released.notify_all();
        corvane::SystemSound::setPlayer(std::move(previous));
    }

    int reached() const
    {
        const std::lock_guard lock(state->mutex);
        return state->reached;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable released;
        int reached = 0;
        bool ended = false;
    };
    // Shared with the player, because a thread woken by the destructor still uses the mutex after
    // this object is gone. It comes before previous, whose initialiser copies it.
    std::shared_ptr<State> state = std::make_shared<State>();
    corvane::SystemSound::Player previous;
};

TEST_F(ExportRunTest, ASoundOutputThatBlocksHoldsNeitherLaterExportsNorThePool)
{
    // Made before the output, so it is destroyed after it: the blocked sound is released first and
    // the file goes last.
    const CompletionSoundInTheme sound;
    ASSERT_TRUE(sound.created);
    const BlockingSoundOutput output;
    ExportSection* section = showExportSection(imageFrames(3));
    ASSERT_NE(section, nullptr);
    prepareVideoExport(folder("out"));
    SettingsKeys::standardDefaults().set(SettingsKeys::prefersPlaySoundEffect(), true);

    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForEnd());
    // From here on the first sound is being held, and the runs below all take place behind it.
    ASSERT_TRUE(processEventsUntil([&] { return output.reached() == 1; }));
    // If each completed run left a thread of the pool waiting for the sound output, eight more
    // runs would pile up there and could stop later work.
    for (int run = 0; run < 8; ++run) {
        QTest::mouseClick(&form().exportAgainButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForEnd()) << "run " << run;
        ASSERT_EQ(document->contentExporter().state().status, Status::completed) << "run " << run;
    }
    // The sound is still held at this point, so an idle pool means that it does not wait on a pool
    // thread.
    EXPECT_TRUE(processEventsUntil([] { return platform::workPool().activeThreadCount() == 0; }));
    // A timeout of 0 does not wait: the result is true just when the pool has no work left at this
    // moment.
    EXPECT_TRUE(platform::workPool().waitForDone(0)) << "quitting waits for nothing of the sound";
    // Nine runs were made, the first and eight more, but one sound came through.
    EXPECT_EQ(output.reached(), 1) << "the sounds asked for while one played were dropped";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("export-run-completed-while-sound-blocks")).isEmpty());
    // Clears the preference, so the value set here does not stay behind.
    SettingsKeys::standardDefaults().setOpt(SettingsKeys::prefersPlaySoundEffect(), std::nullopt);
}

TEST_F(ExportRunTest, ACompletedRunPlaysTheCompletionSoundOnlyWhileThePreferenceIsOn)
{
    const CompletionSoundInTheme sound;
    ASSERT_TRUE(sound.created);
    const PlayedSounds sounds;
    ExportSection* section = showExportSection(imageFrames(20));
    ASSERT_NE(section, nullptr);
    prepareVideoExport(folder("out"));

    // Off first: a sound it played by mistake would be heard before the second run's.
    SettingsKeys::standardDefaults().set(SettingsKeys::prefersPlaySoundEffect(), false);
    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(document->contentExporter().state().status, Status::completed);

    SettingsKeys::standardDefaults().set(SettingsKeys::prefersPlaySoundEffect(), true);
    QTest::mouseClick(&form().exportAgainButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(document->contentExporter().state().status, Status::completed);
    EXPECT_TRUE(processEventsUntil([&] { return !sounds.played().empty(); }));
    // The first sound has come; this leaves time for a second one to follow, which the comparison
    // below would catch.
    processEventsUntil([] { return false; }, 300);
    // Two runs have completed by now, so a single entry means that the one with the preference off
    // was silent.
    EXPECT_EQ(sounds.played(), std::vector<QString>{QStringLiteral("complete")});
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("export-run-completed-with-sound")).isEmpty());

    // A cancelled run is no completion.
    QTest::mouseClick(&form().exportAgainButton(), Qt::LeftButton);
    // Called right after the click and not through the cancel button, which shows only after the
    // preparing step, so the run has little time to complete first.
    section->cancelExport(nullptr);
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(document->contentExporter().state().status, Status::cancelled);
    processEventsUntil([] { return false; }, 300);
    // Still the one sound of the second run; the cancelled run added none.
    EXPECT_EQ(sounds.played().size(), 1u);
    SettingsKeys::standardDefaults().setOpt(SettingsKeys::prefersPlaySoundEffect(), std::nullopt);
}

// A process of its own where tests share one: the notification server owns
// its name on the private bus, which must be the first bus the process connects to.
class ExportNotificationOwnProcessTest : public ExportRunTest {
protected:
    void SetUp() override
    {
        ExportRunTest::SetUp();
        // GTEST_SKIP() in the base returns from the base function alone, so without this check the
        // server would be started with no bus to be on.
        if (IsSkipped())
            return;
        // Made here and not as a plain member, because it needs the bus that the base SetUp() has
        // just started.
        server = std::make_unique<vellora_testing::NotificationServer>(QStringLiteral("notification-server"));
        ASSERT_TRUE(server->isRunning());
        other.setObjectName(QStringLiteral("other-window"));
        other.resize(200, 100);
    }

    // Another window comes to the front while the run goes on.
    void bringOtherWindowForward()
    {
        other.show();
        other.activateWindow();
        // A failed assertion leaves just this helper and the test goes on; its later check of
        // windowWasActiveAtEnd would notice a window that did not change.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }

    std::unique_ptr<vellora_testing::NotificationServer> server;
    // It has no parent, so it is a top-level window of its own that can take the activation from
    // the document window. It stays hidden until it is brought forward.
    QWidget other;
};

TEST_F(ExportNotificationOwnProcessTest, ARunCompletedBehindAnotherWindowPostsOneNotification)
{
    // More and larger frames than in the next test, so the run is still going on when the other
    // window comes to the front.
    ExportSection* section = showExportSection(imageFrames(40, 320, 240));
    ASSERT_NE(section, nullptr);
    prepareVideoExport(folder("out"));
    watch(section);

    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    bringOtherWindowForward();
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(document->contentExporter().state().status, Status::completed);
    // Confirms the premise: had the run ended before the switch, the notification below would say
    // nothing about this case.
    ASSERT_EQ(windowWasActiveAtEnd, std::optional<bool>(false));
    ASSERT_TRUE(processEventsUntil([&] { return !server->notifications().empty(); }));
    // A second notification would follow closely, so there is a pause before the count.
    settle();
    ASSERT_EQ(server->notifications().size(), 1u);
    EXPECT_EQ(server->notifications().front().summary, QStringLiteral("Export Completed"));
    EXPECT_EQ(server->notifications().front().body, QStringLiteral("Your time-lapse has been exported."));
}

TEST_F(ExportNotificationOwnProcessTest, ARunCompletedInTheActiveWindowPostsNothing)
{
    ExportSection* section = showExportSection(imageFrames(3));
    ASSERT_NE(section, nullptr);
    prepareVideoExport(folder("out"));
    watch(section);

    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(document->contentExporter().state().status, Status::completed);
    // The counterpart of the test before: the same kind of run, but the document window is still
    // active when it ends.
    ASSERT_EQ(windowWasActiveAtEnd, std::optional<bool>(true));
    // Nothing is expected, so there is no event to wait for; a fixed time is given for a wrong
    // notification to arrive.
    processEventsUntil([] { return false; }, 300);
    EXPECT_TRUE(server->notifications().empty());
}

TEST_F(ExportNotificationOwnProcessTest, CancelledAndFailedRunsBehindAnotherWindowPostNothing)
{
    ExportSection* section = showExportSection(imageFrames(40, 320, 240));
    ASSERT_NE(section, nullptr);
    prepareVideoExport(folder("out"));
    watch(section);

    QTest::mouseClick(&form().exportVideoButton(), Qt::LeftButton);
    bringOtherWindowForward();
    section->cancelExport(nullptr);
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(document->contentExporter().state().status, Status::cancelled);
    ASSERT_EQ(windowWasActiveAtEnd, std::optional<bool>(false));

    // A movie without a folder fails.
    controller().window()->activateWindow();
    // The other window is still in front after the first run. The document window must be active
    // again, so that the second run also loses it on the way.
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller().window()));
    TimelapseExport exportSettings = timelapse().timelapseExport();
    exportSettings.destinationURL.reset();
    timelapse().setExport(exportSettings);
    // Drops the first run's value. Without this the last check could pass on that old false even
    // if the second end was not seen.
    windowWasActiveAtEnd.reset();
    // Starts without the chooser that the button would open for a missing destination.
    section->launchWriting(nullptr);
    bringOtherWindowForward();
    ASSERT_TRUE(waitForEnd());
    ASSERT_EQ(document->contentExporter().state().status, Status::failed);
    ASSERT_EQ(windowWasActiveAtEnd, std::optional<bool>(false));

    // One wait serves both runs, since the server keeps what it receives: a notification from
    // either would still be in the list.
    processEventsUntil([] { return false; }, 300);
    EXPECT_TRUE(server->notifications().empty());
}

} // namespace
