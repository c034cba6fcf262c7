/*
 * Drives a document window's commands and checks what they do to its timelapse: the frames, their
 * selection, the edit settings and the undo history. Commands are called on the controller, sent
 * by action name, or reached with real key presses, clicks and menu choices. Much of the work
 * finishes in the main loop, so a test acts, serves events until a condition holds, and then
 * compares. Undo checks depend on order: the setup must be closed off by a turn of the main loop
 * and the history cleared before the command under test runs. Import tests work the folder sheet's
 * own widgets, and the reveal test talks to a file manager service on a private session bus.
 */
#include "DocumentWindowFixture.h"
#include "MenuBarMenu.h"
#include "common/PicturesFolder.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/model/FilenameFilterMethod.h"
#include "Vellora/model/ImageDeflickering.h"
#include "Vellora/model/ImageTransform.h"
#include "Vellora/model/MetadataInfo.h"
#include "Vellora/model/SettingsKeys.h"

#include "Platform/appkit/ActionRouter.h"
#include "Platform/appkit/RoutedAction.h"
#include "Platform/appkit/Sheet.h"
#include "Platform/foundation/URLPath.h"
#include "testing/FileManagerService.h"
#include "testing/PrivateSessionBus.h"
#include "testing/WindowGrab.h"

#include <QtGui/QAccessible>
#include <QtGui/QFileSystemModel>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtWidgets/QFileDialog>

#include <functional>
#include <string>

using vellora::DocumentContentSection;
using vellora::DocumentWindowActions;
using vellora_testing::DocumentWindowFixture;
using vellora_testing::processEventsUntil;

namespace {

class DocumentWindowCommandsTest : public DocumentWindowFixture {
protected:
    // Serves the main loop until the sort commands' orders are applied.
    void finishSorting()
    {
        // A sort that does not finish in time is recorded as a failure here, but the test goes on,
        // so the comparison that follows still shows which order the frames were left in.
        EXPECT_TRUE(processEventsUntil([&] { return !controller().isSortingFrames(); }));
    }
};

// Takes the names in list order, so comparing two results checks the order as well as which frames
// are there. The names carry no extension: a file img1.jpg is compared as "img1".
std::vector<QString> names(const vellora::Timelapse& timelapse)
{
    std::vector<QString> result;
    for (const auto& frame : timelapse.frames())
        result.push_back(frame.filename());
    return result;
}

// Builds expected names from frame numbers, padded with zeros to two digits: 3 becomes "frame-03"
// and 12 becomes "frame-12". The numbers are those the fixture's frames were made with, not
// positions in the current list.
std::vector<QString> framesNamed(std::initializer_list<int> indexes)
{
    std::vector<QString> result;
    for (int index : indexes)
        result.push_back(QStringLiteral("frame-%1").arg(index, 2, 10, QLatin1Char('0')));
    return result;
}

// Each case starts from a fresh list, sends one action by its name and compares the frames that
// are left. Reducing by n drops the frames at 0, n, 2n and so on: by 3, ten frames lose 0, 3, 6
// and 9, and by 2, five frames lose 0, 2 and 4. A list of one frame reduced by 10 therefore ends
// up empty.
TEST_F(DocumentWindowCommandsTest, FrameRemovalsTakeTheRightFramesInOneUndoStep)
{
    const struct {
        const char* action;
        int frameCount;
        platform::IndexSet selection;
        std::vector<QString> kept;
    } cases[] = {
        {DocumentWindowActions::removeToSelectedFrames, 10, {2, 3, 4}, framesNamed({2, 3, 4, 5, 6, 7, 8, 9})},
        {DocumentWindowActions::removeFromSelectedFrames, 10, {2, 3, 4}, framesNamed({0, 1, 2, 3, 4})},
        {DocumentWindowActions::removeSelectedFrames, 10, {2, 3, 4}, framesNamed({0, 1, 5, 6, 7, 8, 9})},
        {DocumentWindowActions::reduceAmountOfFramesBy3, 10, {}, framesNamed({1, 2, 4, 5, 7, 8})},
        {DocumentWindowActions::reduceAmountOfFramesBy2, 5, {}, framesNamed({1, 3})},
        {DocumentWindowActions::reduceAmountOfFramesBy10, 1, {}, framesNamed({})},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.action);
        giveFrames(example.frameCount);
        timelapse().setSelection(example.selection);
        // Ends the undo step that the new frames and the selection belong to. Clearing the history
        // while that step was still open could let the setup be undone together with the command.
        QCoreApplication::processEvents();
        timelapse().undoManager().removeAllActions();
        // Sending by name also proves that the action name reaches a handler on the controller. If
        // none took it, the test stops here instead of comparing frames that nothing has touched.
        ASSERT_TRUE(platform::ActionRouter::sendAction(example.action, &controller(), nullptr));
        EXPECT_EQ(names(timelapse()), example.kept);
        timelapse().undoManager().undo();
        EXPECT_EQ(static_cast<int>(timelapse().frames().size()), example.frameCount) << "one undo step brings them back";
    }
}

// With five frames, selecting 0 leaves no previous frame, selecting 4 leaves no next one, and an
// empty selection leaves neither. The two removals are then called directly, past any menu
// validation, so the methods themselves have to refuse when there is nothing to act on.
TEST_F(DocumentWindowCommandsTest, EdgeSelectionsDisableTheStepsBeyondThem)
{
    giveFrames(5);
    const struct {
        platform::IndexSet selection;
        bool previous;
        bool next;
    } cases[] = {
        {{0}, false, true},
        {{4}, true, false},
        {{2}, true, true},
        {{}, false, false},
    };
    for (const auto& example : cases) {
        timelapse().setSelection(example.selection);
        EXPECT_EQ(controller().canSelectPreviousFrame(), example.previous);
        EXPECT_EQ(controller().canSelectNextFrame(), example.next);
        const auto before = timelapse().frames().size();
        controller().removeToSelectedFrames(nullptr);
        controller().removeFromSelectedFrames(nullptr);
        // The count is compared just for the empty selection, where both removals must refuse.
        // With a frame selected, at least one of them has frames to take, so the count may change.
        if (!example.previous && !example.next) {
            EXPECT_EQ(timelapse().frames().size(), before) << "a refused action does nothing";
        }
        // The removals above may have shortened the list, and the next case's selection is an
        // index into five frames.
        giveFrames(5);
    }
}

// Frame 3 is dated 60 seconds before the other three, which share one date. A stable sort must
// give 3, 0, 1, 2: the early frame moves to the front and the tied ones stay as they were.
TEST_F(DocumentWindowCommandsTest, DateSortsKeepFramesOfTheSameDateInTheirOrder)
{
    auto frames = makeFrames(4);
    const QDateTime same = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const QDateTime earlier = same.addSecs(-60);
    for (std::size_t index = 0; index < frames.size(); ++index) {
        QFile file(frames[index].url().toLocalFile());
        // setFileTime works on an open file, so the file is opened first even though its content
        // stays as it is.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(index == 3 ? earlier : same, QFileDevice::FileModificationTime));
    }
    // The frames are made anew from their URLs once the files have their new times, so that none
    // of them can carry a date read before the change.
    std::vector<vellora::TimelapseFrame> reread;
    for (const auto& frame : frames)
        reread.emplace_back(frame.url());
    timelapse().setFrames(reread);
    controller().showSection(DocumentContentSection::frames);
    controller().sortFramesByModificationDate(nullptr);
    finishSorting();
    EXPECT_EQ(names(timelapse()), framesNamed({3, 0, 1, 2}));
}

// Starts from 10, 2, 11, 1, sorts by name, reverses, and sorts by path. The reversal in between
// matters: it gives the path sort a list that is out of order, so the last check cannot pass on
// the result of the first sort.
TEST_F(DocumentWindowCommandsTest, SortsByNameFollowNumbersAndReverseTurnsTheOrder)
{
    const auto frames = makeFrames(12);
    timelapse().setFrames({frames[10], frames[2], frames[11], frames[1]});
    controller().sortFramesByFilename(nullptr);
    finishSorting();
    EXPECT_EQ(names(timelapse()), framesNamed({1, 2, 10, 11}));
    // The reversal is checked straight away, with no call to finishSorting, because the new order
    // is in place when the command returns.
    controller().reverseFramesOrder(nullptr);
    EXPECT_EQ(names(timelapse()), framesNamed({11, 10, 2, 1}));
    controller().sortFramesByPath(nullptr);
    finishSorting();
    EXPECT_EQ(names(timelapse()), framesNamed({1, 2, 10, 11}));
}

// The keys and the order are made off the main thread, which applies the
// order later: frames edited meanwhile are sorted as they then are, and
// frames that already stand in the order are left as they are.
TEST_F(DocumentWindowCommandsTest, SortsApplyTheirOrderLaterAndLeaveSortedFramesAlone)
{
    const auto frames = makeFrames(12);
    timelapse().setFrames({frames[10], frames[2], frames[11], frames[1]});
    controller().showSection(DocumentContentSection::frames);
    controller().sortFramesByFilename(nullptr);
    EXPECT_EQ(names(timelapse()), framesNamed({10, 2, 11, 1})) << "the command does not wait for the order";
    // Takes out frame-10 while the sort is still under way. The order that arrives must fit the
    // three frames that are left, 2, 11 and 1, and give 1, 2, 11 without bringing the removed
    // frame back.
    timelapse().removeFrames({0});
    finishSorting();
    EXPECT_EQ(names(timelapse()), framesNamed({1, 2, 11}));

    // Each command runs twice. The first run's result serves as the expected order, since the test
    // sets no file dates and cannot name the date orders beforehand. The history is cleared
    // between the runs, so anything that can be undone afterwards comes from the second.
    for (const auto command : {&vellora::DocumentWindowController::sortFramesByFilename, &vellora::DocumentWindowController::sortFramesByPath,
                               &vellora::DocumentWindowController::sortFramesByCreationDate,
                               &vellora::DocumentWindowController::sortFramesByModificationDate}) {
        (controller().*command)(nullptr);
        finishSorting();
        const auto sorted = names(timelapse());
        timelapse().undoManager().removeAllActions();
        (controller().*command)(nullptr);
        finishSorting();
        EXPECT_EQ(names(timelapse()), sorted);
        EXPECT_FALSE(timelapse().undoManager().canUndo()) << "sorting a sorted list is no edit";
    }
}

// Names that Finder order takes as the same keep the order they had; the
// selected frames stay selected where they go.
TEST_F(DocumentWindowCommandsTest, NameSortsKeepTiesInOrderAndTheSelectionWithItsFrames)
{
    // Name and path sorts need nothing but the URLs, so these files are not created. The list
    // holds two ties for the file name, IMG_9 with img_9 and Résumé with resume, and a number that
    // plain text order would misplace, 10 against 9.
    const QStringList paths = {"/shoot/b/IMG_10.jpg", "/shoot/a/IMG_9.jpg", "/shoot/c/img_9.png", "/shoot/a/Résumé.jpg", "/shoot/b/resume.jpg",
        "/shoot/a/IMG_2.tar.jpg"};
    // The order lists indexes into the paths above, and the selection lists positions after the
    // sort. Reversed first, the frames stand 5, 4, 3, 2, 1, 0, so a sort by file name keeps 2
    // before 1 and 4 before 3 and gives 5, 2, 1, 0, 4, 3. The selected frames 1 and 4 then stand
    // at positions 2 and 4. By path there are no ties, so both starting orders end the same.
    const struct {
        const char* sort;
        bool reversedFirst;
        void (vellora::DocumentWindowController::*command)(QObject*);
        std::vector<int> order;
        platform::IndexSet selection;
    } cases[] = {
        {"by file name", false, &vellora::DocumentWindowController::sortFramesByFilename, {5, 1, 2, 0, 3, 4}, {1, 5}},
        {"by file name from the reversed order", true, &vellora::DocumentWindowController::sortFramesByFilename, {5, 2, 1, 0, 4, 3}, {2, 4}},
        {"by path", false, &vellora::DocumentWindowController::sortFramesByPath, {5, 1, 3, 0, 4, 2}, {1, 4}},
        {"by path from the reversed order", true, &vellora::DocumentWindowController::sortFramesByPath, {5, 1, 3, 0, 4, 2}, {1, 4}},
    };
    std::vector<vellora::TimelapseFrame> frames;
    for (const QString& path : paths)
        frames.emplace_back(QUrl::fromLocalFile(path));
    for (const auto& example : cases) {
        SCOPED_TRACE(example.sort);
        timelapse().setFrames(frames);
        // Selects by position before any reversal, so it is frames 1 and 4 of the paths that have
        // to be followed through both the reversal and the sort.
        timelapse().selectFrames({1, 4});
        controller().showSection(DocumentContentSection::frames);
        if (example.reversedFirst)
            controller().reverseFramesOrder(nullptr);
        (controller().*example.command)(nullptr);
        finishSorting();
        std::vector<QUrl> sorted;
        for (const auto& frame : timelapse().frames())
            sorted.push_back(frame.url());
        std::vector<QUrl> expected;
        for (const int index : example.order)
            expected.push_back(frames[static_cast<std::size_t>(index)].url());
        EXPECT_EQ(sorted, expected);
        EXPECT_EQ(timelapse().selection(), example.selection);
    }
}

// The first folder of the first import names the export, and later imports leave that name alone.
// Importing Beach a second time still adds its two frames, so the total goes from 4 to 6: frames
// that are already in the list are not dropped.
TEST_F(DocumentWindowCommandsTest, ImportingNamesTheExportAfterTheFirstFolderOnce)
{
    makeFrames(2, "Harbour");
    makeFrames(2, "Beach");
    const QUrl harbour = QUrl::fromLocalFile(QString::fromStdString((files.path() / "Harbour").string()));
    const QUrl beach = QUrl::fromLocalFile(QString::fromStdString((files.path() / "Beach").string()));

    controller().importChosenFolders({harbour, beach});
    // Checked before the main loop is served, so the name has to be set by the import call itself
    // and not when the frames arrive.
    EXPECT_EQ(timelapse().timelapseExport().filename, QStringLiteral("Harbour"));
    ASSERT_TRUE(processEventsUntil([&] { return timelapse().frames().size() == 4; }));

    controller().importChosenFolders({beach});
    EXPECT_EQ(timelapse().timelapseExport().filename, QStringLiteral("Harbour"));
    // An empty choice must neither add frames nor disturb the import started just before it. The
    // count still has to reach 6.
    controller().importChosenFolders({});
    EXPECT_TRUE(processEventsUntil([&] { return timelapse().frames().size() == 6; }));
}

// Opens the sheet and cancels it, checking how it is set up on the way. Directory mode is what
// makes it choose folders instead of files, and cancelling must leave the timelapse without
// frames.
TEST_F(DocumentWindowCommandsTest, TheImportSheetIsAWindowModalFolderPanel)
{
    controller().showWindow();
    controller().importFrames(nullptr);
    auto* panel = qobject_cast<QFileDialog*>(platform::Sheet::attachedSheet(controller().window()));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->fileMode(), QFileDialog::Directory);
    // Other tests find the panel's list, name field and buttons by their Qt object names. Those
    // widgets exist in Qt's own dialog but not in a native one.
    EXPECT_TRUE(panel->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(panel->filter().testFlag(QDir::Hidden));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Choose Folders of Photos")) << "its prompt, not the dialog's own title";
    panel->reject();
    // The sheet is not taken to be gone as soon as reject returns, so the main loop is served
    // until the controller no longer reports one.
    EXPECT_TRUE(processEventsUntil([&] { return !controller().hasSheet(); }));
    EXPECT_TRUE(timelapse().frames().empty());
}

TEST_F(DocumentWindowCommandsTest, TheImportSheetOpensWhereFoldersWereLastChosenElseInPictures)
{
    const vellora_testing::PicturesFolder pictures;
    const auto trips = pictures.path() / "trips";
    std::filesystem::create_directories(trips / "dunes");
    controller().showWindow();
    // Opens the sheet, notes the folder it starts in, then chooses the given folder or cancels
    // when there is none. If no panel appears it returns an empty URL, which makes the caller's
    // comparison fail without a null pointer being used.
    const auto openAndChoose = [&](const std::optional<std::filesystem::path>& folder) {
        controller().importFrames(nullptr);
        auto* panel = qobject_cast<QFileDialog*>(platform::Sheet::attachedSheet(controller().window()));
        const QUrl start = panel ? panel->directoryUrl() : QUrl();
        if (panel && folder) {
            panel->selectUrl(platform::fileURL(*folder));
            // QFileDialog declares accept as protected, while QDialog has it public. The call
            // through the base class is allowed, and being virtual it still runs the file dialog's
            // own version.
            static_cast<QDialog*>(panel)->accept();
        } else if (panel) {
            panel->reject();
        }
        EXPECT_TRUE(processEventsUntil([&] { return !controller().hasSheet(); }));
        return start;
    };
    // A folder left in the defaults by an earlier import would decide where the sheet opens, so
    // the stored value is removed first. The first sheet must then fall back to Pictures.
    vellora::SettingsKeys::standardDefaults().setOpt(vellora::SettingsKeys::lastImportFolderURL(), std::nullopt);
    EXPECT_EQ(openAndChoose(trips / "dunes"), pictures.url());
    // Choosing trips/dunes makes the next sheet open in trips, the parent, where the chosen folder
    // is seen next to its siblings.
    EXPECT_EQ(openAndChoose(std::nullopt), platform::fileURL(trips)) << "beside the folder chosen last";
}

// Types a full path into the sheet's name field while the sheet shows Pictures, and confirms with
// Return. The two folders differ on purpose: the one remembered must come from the typed path, and
// the folder on display must not win.
TEST_F(DocumentWindowCommandsTest, AFolderTypedInTheImportSheetIsImportedAndTheNextSheetOpensBesideIt)
{
    const vellora_testing::PicturesFolder pictures;
    makeFrames(2, "shoot");
    const auto shoot = files.path() / "shoot";
    vellora::SettingsKeys::standardDefaults().setOpt(vellora::SettingsKeys::lastImportFolderURL(), std::nullopt);
    controller().showWindow();
    // Returns the panel even when a check fails, since ASSERT macros cannot be used in a function
    // that returns a value. The callers test the pointer for null.
    const auto openSheet = [&] {
        controller().importFrames(nullptr);
        auto* panel = qobject_cast<QFileDialog*>(platform::Sheet::attachedSheet(controller().window()));
        EXPECT_TRUE(panel && processEventsUntil([&] { return panel->isVisible(); }));
        if (panel) {
            // The name field can take the keyboard focus only in an active window, so the sheet is
            // activated and waited for before anything is typed.
            panel->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(panel));
        }
        return panel;
    };

    QFileDialog* panel = openSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->directoryUrl(), pictures.url());
    // The object name that Qt's own file dialog gives to its file name field.
    auto* name = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setFocus();
    QTest::keyClicks(name, QString::fromStdString(shoot.string()));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(panel, QStringLiteral("import-typed-folder")).isEmpty());
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return !controller().hasSheet(); }));
    EXPECT_TRUE(processEventsUntil([&] { return timelapse().frames().size() == 2; })) << "the typed folder was imported";
    EXPECT_EQ(vellora::SettingsKeys::standardDefaults()[vellora::SettingsKeys::lastImportFolderURL()], platform::fileURL(files.path()))
        << "the folder that holds the typed one, not the one the sheet showed";

    panel = openSheet();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->directoryUrl(), platform::fileURL(files.path()));
    panel->reject();
    EXPECT_TRUE(processEventsUntil([&] { return !controller().hasSheet(); }));
}

// Without frames there is nowhere to go. Once three frames are given the window shows the frames
// section, which is the first, and five moves lead to export, the last. At both ends the move
// towards the outside must be refused.
TEST_F(DocumentWindowCommandsTest, SectionMovesWalkTheSectionsInOrderAndStopAtTheEnds)
{
    controller().showWindow();
    EXPECT_FALSE(controller().canGoToNextSection()) << "no frames, no moves";
    giveFrames(3);
    ASSERT_TRUE(waitForContent(DocumentContentSection::frames));
    EXPECT_FALSE(controller().canGoToPreviousSection());

    const DocumentContentSection order[] = {DocumentContentSection::transforms, DocumentContentSection::adjustments,
        DocumentContentSection::blending, DocumentContentSection::preview, DocumentContentSection::export_};
    for (const auto section : order) {
        ASSERT_TRUE(controller().canGoToNextSection());
        controller().goToNextSection(nullptr);
        // Waits for the section to show before asking about the next move, so that
        // canGoToNextSection answers for the new section and not for the one being left.
        ASSERT_TRUE(waitForContent(section));
    }
    EXPECT_FALSE(controller().canGoToNextSection());
    // One step back from the far end shows that reaching the last section leaves the way back
    // open.
    controller().goToPreviousSection(nullptr);
    EXPECT_TRUE(waitForContent(DocumentContentSection::preview));
}

// Presses section keys at the ends, where they cannot move, and again where they can. A key whose
// command was disabled once must still work after the section has changed.
TEST_F(DocumentWindowCommandsTest, ASectionKeyPressedWhereItCannotMoveMovesOnceItCan)
{
    controller().showWindow();
    giveFrames(3);
    ASSERT_TRUE(waitForContent(DocumentContentSection::frames));
    QWidget* window = controller().window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Each press starts from the section the one before it left. Ctrl+[ on frames stays there,
    // Ctrl+2 goes to transforms, and Ctrl+[ then leads back to frames. In the same way Ctrl+] has
    // no effect on export but works again after Ctrl+[ has moved to preview. Changing one row
    // changes what the rows after it start from.
    const struct {
        Qt::Key key;
        DocumentContentSection shows;
    } presses[] = {
        {Qt::Key_BracketLeft, DocumentContentSection::frames},
        {Qt::Key_2, DocumentContentSection::transforms},
        {Qt::Key_BracketLeft, DocumentContentSection::frames},
        {Qt::Key_BracketLeft, DocumentContentSection::frames},
        {Qt::Key_6, DocumentContentSection::export_},
        {Qt::Key_BracketRight, DocumentContentSection::export_},
        {Qt::Key_BracketLeft, DocumentContentSection::preview},
        {Qt::Key_BracketRight, DocumentContentSection::export_},
    };
    int step = 0;
    for (const auto& press : presses) {
        SCOPED_TRACE(step++);
        QTest::keyClick(window, press.key, Qt::ControlModifier);
        ASSERT_TRUE(waitForContent(press.shows));
    }
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window, QStringLiteral("section-keys")).isEmpty());
}

// Opens the Edit menu when there is an edit to undo but nothing to redo, so Redo is shown
// disabled. Ctrl+Z and then Ctrl+Shift+Z must still work afterwards: the flip goes back to none
// and returns to horizontal.
TEST_F(DocumentWindowCommandsTest, TheEditMenuShownWhileRedoIsDisabledLeavesRedoItsKey)
{
    controller().showWindow();
    giveFrames(3);
    ASSERT_TRUE(waitForContent(DocumentContentSection::frames));
    auto transform = timelapse().imageTransform();
    transform.flip = vellora::ImageTransform::Flip::horizontal;
    timelapse().setImageTransform(transform);
    // Closes the flip's undo step before the menu is opened.
    QCoreApplication::processEvents();
    QWidget* window = controller().window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // The welcome view fades out before the menu opens over the frames.
    ASSERT_TRUE(processEventsUntil([&] { return controller().opaqueContentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1; }));

    const auto shown = vellora_testing::lookIntoMenu(window, QStringLiteral("menu.edit"), QStringLiteral("redo-disabled"));
    EXPECT_TRUE(shown.at(QStringLiteral("menu.item.undo")));
    EXPECT_FALSE(shown.at(QStringLiteral("menu.item.redo"))) << "nothing undone yet";

    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(processEventsUntil([&] { return timelapse().imageTransform().flip == vellora::ImageTransform::Flip::none; }));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(processEventsUntil([&] { return timelapse().imageTransform().flip == vellora::ImageTransform::Flip::horizontal; }));
}

// A focused field that has no typing of its own leaves Undo and Redo, by key
// and by the Edit menu, to the window: they undo and redo the window's last
// edit, however the field came to have the focus.
TEST_F(DocumentWindowCommandsTest, UndoAndRedoActOnTheWindowWhileTheFocusedFieldHasNoTypingOfItsOwn)
{
    controller().showWindow();
    giveFrames(3);
    auto edition = timelapse().edition();
    edition.imageDeflickering.method = vellora::ImageDeflickering::Method::luminance;
    timelapse().setEdition(edition);
    auto exportSettings = timelapse().timelapseExport();
    exportSettings.filename = QStringLiteral("harbour");
    timelapse().setExport(exportSettings);
    // Copied after both edits above, so that every round below can go back to the same
    // deflickering method and to the file name "harbour".
    const auto baseEdition = timelapse().edition();
    const auto baseExport = timelapse().timelapseExport();
    QWidget* window = controller().window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Clicks into the section's field of that name, once its section shows.
    const auto clickInto = [&](DocumentContentSection section, const char* name) -> QLineEdit* {
        // Gives null when the section does not show, when the field is missing, hidden or
        // disabled, or when the click did not give it the focus. The ways below depend on the
        // focus really being in the field, so a mere click is not enough.
        controller().showSection(section);
        auto* field = waitForContent(section) ? window->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
        if (!field || !processEventsUntil([&] { return field->isVisible() && field->isEnabled(); }))
            return nullptr;
        QTest::mouseClick(field, Qt::LeftButton);
        return QApplication::focusWidget() == field ? field : nullptr;
    };

    // Three ways for a field to hold the focus without typing of its own: clicked after an edit
    // made elsewhere, reached by Tab from a field whose typing was just committed, and filled
    // through the accessibility interface with no key pressed.
    const struct {
        const char* way;
        // Makes the window's edit and leaves the focus in a field; false when it could not.
        std::function<bool()> edit;
        // Tells whether the edit stands. It is waited for after the edit and after redo, and its
        // opposite after undo, so it must be false in the state that startOver restores.
        std::function<bool()> edited;
    } ways[] = {
        {"an edit elsewhere, then a click into the file name",
            [&] {
                auto transform = timelapse().imageTransform();
                transform.rotation = vellora::ImageTransform::Rotation::right;
                timelapse().setImageTransform(transform);
                // Ends the rotation's undo step before the click, so that nothing the click sets
                // off can join it.
                QCoreApplication::processEvents();
                return clickInto(DocumentContentSection::export_, "export.filename") != nullptr;
            },
            [&] { return timelapse().imageTransform().rotation == vellora::ImageTransform::Rotation::right; }},
        {"passes typed, then Tab to the next field",
            [&] {
                QLineEdit* passes = clickInto(DocumentContentSection::blending, "blending.deflickeringPasses");
                if (!passes)
                    return false;
                // Selects the old number so that the typed 7 replaces it. Otherwise the digit
                // would be added to what is there and the passes would not be 7.
                passes->selectAll();
                QTest::keyClicks(passes, QStringLiteral("7"));
                // Tab both commits the typed number and moves the focus on, so the field that has
                // the focus when undo is pressed is not the one that made the edit.
                QTest::keyClick(passes, Qt::Key_Tab);
                return QApplication::focusWidget() != passes;
            },
            [&] { return timelapse().edition().imageDeflickering.passes == 7; }},
        {"the focused field's text set by a screen reader",
            [&] {
                QLineEdit* filename = clickInto(DocumentContentSection::export_, "export.filename");
                if (!filename)
                    return false;
                QAccessibleInterface* onTheBus = QAccessible::queryAccessibleInterface(filename);
                // Replaces the whole text, from 0 to its character count, through the interface
                // that assistive tools use. The field's text changes this way without a single key
                // event.
                onTheBus->editableTextInterface()->replaceText(0, onTheBus->textInterface()->characterCount(), QStringLiteral("sunrise"));
                return true;
            },
            [&] { return timelapse().timelapseExport().filename == QStringLiteral("sunrise"); }},
    };
    // Both routes take the name of the menu item. The key route reads from the end of that name
    // whether to press Ctrl+Z or Ctrl+Shift+Z, and sends it to whatever widget has the focus at
    // that moment.
    const struct {
        const char* route;
        std::function<void(const char* item)> press;
    } routes[] = {
        {"keys",
            [](const char* item) {
                const bool redo = QByteArray(item).endsWith("redo");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, redo ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
            }},
        {"Edit menu", [&](const char* item) { EXPECT_TRUE(vellora_testing::chooseFromMenu(window, QStringLiteral("menu.edit"), QString::fromLatin1(item))); }},
    };
    // Puts the settings back before each round. The order counts: restoring them is itself an
    // edit, so the main loop is served to end that step, and the history is cleared last. Then the
    // round's own edit is all there is to undo.
    const auto startOver = [&] {
        timelapse().setEdition(baseEdition);
        timelapse().setExport(baseExport);
        timelapse().setImageTransform(vellora::ImageTransform());
        QCoreApplication::processEvents();
        timelapse().undoManager().removeAllActions();
    };
    // Two routes with three ways make six rounds, each an edit, an undo and a redo. The trace
    // names the route and the way, since a failing line alone would not tell the rounds apart.
    for (const auto& route : routes) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(route.route) + " after " + way.way);
            startOver();
            ASSERT_TRUE(way.edit());
            ASSERT_TRUE(processEventsUntil(way.edited));
            // Remembered so that the end of the round can show that neither the keys nor opening
            // and closing the menu took the focus from the field.
            QWidget* focused = QApplication::focusWidget();

            route.press("menu.item.undo");
            EXPECT_TRUE(processEventsUntil([&] { return !way.edited(); })) << "undone";
            route.press("menu.item.redo");
            EXPECT_TRUE(processEventsUntil(way.edited)) << "redone";
            EXPECT_EQ(QApplication::focusWidget(), focused);
        }
    }

    // Typing in the field is undone before the window's edit, by either route
    // (the menu's opening commits it, which then is the window's last edit).
    auto* filename = window->findChild<QLineEdit*>(QStringLiteral("export.filename"));
    ASSERT_TRUE(filename);
    // Here the field does have typing. After the rotation, "-x" is typed at the end of "harbour".
    // The first undo must bring the text back to "harbour" with the export settings unchanged and
    // the rotation still in place, and the second must undo the rotation.
    for (const auto& route : routes) {
        SCOPED_TRACE(std::string(route.route) + " after typing");
        startOver();
        ASSERT_TRUE(ways[0].edit());
        const auto exported = timelapse().timelapseExport();
        const QString shown = filename->text();
        // The click may have put the cursor anywhere in the text. End makes sure the typing is
        // added after it.
        QTest::keyClick(filename, Qt::Key_End);
        QTest::keyClicks(filename, QStringLiteral("-x"));
        route.press("menu.item.undo");
        EXPECT_TRUE(processEventsUntil([&] { return filename->text() == shown; }));
        EXPECT_TRUE(timelapse().timelapseExport() == exported);
        EXPECT_TRUE(ways[0].edited()) << "the window's edit waits for the field's typing";
        route.press("menu.item.undo");
        EXPECT_TRUE(processEventsUntil([&] { return !ways[0].edited(); }));
    }
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window, QStringLiteral("undo-past-a-focused-field")).isEmpty());
}

// Typing committed with Return is the window's edit: Ctrl+Z undoes only the
// typing since, then the window's edits one by one, the field showing what is
// stored each time, and leaving the field stores nothing else.
TEST_F(DocumentWindowCommandsTest, UndoInAFieldStopsAtItsLastCommitAndThenUndoesTheWindowsEdits)
{
    controller().showWindow();
    giveFrames(3);
    QWidget* window = controller().window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    controller().showSection(DocumentContentSection::export_);
    ASSERT_TRUE(waitForContent(DocumentContentSection::export_));

    // In each case the committed pieces are each followed by Return, and the typed text is left
    // uncommitted. For the file name, "harbour" becomes "harbourA" and then "harbourAB", and
    // typing makes it "harbourABC". The undos must then show "harbourAB", "harbourA" and
    // "harbour".
    const struct {
        const char* field;
        std::function<QString()> stored;
        QStringList committed;
        QString typed;
    } cases[] = {
        {"export.author", [&] { return timelapse().metadataInfo().author; }, {QStringLiteral("Ann")}, QStringLiteral(" Lee")},
        {"export.filename", [&] { return timelapse().timelapseExport().filename.value_or(QString()); }, {QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("C")},
    };
    for (const auto& edit : cases) {
        SCOPED_TRACE(edit.field);
        // Both settings are reset for each case, whichever field it uses, and the history is
        // cleared after a turn of the main loop. The undos that follow can then reach nothing
        // older than the case's own commits.
        auto exportSettings = timelapse().timelapseExport();
        exportSettings.filename = QStringLiteral("harbour");
        timelapse().setExport(exportSettings);
        timelapse().setMetadataInfo(vellora::MetadataInfo());
        QCoreApplication::processEvents();
        timelapse().undoManager().removeAllActions();
        auto* field = window->findChild<QLineEdit*>(QString::fromLatin1(edit.field));
        ASSERT_TRUE(field);
        ASSERT_TRUE(processEventsUntil([&] { return field->isVisible() && field->text() == edit.stored(); }));
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClick(field, Qt::Key_End);

        // Keeps the stored value before the first commit and after each one. The undo checks walk
        // this list backwards, so its first entry is where the field has to end up.
        QStringList storedInTurn{edit.stored()};
        for (const QString& piece : edit.committed) {
            QTest::keyClicks(field, piece);
            QTest::keyClick(field, Qt::Key_Return);
            ASSERT_TRUE(processEventsUntil([&] { return edit.stored() == storedInTurn.constLast() + piece; }));
            storedInTurn.append(edit.stored());
            // Each main-loop turn is one undo step.
            QCoreApplication::processEvents();
        }
        QTest::keyClicks(field, edit.typed);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field->text(), storedInTurn.constLast()) << "the typing since the last commit is undone, no more";
        EXPECT_EQ(edit.stored(), storedInTurn.constLast());
        // Starts at the entry before the last, because the undo above already brought the field to
        // the last one. With three entries it checks 1 and then 0. The counter is signed, so it
        // can pass below 0 and end the loop.
        for (qsizetype step = storedInTurn.size() - 2; step >= 0; --step) {
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(processEventsUntil([&] { return edit.stored() == storedInTurn[step]; })) << "the window's edit " << step;
            EXPECT_TRUE(processEventsUntil([&] { return field->text() == storedInTurn[step]; })) << "the field shows what is stored";
        }
        // Losing the focus is another moment at which a field may commit its text. After the undos
        // that must not store anything different, which would amount to a new edit on top of them.
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), field);
        QCoreApplication::processEvents();
        EXPECT_EQ(edit.stored(), storedInTurn.constFirst()) << "leaving the field stores nothing else";
    }
}

// Calls the controller's methods directly: a flip can be reset, the reset can be undone, which
// brings the flip back, and redo resets it again. A transform equal to the default one leaves
// nothing to reset.
TEST_F(DocumentWindowCommandsTest, ResetsUndoAndRedoFollowTheEditSettings)
{
    giveFrames(3);
    EXPECT_FALSE(controller().canResetTransform());
    auto transform = timelapse().imageTransform();
    transform.flip = vellora::ImageTransform::Flip::horizontal;
    timelapse().setImageTransform(transform);
    // Each main-loop turn is one undo step.
    QCoreApplication::processEvents();
    ASSERT_TRUE(controller().canResetTransform());
    controller().resetTransform(nullptr);
    EXPECT_EQ(timelapse().imageTransform(), vellora::ImageTransform());
    EXPECT_FALSE(controller().canResetTransform());
    // Ends the reset's undo step, so that the undo below takes back the reset alone and the flip
    // is still there to be found.
    QCoreApplication::processEvents();

    ASSERT_TRUE(controller().canUndo());
    controller().undo(nullptr);
    EXPECT_EQ(timelapse().imageTransform().flip, vellora::ImageTransform::Flip::horizontal);
    ASSERT_TRUE(controller().canRedo());
    controller().redo(nullptr);
    EXPECT_EQ(timelapse().imageTransform().flip, vellora::ImageTransform::Flip::none);
}

// Three frames are enough for reducing by 2 to be enabled. An action name the controller does not
// know, and a null item, must both come out as disabled and not as an error.
TEST_F(DocumentWindowCommandsTest, MenuItemsAreValidatedByTheTableAndUnknownActionsAreDisabled)
{
    giveFrames(3);
    platform::RoutedAction known(QStringLiteral("Reduce"), DocumentWindowActions::reduceAmountOfFramesBy2);
    platform::RoutedAction unknown(QStringLiteral("Nothing"), "takeNothing");
    EXPECT_TRUE(controller().validateUserInterfaceItem(&known));
    EXPECT_FALSE(controller().validateUserInterfaceItem(&unknown));
    EXPECT_FALSE(controller().validateUserInterfaceItem(nullptr));
}

// Works the import panel's own widgets, as a user does.
class ImportPanelTest : public DocumentWindowFixture {
protected:
    // The matching options live in the standard defaults, which outlast a single test. If they
    // stayed, a later panel would start with this test's filter, for example the prefix "img", and
    // leave out frames that its test expects.
    void TearDown() override
    {
        auto& store = platform::UserDefaults::standard();
        store.removeObjectForKey(vellora::SettingsKeys::preferredImportMatchingMethod().name());
        store.removeObjectForKey(vellora::SettingsKeys::preferredImportMatchingPattern().name());
    }

    // Gives null when no sheet is attached or when it is not a file dialog, so callers must check
    // the result before using it.
    QFileDialog* openPanel(vellora::DocumentWindowController& window)
    {
        window.importFrames(nullptr);
        return qobject_cast<QFileDialog*>(platform::Sheet::attachedSheet(window.window()));
    }

    // Shows `parent` in the panel's list and selects the named folders in it.
    static bool selectFolders(QFileDialog* panel, const QString& parent, const QStringList& folders)
    {
        // QFileSystemModel reads a folder in the background, so its rows appear some time after
        // the directory is set. The rows are waited for before anything is clicked, because a
        // folder without a row has no place in the list to click on.
        panel->setDirectory(parent);
        auto* list = panel->findChild<QListView*>(QStringLiteral("listView"));
        auto* model = panel->findChild<QFileSystemModel*>();
        if (!list || !model)
            return false;
        const QModelIndex root = model->index(parent);
        if (!processEventsUntil([&] { return model->rowCount(root) >= folders.size(); }))
            return false;
        // Drops whatever the panel selected by itself, so that just the named folders are chosen.
        list->selectionModel()->clearSelection();
        for (const QString& folder : folders) {
            const QModelIndex index = model->index(parent + QLatin1Char('/') + folder);
            // The first folder is at index 0 and gets a plain click. Those after it are clicked
            // with Ctrl held, which adds them to the selection instead of replacing it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, folders.indexOf(folder) ? Qt::ControlModifier : Qt::KeyboardModifiers(),
                list->visualRect(index).center());
        }
        return true;
    }

    // Clicks the panel's choose button; the window is active again once the panel has gone.
    static void choose(QFileDialog* panel)
    {
        // Fetched before the click, because the panel may no longer exist once its button has been
        // pressed.
        QWidget* window = panel->parentWidget();
        auto* buttons = panel->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QTest::mouseClick(buttons->buttons().first(), Qt::LeftButton);
        window->activateWindow();
        processEventsUntil([window] { return window->isActiveWindow(); });
    }

    QString folderPath(const char* name) { return QString::fromStdString((files.path() / name).string()); }
};

// Of the five files in Harbour three become frames: other.jpg lacks the prefix and img3.txt is not
// a picture. They come in number order, 1, 2, 10, where plain text order would put img10 before
// img2. The second import adds img5.jpg from Quay, which also fits the prefix, for a total of
// four.
TEST_F(ImportPanelTest, APrefixFilterSetInThePanelGivesItsFramesInNaturalOrder)
{
    // The names are all that counts here. Files with text instead of picture data are still taken
    // as frames.
    for (const char* name : {"img10.jpg", "img2.jpg", "img1.jpg", "other.jpg", "img3.txt"})
        files.write(std::string("Harbour/") + name, "not decoded");
    files.write("Quay/img5.jpg", "not decoded");
    controller().showWindow();
    ASSERT_TRUE(waitForContent(std::nullopt));

    QFileDialog* panel = openPanel(controller());
    ASSERT_TRUE(panel);
    auto* method = panel->findChild<QComboBox*>(QStringLiteral("import.matchingMethod"));
    auto* pattern = panel->findChild<QLineEdit*>(QStringLiteral("import.matchingPattern"));
    ASSERT_TRUE(method && pattern) << "the import options sit in the panel";
    method->setCurrentIndex(method->findData(static_cast<int>(vellora::FilenameFilterMethod::matchPrefix)));
    // Qt emits activated when a user picks an entry, not when the index is set from code. It is
    // emitted by hand so that the panel reacts as it would to a real choice.
    Q_EMIT method->activated(method->currentIndex());
    QTest::keyClicks(pattern, QStringLiteral("img"));
    ASSERT_TRUE(selectFolders(panel, QString::fromStdString(files.path().string()), {QStringLiteral("Harbour")}));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(panel, QStringLiteral("import-panel")).isEmpty());
    choose(panel);

    ASSERT_TRUE(processEventsUntil([&] { return timelapse().frames().size() == 3; }));
    EXPECT_EQ(names(timelapse()), (std::vector<QString>{"img1", "img2", "img10"}));
    EXPECT_EQ(timelapse().timelapseExport().filename, QStringLiteral("Harbour"));
    EXPECT_TRUE(waitForContent(DocumentContentSection::frames));

    panel = openPanel(controller());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(selectFolders(panel, QString::fromStdString(files.path().string()), {QStringLiteral("Quay")}));
    choose(panel);
    ASSERT_TRUE(processEventsUntil([&] { return timelapse().frames().size() == 4; }));
    EXPECT_EQ(timelapse().timelapseExport().filename, QStringLiteral("Harbour")) << "a second import keeps the name";
}

// Selects two folders in one panel and expects the frames of both. The export is named after Dawn,
// the folder that comes first.
TEST_F(ImportPanelTest, SeveralFoldersAreChosenAtOnce)
{
    files.write("Dawn/a.jpg", "x");
    files.write("Dusk/b.jpg", "x");
    controller().showWindow();
    QFileDialog* panel = openPanel(controller());
    ASSERT_TRUE(panel);
    ASSERT_TRUE(selectFolders(panel, QString::fromStdString(files.path().string()), {QStringLiteral("Dawn"), QStringLiteral("Dusk")}));
    choose(panel);
    ASSERT_TRUE(processEventsUntil([&] { return timelapse().frames().size() == 2; }));
    EXPECT_EQ(timelapse().timelapseExport().filename, QStringLiteral("Dawn"));
}

// A second document supplies another window with a panel of its own. A method chosen and a pattern
// typed in the first panel must show in the second while both are open, and no wait is made before
// that is checked.
TEST_F(ImportPanelTest, TwoOpenPanelsMirrorTheirOptions)
{
    vellora::Document other;
    other.makeWindowControllers();
    controller().showWindow();
    other.documentWindowController().showWindow();
    QFileDialog* first = openPanel(controller());
    QFileDialog* second = openPanel(other.documentWindowController());
    ASSERT_TRUE(first && second);
    auto* firstMethod = first->findChild<QComboBox*>(QStringLiteral("import.matchingMethod"));
    firstMethod->setCurrentIndex(firstMethod->findData(static_cast<int>(vellora::FilenameFilterMethod::matchSuffix)));
    Q_EMIT firstMethod->activated(firstMethod->currentIndex());
    QTest::keyClicks(first->findChild<QLineEdit*>(QStringLiteral("import.matchingPattern")), QStringLiteral("_a"));
    EXPECT_EQ(second->findChild<QComboBox*>(QStringLiteral("import.matchingMethod"))->currentData().toInt(),
        static_cast<int>(vellora::FilenameFilterMethod::matchSuffix));
    EXPECT_EQ(second->findChild<QLineEdit*>(QStringLiteral("import.matchingPattern"))->text(), QStringLiteral("_a"));
    first->reject();
    second->reject();
}

// Runs each action on the same frames and selection, then undoes once. That single undo must
// restore the names, their order and the selection 2, 3, 4, and leave nothing more to undo.
TEST_F(DocumentWindowCommandsTest, EachFrameEditIsOneUndoStepThatRestoresOrderAndSelection)
{
    const char* actions[] = {DocumentWindowActions::removeToSelectedFrames, DocumentWindowActions::removeFromSelectedFrames,
        DocumentWindowActions::removeSelectedFrames, DocumentWindowActions::reduceAmountOfFramesBy3,
        DocumentWindowActions::sortFramesByModificationDate, DocumentWindowActions::sortFramesByFilename, DocumentWindowActions::reverseFramesOrder};
    // Named in order, dated in the reverse order.
    auto frames = makeFrames(10);
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    for (std::size_t index = 0; index < frames.size(); ++index) {
        QFile file(frames[index].url().toLocalFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Dates each file one second earlier than the one before it, so sorting by date gives
        // nearly the reverse of the starting order. The frame is then remade from its URL, after
        // the file has its new time.
        ASSERT_TRUE(file.setFileTime(start.addSecs(-static_cast<qint64>(index)), QFileDevice::FileModificationTime));
        frames[index] = vellora::TimelapseFrame(frames[index].url());
    }
    // Without this swap the list would already stand in name order, the sort by file name would
    // change nothing, and the check that the action had an effect would fail.
    std::swap(frames[3], frames[7]);
    for (const char* action : actions) {
        SCOPED_TRACE(action);
        timelapse().setFrames(frames);
        timelapse().setSelection({2, 3, 4});
        QCoreApplication::processEvents();
        timelapse().undoManager().removeAllActions();
        const auto before = names(timelapse());
        ASSERT_TRUE(platform::ActionRouter::sendAction(action, &controller(), nullptr));
        // Sent for every action, sorting or not. For those that start no sort there is nothing to
        // wait for.
        finishSorting();
        EXPECT_NE(names(timelapse()), before);
        timelapse().undoManager().undo();
        EXPECT_EQ(names(timelapse()), before);
        EXPECT_EQ(timelapse().selection(), platform::IndexSet({2, 3, 4}));
        EXPECT_FALSE(timelapse().undoManager().canUndo()) << "one step";
    }
}

TEST_F(DocumentWindowCommandsTest, CommandsAreEnabledByTheStateOfTheWindow)
{
    using A = DocumentWindowActions;
    // The values serve as indexes into the table's columns and as the bounds of the loop below. A
    // new state needs a column at the same position in every row and a larger array.
    enum State { noFrames, frames, processing, sheetOpen, firstSelected, lastSelected };
    // Each row gives an action and whether it is enabled in each state. Selecting the previous
    // frame, for instance, is off without frames, while processing, and with the first frame
    // selected. The middle three states select frame 2 of 5, which has neighbours on both sides.
    // Going to the previous section is off throughout, because the window stands at the first
    // section.
    const struct {
        const char* action;
        std::array<bool, 6> enabled;
    } table[] = {
        //                                 none   frames processing sheet  first  last
        {A::importFrames, {true, true, false, true, true, true}},
        {A::removeSelectedFrames, {false, true, true, true, true, true}},
        {A::revealSelectedFrames, {false, true, true, true, true, true}},
        {A::removeToSelectedFrames, {false, true, false, true, false, true}},
        {A::selectPreviousFrame, {false, true, false, true, false, true}},
        {A::removeFromSelectedFrames, {false, true, false, true, true, false}},
        {A::selectNextFrame, {false, true, false, true, true, false}},
        {A::sortFramesByPath, {false, true, false, true, true, true}},
        {A::reverseFramesOrder, {false, true, false, true, true, true}},
        {A::reduceAmountOfFramesBy5, {false, true, true, true, true, true}},
        {A::showProfileWindow, {true, true, false, false, true, true}},
        {A::goToNextSection, {false, true, false, true, true, true}},
        {A::goToFramesSection, {false, true, false, true, true, true}},
        {A::goToPreviousSection, {false, false, false, false, false, false}},
    };
    controller().showWindow();
    for (int state = noFrames; state <= lastSelected; ++state) {
        SCOPED_TRACE(state);
        if (state == noFrames) {
            timelapse().setFrames({});
        } else {
            giveFrames(5);
            const platform::IndexSet selection = state == firstSelected ? platform::IndexSet({0}) : state == lastSelected ? platform::IndexSet({4}) : platform::IndexSet({2});
            // The player stands at the selection, or the window would move the selection to the player's frame.
            auto request = document->framePlayerQueue().request();
            // The first selected index is dereferenced without a check, which holds because each
            // of the three selections above has exactly one frame.
            request.index = *selection.first();
            document->framePlayerQueue().update(request);
            timelapse().setSelection(selection);
            ASSERT_TRUE(waitForContent(DocumentContentSection::frames));
            QCoreApplication::processEvents();
        }
        // Fetched again in every round, after the frames are set, so that the flag is put on the
        // section now on display.
        vellora_testing::ScriptedSection* scripted = showScripted(DocumentContentSection::frames);
        scripted->processing = state == processing;
        QFileDialog* sheet = nullptr;
        if (state == sheetOpen) {
            controller().importFrames(nullptr);
            sheet = qobject_cast<QFileDialog*>(platform::Sheet::attachedSheet(controller().window()));
            ASSERT_TRUE(sheet);
        }
        for (const auto& row : table) {
            // The item carries just its action name, so the answer comes from that name and the
            // state of the window.
            platform::RoutedAction item(QStringLiteral("item"), row.action);
            EXPECT_EQ(controller().validateUserInterfaceItem(&item), row.enabled[static_cast<std::size_t>(state)]) << row.action;
        }
        // The sheet has to be gone and the window active again before the next state is set up, or
        // the rows for a selected first frame would be checked under the conditions of an open
        // sheet.
        if (sheet) {
            sheet->reject();
            ASSERT_TRUE(processEventsUntil([&] { return !controller().hasSheet(); }));
            controller().window()->activateWindow();
            ASSERT_TRUE(processEventsUntil([&] { return controller().window()->isActiveWindow(); }));
        }
        // Leaves the section idle before the next round gives the window new frames.
        scripted->processing = false;
    }
}

// The file manager is a fake one on a session bus of the test's own.
class RevealTest : public DocumentWindowFixture {
protected:
    // An empty string means the bus was started. Otherwise the test is skipped with the reason
    // given, since a machine that cannot run a session bus says nothing about the command.
    void SetUp() override
    {
        const auto failure = vellora_testing::startPrivateSessionBus(false);
        if (!failure.empty())
            GTEST_SKIP() << failure;
    }
};

// The selection is given as 3, 1 but the URLs must arrive as frames 1 and 3, in the order of the
// list. Both are expected in the first request, so the frames are revealed together and not one by
// one.
TEST_F(RevealTest, TheSelectedFramesAreShownInTheFileManagerInOrder)
{
    vellora_testing::FileManagerService fileManager(QStringLiteral("fileManagerForTest"));
    ASSERT_TRUE(fileManager.isRunning());
    giveFrames(5);
    timelapse().setSelection({3, 1});
    ASSERT_TRUE(controller().canRevealSelectedFrames());
    controller().revealSelectedFrames(nullptr);
    // The request travels over the bus and is received while the main loop runs, so it cannot be
    // read right after the command returns.
    ASSERT_TRUE(processEventsUntil([&] { return !fileManager.shownItems().empty(); }));
    EXPECT_EQ(fileManager.shownItems().front(),
        (QStringList{timelapse().frames()[1].url().toString(), timelapse().frames()[3].url().toString()}));
}

} // namespace
