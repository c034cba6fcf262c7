/*
 * Launches the application, changes something, quits and launches again over the same temporary
 * folder, then compares the window on screen and its JSON file with what was there before. The
 * fixture's helpers drive the window through its buttons, menus and keys, and read the saved state
 * back once pending writes are done. Since saving and loading go on in the event loop, the tests
 * poll for a state before they go on, and wait for an edit to be saved where they need the file as
 * a baseline. The later tests cover folders named again at launch, slow disks, uncommitted input
 * and damaged window files.
 */
#include "RoadFixture.h"

#include "../MenuBarMenu.h"
#include "../PhotoFrames.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/model/TimelapseExport.h"

#include "Corvane/foundation/coding/JsonCoding.h"
#include "Platform/appkit/AlertPresenter.h"
#include "Platform/appkit/MessageBoxAlertPresenter.h"
#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/RoutedAction.h"
#include "Platform/appkit/Sheet.h"
#include "testing/ChildFailures.h"
#include "testing/PreloadInChildren.h"
#include "testing/SlowFolder.h"
#include "testing/WindowGrab.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QTableView>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

using vellora::Document;
using vellora::DocumentContentSection;
using vellora::TextLocalizer;
using vellora_testing::choosePopUpItem;
using vellora_testing::processEventsUntil;

namespace {

// What a user finds when the application comes back: windows as they were
// left, saved files that keep what the user made. Each test in a process of
// its own, as the launch takes items off the menu bar for good.
class RelaunchOwnProcessTest : public vellora_testing::RoadFixture {
protected:
    // The state in the only window file, once the writes asked for are on disk; null when there is none.
    corvane::Json savedState()
    {
        // Without this wait, a write still under way could leave the previous state to be read.
        restoration.waitForWrites();
        corvane::Json state;
        std::error_code error;
        // With an error code passed in, a folder that does not exist gives an empty loop instead
        // of an exception, and the state stays null.
        for (const auto& entry : std::filesystem::directory_iterator(windowsFolder().toStdString(), error)) {
            // Files set aside as DAMAGED.json.damaged have the extension .damaged and are passed
            // over here.
            if (entry.path().extension() != ".json")
                continue;
            // A second file fails the test but does not stop the loop, so the state returned is
            // then the one read last.
            if (!state.is_null())
                ADD_FAILURE() << "more than one window file";
            std::ifstream file(entry.path());
            // Exceptions are off: text that does not parse gives a discarded value, which is no
            // object, so savesEdition answers false and its caller can go on polling.
            state = corvane::Json::parse(file, nullptr, false);
        }
        return state;
    }

    // Whether the window file holds these edit settings.
    bool savesEdition(const vellora::TimelapseEdition& edition)
    {
        const corvane::Json state = savedState();
        // The comparison is made on the encoded form, so every value the coding writes has to
        // match. The object check comes first because at() throws on anything else.
        return state.is_object() && state.contains(Document::editionKey) && state.at(Document::editionKey) == encoded(edition);
    }

    static corvane::Json encoded(const vellora::TimelapseEdition& edition)
    {
        return corvane::JsonCoding<vellora::TimelapseEdition>::encode(edition, {});
    }

    // Opens the folder as a file named at launch does, and waits for its frames.
    void openPhotos(const std::filesystem::path& folder, std::size_t count)
    {
        controller->openFileURLs({QUrl::fromLocalFile(QString::fromStdString(folder.string()))});
        // A fatal assertion leaves this helper only, not the test that called it, which is why the
        // tests wrap such calls in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(processEventsUntil([&] { return document().timelapse().frames().size() == count; }, 20000));
    }

    // Opens the folder through the welcome section's Open Folder button and
    // panel, as a user does in an empty window, and waits for its frames.
    void openThroughWelcome(const QUrl& folder, std::size_t count)
    {
        // The welcome section is no DocumentContentSection, so it is asked for as nullopt.
        ASSERT_TRUE(waitForSection(std::nullopt));
        ASSERT_TRUE(click(TextLocalizer::localize("WelcomeContentOpenFolderButton")));
        // The cast gives null both when no sheet is attached and when the sheet is something other
        // than a folder panel.
        auto* panel = qobject_cast<QFileDialog*>(platform::Sheet::attachedSheet(documentWindow()));
        ASSERT_TRUE(panel);
        ASSERT_TRUE(chooseFolder(*panel, folder.toLocalFile().toStdString()));
        ASSERT_TRUE(processEventsUntil([&] { return document().timelapse().frames().size() == count; }));
    }

    // Waits until the relaunched window is restored and its state written since.
    void waitForRestoredWindow()
    {
        // The tests that call this rely on exactly one window coming back, so a duplicate made at
        // launch fails here.
        ASSERT_EQ(documents().size(), 1u);
        ASSERT_TRUE(processEventsUntil([&] { return !document().isRestoring(); }, 20000));
        // The condition never holds, so the event loop runs for the whole 100 and gives the write
        // that follows a restoration time to be asked for.
        processEventsUntil([] { return false; }, 100);
    }

    // The window's menu bar item that takes `action`; null when there is none.
    platform::RoutedAction* menuItem(const char* action)
    {
        // findChildren looks through all descendants, so items inside the menus are found as well
        // as those directly on the bar.
        for (auto* item : documentWindow()->findChild<QMenuBar*>()->findChildren<platform::RoutedAction*>()) {
            if (item->action() == action)
                return item;
        }
        return nullptr;
    }

    // Whether the window's Edit > Undo item would act now.
    bool undoIsEnabled()
    {
        auto* undo = menuItem(vellora::DocumentWindowActions::undo);
        if (!undo) {
            // The failure is recorded here because a test that expects Undo to be disabled would
            // otherwise take the false below for a pass.
            ADD_FAILURE() << "no Undo item";
            return false;
        }
        return undo->isValid();
    }

    // Removes every frame as the user does: Select All and the delete key in the frames list.
    void deleteAllFrames()
    {
        ASSERT_TRUE(waitForSection(DocumentContentSection::frames));
        auto* list = control<QTableView>(TextLocalizer::localize("FramesListTitle"));
        ASSERT_TRUE(list);
        // Qt matches shortcuts in the active window, so the window is activated before the list
        // takes the focus and the keys are sent.
        documentWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(documentWindow()));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Delete);
        ASSERT_TRUE(processEventsUntil([&] { return document().timelapse().frames().empty(); }));
    }

    // Sends the key whether or not Undo is enabled, and returns without waiting for its effect.
    // Callers poll for the result, or let some time pass to see that nothing happens.
    void pressUndo()
    {
        documentWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(documentWindow()));
        QTest::keyClick(documentWindow(), Qt::Key_Z, Qt::ControlModifier);
    }
};

// Covers both sides of the history's start: the Undo key changes nothing right after the
// restoration, and after one edit it takes back exactly that edit.
TEST_F(RelaunchOwnProcessTest, UndoRightAfterARelaunchHasNothingToTakeBackAndHistoryStartsWithTheUsersFirstEdit)
{
    vellora_testing::writePhotoFrames(files, 7);
    launch();
    ASSERT_NO_FATAL_FAILURE(openPhotos(files.path() / "photos", 7));
    vellora::Timelapse& timelapse = document().timelapse();
    auto transform = timelapse.imageTransform();
    transform.cropRatio = vellora::ImageTransform::CropRatio::ratio16w9h;
    transform.rotation = vellora::ImageTransform::Rotation::right;
    transform.flip = vellora::ImageTransform::Flip::horizontal;
    timelapse.setImageTransform(transform);
    auto adjustment = timelapse.colorAdjustment();
    // Toggling frame 3 of the seven, numbered 0 to 6, gives the keyframe set {3} that is looked
    // for after the relaunch.
    adjustment.exposureAdjust.toggleKey(3);
    timelapse.setColorAdjustment(adjustment);
    // A copy, to be compared with the new document after the relaunch; the reference above belongs
    // to the first launch and is not used again.
    const vellora::TimelapseEdition edition = timelapse.edition();
    ASSERT_TRUE(processEventsUntil([&] { return savesEdition(edition); }));

    ASSERT_NO_FATAL_FAILURE(quitAndRelaunch());
    ASSERT_NO_FATAL_FAILURE(waitForRestoredWindow());
    // This is the baseline for the rest of the test: the file has to equal it after the idle Undo
    // and again once the user's edit is undone.
    const corvane::Json restored = savedState();
    ASSERT_EQ(restored.at(Document::framesKey).size(), 7u);
    ASSERT_EQ(restored.at(Document::editionKey), encoded(edition));
    const QString title = documentWindow()->windowTitle();
    EXPECT_FALSE(undoIsEnabled()) << "the restoration is nothing to undo";

    pressUndo();
    // The full second passes, so a change that came late, or a write it caused, would show in the
    // checks below.
    processEventsUntil([] { return false; }, 1000);
    EXPECT_EQ(document().timelapse().frames().size(), 7u);
    EXPECT_TRUE(document().timelapse().edition() == edition);
    EXPECT_EQ(document().timelapse().colorAdjustment().keyframeIndexes(), (std::set<std::int64_t>{3}));
    EXPECT_EQ(documentWindow()->windowTitle(), title);
    EXPECT_EQ(savedState(), restored) << "the saved file is untouched";

    // The user's first edit is the one Undo takes back, and nothing before it.
    auto flipped = document().timelapse().imageTransform();
    // The restored flip is horizontal, so vertical is a real change, and Undo has to lead back to
    // horizontal rather than to an unflipped image.
    flipped.flip = vellora::ImageTransform::Flip::vertical;
    document().timelapse().setImageTransform(flipped);
    // Undo becomes available in the course of event processing, so it is polled for before the key
    // is pressed.
    ASSERT_TRUE(processEventsUntil([&] { return undoIsEnabled(); }));
    pressUndo();
    ASSERT_TRUE(processEventsUntil([&] { return document().timelapse().edition() == edition; })) << "the key undoes";
    EXPECT_EQ(document().timelapse().frames().size(), 7u);
    // One Undo empties the history. A step left behind by the restoration would keep the item
    // enabled here.
    EXPECT_FALSE(undoIsEnabled());
    EXPECT_TRUE(processEventsUntil([&] { return savedState() == restored; }));
}

// A disabled menu item does not answer its shortcut in Qt. The test makes sure that Undo, once
// shown disabled in the menu, takes its key again after an edit.
TEST_F(RelaunchOwnProcessTest, TheEditMenuShownBeforeTheFirstEditOfARestoredWindowLeavesUndoItsKey)
{
    vellora_testing::writePhotoFrames(files, 3);
    launch();
    ASSERT_NO_FATAL_FAILURE(openPhotos(files.path() / "photos", 3));
    ASSERT_NO_FATAL_FAILURE(quitAndRelaunch());
    ASSERT_NO_FATAL_FAILURE(waitForRestoredWindow());
    documentWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(documentWindow()));
    // The menu has to be looked into before the rotation, while there is nothing to undo;
    // afterwards the item would be shown enabled and the case would not arise.
    const auto shown = vellora_testing::lookIntoMenu(documentWindow(), QStringLiteral("menu.edit"), QStringLiteral("restored"));
    EXPECT_FALSE(shown.at(QStringLiteral("menu.item.undo"))) << "the restoration is nothing to undo";

    ASSERT_TRUE(click(TextLocalizer::localize("ToolbarTransformsSectionTitle")));
    ASSERT_TRUE(waitForSection(DocumentContentSection::transforms));
    ASSERT_TRUE(click(TextLocalizer::localize("TransformsRotateRight")));
    // Reads the document afresh at each call, so the same lambda serves to wait for the rotation
    // and for its undoing.
    const auto rotation = [&] { return document().timelapse().imageTransform().rotation; };
    ASSERT_TRUE(processEventsUntil([&] { return rotation() == vellora::ImageTransform::Rotation::right; }));
    grabStep(QStringLiteral("rotated-right"));
    pressUndo();
    EXPECT_TRUE(processEventsUntil([&] { return rotation() == vellora::ImageTransform::Rotation::none; })) << "the key undoes";
}

// Goes through four launches with the folder there, away, back and away again. Renaming the folder
// stands for unplugging the disk, as the saved paths then lead nowhere.
TEST_F(RelaunchOwnProcessTest, AWindowWhoseFolderIsAwaySaysSoAndKeepsItsSavedFramesAndEditsUntilItsFramesChange)
{
    vellora_testing::writePhotoFrames(files, 6);
    const auto shoot = files.path() / "photos";
    const auto away = files.path() / "unplugged";
    launch();
    ASSERT_NO_FATAL_FAILURE(openPhotos(shoot, 6));
    vellora::Timelapse& timelapse = document().timelapse();
    auto edition = timelapse.edition();
    edition.colorAdjustment.exposureAdjust.toggleKey(1);
    edition.colorAdjustment.exposureAdjust.toggleKey(4);
    edition.imageDeflickering.method = vellora::ImageDeflickering::Method::luminance;
    timelapse.setEdition(edition);
    // The edits have to be on disk before the baseline is read, otherwise the comparison after the
    // relaunch would be made with an older state.
    ASSERT_TRUE(processEventsUntil([&] { return savesEdition(timelapse.edition()); }));
    const corvane::Json before = savedState();
    ASSERT_NO_FATAL_FAILURE(quit());

    // The disk is unplugged: the window says what it misses, and its file keeps it.
    std::filesystem::rename(shoot, away);
    launch();
    ASSERT_NO_FATAL_FAILURE(waitForRestoredWindow());
    EXPECT_TRUE(document().timelapse().frames().empty());
    // Alerts are recorded across launches and not reset: one here, still one after the folder is
    // back, and two when it is missing again.
    ASSERT_TRUE(processEventsUntil([&] { return unexpectedAlerts.shown().size() == 1; }));
    const auto told = unexpectedAlerts.shown()[0];
    EXPECT_TRUE(told.asSheet);
    EXPECT_EQ(told.window, documentWindow());
    // The number in the message is that of the saved frames that are missing, here all 6.
    EXPECT_EQ(told.alert.messageText, TextLocalizer::localize("RestoredFramesMissingMessageText", {6}));
    EXPECT_EQ(told.alert.informativeText, TextLocalizer::localize("RestoredFramesMissingInFolderInformativeText", {QString::fromStdString(shoot.string())}));
    // The scripted presenter records the alert without showing it, so the box is built here from
    // the recorded alert to get a picture of it.
    std::unique_ptr<QMessageBox> box(platform::MessageBoxAlertPresenter::makeMessageBox(told.alert, documentWindow()));
    box->setObjectName(QStringLiteral("relaunch-alert"));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(box.get(), QStringLiteral("frames-missing")).isEmpty());
    box.reset();
    // Leaves a second in which a window without frames could write its empty state over the saved
    // one; the checks below find that it did not.
    processEventsUntil([] { return false; }, 1000);
    const corvane::Json kept = savedState();
    EXPECT_EQ(kept.at(Document::framesKey), before.at(Document::framesKey));
    EXPECT_EQ(kept.at(Document::editionKey), before.at(Document::editionKey));
    // A second launch's folder does not land in the window that waits for its disk.
    controller->openFileURLs({makeFolder("Clouds", 2)});
    ASSERT_EQ(documents().size(), 2u);
    ASSERT_TRUE(processEventsUntil([&] { return documents()[1]->timelapse().frames().size() == 2; }));
    // The second window is closed before the quit so that a single window comes back at the next
    // launch, as waitForRestoredWindow demands.
    ASSERT_TRUE(documents()[1]->documentWindowController().window()->close());
    ASSERT_NO_FATAL_FAILURE(quit());

    // Plugged in again: everything is back.
    std::filesystem::rename(away, shoot);
    launch();
    ASSERT_NO_FATAL_FAILURE(waitForRestoredWindow());
    EXPECT_EQ(document().timelapse().frames().size(), 6u);
    // The keyframes toggled at frames 1 and 4 are back, although a whole session with no frames
    // lay in between.
    EXPECT_EQ(document().timelapse().colorAdjustment().keyframeIndexes(), (std::set<std::int64_t>{1, 4}));
    EXPECT_EQ(document().timelapse().imageDeflickering().method, vellora::ImageDeflickering::Method::luminance);
    EXPECT_EQ(unexpectedAlerts.shown().size(), 1u) << "nothing more to tell";
    ASSERT_NO_FATAL_FAILURE(quit());

    // Away again, and the user opens another folder in that window: from then on the window saves what it holds.
    std::filesystem::rename(shoot, away);
    launch();
    ASSERT_NO_FATAL_FAILURE(waitForRestoredWindow());
    ASSERT_TRUE(processEventsUntil([&] { return unexpectedAlerts.shown().size() == 2; }));
    const QUrl clouds = makeFolder("Clouds", 2);
    ASSERT_NO_FATAL_FAILURE(openThroughWelcome(clouds, 2));
    // The saved list goes from the 6 missing frames to the 2 just opened: once frames come in, the
    // window no longer holds on to the old ones.
    EXPECT_TRUE(processEventsUntil([&] { return savedState().at(Document::framesKey).size() == 2; }));
}

// The same missing folder as above, but with the real sheet on screen, so that the quit key is
// sent to the sheet and not to the window beneath it.
TEST_F(RelaunchOwnProcessTest, TheQuitKeyQuitsWhileTheMissingFramesSheetIsOpenAndTheWindowSavesWhatItWaitsFor)
{
    vellora_testing::writePhotoFrames(files, 4);
    const auto shoot = files.path() / "photos";
    launch();
    ASSERT_NO_FATAL_FAILURE(openPhotos(shoot, 4));
    auto edition = document().timelapse().edition();
    edition.colorAdjustment.exposureAdjust.toggleKey(2);
    document().timelapse().setEdition(edition);
    ASSERT_TRUE(processEventsUntil([&] { return savesEdition(document().timelapse().edition()); }));
    const corvane::Json before = savedState();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::filesystem::rename(shoot, files.path() / "unplugged");
    // The sheet itself, as the user meets it, rather than a scripted answer.
    std::unique_ptr<platform::AlertPresenter> scripted = platform::AlertPresenter::replace(nullptr);
    launch();
    ASSERT_NO_FATAL_FAILURE(waitForRestoredWindow());
    QDialog* sheet = platform::Sheet::attachedSheet(documentWindow());
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(sheet, QStringLiteral("frames-missing-sheet")).isEmpty());
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
    // Exits are counted over the whole test, and the quit before this launch may be among them, so
    // the key is judged by the count going up by one.
    const int quits = exits;
    QTest::keyClick(sheet, Qt::Key_Q, Qt::ControlModifier);
    const bool quitted = processEventsUntil([&] { return exits == quits + 1; });
    // Looked at before endAfterQuit, while the window can still be asked for its sheet.
    const bool sheetClosed = !platform::Sheet::attachedSheet(documentWindow());
    // Both results are held in variables so that the scripted presenter is back in place before
    // either of them is asserted.
    platform::AlertPresenter::replace(std::move(scripted));
    ASSERT_TRUE(quitted) << "the quit key quits";
    EXPECT_TRUE(sheetClosed);
    // The quit came from the key and not from quit(), so the fixture is told to finish it here
    // before the file is read.
    endAfterQuit();
    const corvane::Json saved = savedState();
    EXPECT_EQ(saved.at(Document::framesKey), before.at(Document::framesKey));
    EXPECT_EQ(saved.at(Document::editionKey), before.at(Document::editionKey));
}

// The folder named at each launch, as from the command line or a file
// manager's Open With: the window made from it at the first comes back and is
// brought forward at the next ones; a folder no window shows opens as ever.
TEST_F(RelaunchOwnProcessTest, AFolderNamedAgainAtEachLaunchBringsForwardTheRestoredWindowMadeFromIt)
{
    vellora_testing::writePhotoFrames(files, 3);
    const QUrl shoot = QUrl::fromLocalFile(QString::fromStdString((files.path() / "photos").string()));
    launch({shoot});
    ASSERT_EQ(documents().size(), 1u);
    ASSERT_TRUE(processEventsUntil([&] { return document().timelapse().frames().size() == 3; }, 20000));
    ASSERT_NO_FATAL_FAILURE(quit());
    // Two rounds, because the second one restores a window that was itself restored, and it still
    // has to be known as the window of this folder.
    for (int relaunch = 1; relaunch <= 2; ++relaunch) {
        SCOPED_TRACE(relaunch);
        launch({shoot});
        ASSERT_NO_FATAL_FAILURE(waitForRestoredWindow());
        EXPECT_EQ(document().timelapse().frames().size(), 3u);
        EXPECT_TRUE(documentWindow()->isVisible());
        ASSERT_NO_FATAL_FAILURE(quit());
    }

    launch({shoot});
    ASSERT_NO_FATAL_FAILURE(waitForRestoredWindow());
    // A folder that no window shows gets a second window, and the restored one keeps its 3 frames.
    controller->openFileURLs({makeFolder("Clouds", 2)});
    ASSERT_EQ(documents().size(), 2u);
    EXPECT_TRUE(processEventsUntil([&] { return documents()[1]->timelapse().frames().size() == 2; }));
    EXPECT_EQ(document().timelapse().frames().size(), 3u);
}

// A window emptied of a folder's frames is no longer the window of that
// folder: named again, while running or at a relaunch, the folder's frames
// come into it; a folder the user then opens in it makes it that folder's.
TEST_F(RelaunchOwnProcessTest, AFolderNamedAgainAfterItsWindowWasEmptiedComesIntoThatWindow)
{
    vellora_testing::writePhotoFrames(files, 3);
    const QUrl shoot = QUrl::fromLocalFile(QString::fromStdString((files.path() / "photos").string()));
    launch({shoot});
    ASSERT_TRUE(processEventsUntil([&] { return document().timelapse().frames().size() == 3; }, 20000));
    // The window stays open with no frames, which frees it to take the same folder again in the
    // next step.
    ASSERT_NO_FATAL_FAILURE(deleteAllFrames());
    controller->openFileURLs({shoot});
    EXPECT_TRUE(processEventsUntil([&] { return document().timelapse().frames().size() == 3; }, 20000)) << "while running";
    EXPECT_EQ(documents().size(), 1u);

    ASSERT_NO_FATAL_FAILURE(deleteAllFrames());
    ASSERT_NO_FATAL_FAILURE(quit());
    launch({shoot});
    // Naming the folder must not add a window beside the restored empty one: there is one
    // document, and the 3 frames come into it.
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_TRUE(processEventsUntil([&] { return document().timelapse().frames().size() == 3; }, 20000)) << "after a relaunch";

    ASSERT_NO_FATAL_FAILURE(deleteAllFrames());
    const QUrl clouds = makeFolder("Clouds", 2);
    ASSERT_NO_FATAL_FAILURE(openThroughWelcome(clouds, 2));
    // Used twice, while running and after a relaunch, to check that the window now belongs to the
    // other folder: shoot opens as documents()[1], and the first window keeps its 2 frames.
    const auto namedAgainOpensItsOwnWindow = [&] {
        controller->openFileURLs({shoot});
        ASSERT_EQ(documents().size(), 2u) << "the window of the other folder is not brought forward";
        EXPECT_TRUE(processEventsUntil([&] { return documents()[1]->timelapse().frames().size() == 3; }, 20000));
        EXPECT_EQ(document().timelapse().frames().size(), 2u);
    };
    ASSERT_NO_FATAL_FAILURE(namedAgainOpensItsOwnWindow());
    // Closed so that just the window of the other folder is saved and comes back, which lets the
    // lambda expect two windows again.
    ASSERT_TRUE(documents()[1]->documentWindowController().window()->close());
    ASSERT_NO_FATAL_FAILURE(quit());
    launch();
    ASSERT_NO_FATAL_FAILURE(waitForRestoredWindow());
    namedAgainOpensItsOwnWindow();
}

#ifdef VELLORA_SLOW_FOLDER_SHIM
// Relaunched with its photos on a disk slow to answer, the window's transform
// is reset from the Edit menu before they are back, and the user quits: the
// window file holds the reset, with the frames it waits for.
TEST_F(RelaunchOwnProcessTest, AnEditDuringASlowRestorationIsSavedByAQuitBeforeItEnds)
{
    // Runs in a child process with the slow disk shim loaded. The first launch comes before
    // SlowFolder is made, so the photos open and the baseline is saved without delay.
    const auto editThenQuit = [this] {
        const QUrl shoot = makeFolder("shoot-slow", 3);
        launch();
        ASSERT_NO_FATAL_FAILURE(openPhotos(shoot.toLocalFile().toStdString(), 3));
        auto transform = document().timelapse().imageTransform();
        transform.rotation = vellora::ImageTransform::Rotation::left;
        document().timelapse().setImageTransform(transform);
        ASSERT_TRUE(processEventsUntil([&] { return savesEdition(document().timelapse().edition()); }));
        const corvane::Json before = savedState();
        ASSERT_NO_FATAL_FAILURE(quit());

        const vellora_testing::SlowFolder slow(files.path(), "shoot");
        launch();
        // Once the folder has been asked for, the restoration is known to be held up there, and
        // the edit below falls in the middle of it.
        ASSERT_TRUE(processEventsUntil([&] { return !slow.asked().empty(); }));
        ASSERT_TRUE(document().isRestoring());
        documentWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(documentWindow()));
        auto* reset = menuItem(vellora::DocumentWindowActions::resetTransform);
        ASSERT_TRUE(reset);
        // The item's enabled state is brought up to date first, since triggering a disabled action
        // does nothing in Qt.
        reset->validate();
        ASSERT_TRUE(reset->isEnabled());
        reset->trigger();
        // The quit has to come before letGo, or the photos could arrive and the restoration end
        // before the window is saved.
        ASSERT_NO_FATAL_FAILURE(quit());
        const corvane::Json saved = savedState();
        EXPECT_EQ(saved.at(Document::framesKey), before.at(Document::framesKey));
        // The rotation to the left was in the file before; a transform equal to a default one
        // shows that the reset replaced it.
        EXPECT_EQ(corvane::JsonCoding<vellora::TimelapseEdition>::decode(saved.at(Document::editionKey), {}).imageTransform, vellora::ImageTransform());
        slow.letGo();
    };
    // Has to be in scope when EXPECT_EXIT starts the child, as it is what gets the shim loaded
    // there.
    const vellora_testing::PreloadInChildren slowDisk(VELLORA_SLOW_FOLDER_SHIM);
    // Failures recorded in a child do not reach the parent by themselves, so they are turned into
    // the exit code, and 0 means none. _Exit ends the child without running static destructors.
    EXPECT_EXIT(std::_Exit(vellora_testing::failuresInChild(editThenQuit)), testing::ExitedWithCode(0), "");
}
#endif

#ifdef VELLORA_SLOW_FOLDER_SHIM
// Launched with a folder on a disk slow to answer, the user quits before its
// photos come; at the next launch the disk answers, and they come.
TEST_F(RelaunchOwnProcessTest, PhotosAQuitLeftOnASlowDiskComeAtTheNextLaunchThatNamesTheirFolder)
{
    const auto quitThenRelaunch = [this] {
        const QUrl shoot = makeFolder("shoot-slow", 3);
        // Made before the launch, unlike in the test above, so that the import itself is what
        // waits.
        const vellora_testing::SlowFolder slow(files.path(), "shoot");
        launch({shoot});
        ASSERT_TRUE(processEventsUntil([&] { return !slow.asked().empty(); }));
        ASSERT_TRUE(document().timelapse().frames().empty());
        documentWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(documentWindow()));
        // The import counts as work under way: the quit asks, and is told to quit anyway.
        unexpectedAlerts.answer(platform::ModalResponse::alertSecondButton);
        // Counted before the key is sent, so that the exit it causes is the one waited for.
        const int before = exits;
        QTest::keyClick(documentWindow(), Qt::Key_Q, Qt::ControlModifier);
        ASSERT_TRUE(processEventsUntil([&] { return exits == before + 1; }));
        endAfterQuit();
        EXPECT_FALSE(savedState().contains(Document::openedKey)) << "the window holds nothing of the folder";

        // Let go after the first session has ended, so the photos can come only in the second one.
        slow.letGo();
        launch({shoot});
        EXPECT_TRUE(processEventsUntil([&] { return document().timelapse().frames().size() == 3; }, 20000));
        // The window saved empty at the quit takes the photos, or none came back; either way there
        // is no second window.
        EXPECT_EQ(documents().size(), 1u);
    };
    const vellora_testing::PreloadInChildren slowDisk(VELLORA_SLOW_FOLDER_SHIM);
    EXPECT_EXIT(std::_Exit(vellora_testing::failuresInChild(quitThenRelaunch)), testing::ExitedWithCode(0), "");
}
#endif

// Each ending has to commit the text still being typed in a field before the window is saved. The
// typed 4 is therefore looked for in the file, after the application has ended.
TEST_F(RelaunchOwnProcessTest, AValueTypedButNotCommittedIsSavedByAQuitAndByATerminationSignal)
{
    vellora_testing::writePhotoFrames(files, 3);
    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const std::vector<Ending> endings = {
        {"the quit key", [&] { quit(); }},
        {"a termination signal", [&] {
            // The handling has to be in place before the signal is raised, since SIGTERM by
            // default would end the test process itself.
            lifecycle->quitOnTerminationSignals();
            const int before = exits;
            std::raise(SIGTERM);
            ASSERT_TRUE(processEventsUntil([&] { return exits == before + 1; })) << "the signal quits";
            endAfterQuit();
        }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        // The second round needs a fresh window. The one saved by the first would come back with 4
        // passes already committed, and the check that the value differs from 4 would fail.
        std::filesystem::remove_all(windowsFolder().toStdString());
        launch();
        ASSERT_NO_FATAL_FAILURE(openPhotos(files.path() / "photos", 3));
        ASSERT_TRUE(click(TextLocalizer::localize("ToolbarBlendingSectionTitle")));
        ASSERT_TRUE(waitForSection(DocumentContentSection::blending));
        // A method is chosen first, and the test then waits for the passes field to be enabled, as
        // it cannot be typed into before that.
        ASSERT_TRUE(choosePopUpItem(*control<QComboBox>(TextLocalizer::localize("BlendingContentDeflickeringMethodTitle")), TextLocalizer::localize("ProfileKeyDEFLuminance")));
        auto* passes = control<QLineEdit>(TextLocalizer::localize("BlendingContentDeflickeringPassesTitle"));
        ASSERT_TRUE(passes && processEventsUntil([&] { return passes->isEnabled(); }));
        const int committed = document().timelapse().imageDeflickering().passes;
        // If the committed value were 4 already, finding 4 in the file would prove nothing.
        ASSERT_NE(committed, 4);
        passes->setFocus();
        passes->selectAll();
        QTest::keyClicks(passes, QStringLiteral("4"));
        // No Return is pressed and the focus stays in the field, so the document still holds the
        // old number at this point.
        ASSERT_EQ(document().timelapse().imageDeflickering().passes, committed) << "typed, not committed";

        ending.end();
        // A fatal assertion inside an ending leaves only its lambda, so the test has to stop here
        // itself.
        if (HasFatalFailure())
            return;
        EXPECT_EQ(savedState().at(Document::editionKey).at("image_deflickering").at("passes"), 4);
    }
}

TEST_F(RelaunchOwnProcessTest, AWindowFileSetAsideOpensNoWindowAndDoesNotComeBack)
{
    struct Case {
        const char* name;
        std::string damaged;
        std::vector<std::string> goodWindows;
    };
    const std::string cutShort = "{\"Frames\": [";
    // The files fail in different ways: text that ends too early, valid JSON with every value of
    // the wrong type, and a frame list with nothing in it that is a file.
    const std::vector<Case> cases = {
        {"nothing else saved: the usual untitled window", cutShort, {}},
        {"beside a window that comes back: that one alone", cutShort, {"GOOD"}},
        {"every value of the wrong type", R"({"Frames": 5, "Edition": "text", "Export": [1, 2], "Section": 7, "WindowFrame": "wide"})", {}},
        {"only frames that are no files", R"({"Frames": ["https://example.com/a.jpg", 7], "Section": "blending"})", {"GOOD"}},
    };
    // The good window is in the blending section while a new untitled one starts in frames, so the
    // section shown tells which of them opened.
    corvane::Json good = {{Document::sectionKey, "blending"}};
    good[Document::exportKey] = corvane::JsonCoding<vellora::TimelapseExport>::encode(vellora::TimelapseExport(), {});
    for (const Case& saved : cases) {
        SCOPED_TRACE(saved.name);
        std::filesystem::remove_all(windowsFolder().toStdString());
        files.write("windows/DAMAGED.json", saved.damaged);
        for (const std::string& name : saved.goodWindows)
            files.write("windows/" + name + ".json", good.dump());

        // The first launch sets the file aside; the second shows that it is not taken up again and
        // that the number of windows stays at one.
        for (const char* launchNumber : {"first launch", "next launch"}) {
            SCOPED_TRACE(launchNumber);
            launch();
            ASSERT_EQ(documents().size(), 1u);
            EXPECT_TRUE(documentWindow()->isVisible());
            // Without a good file an untitled window opens in its place; with one, the window is
            // in the blending section that was saved.
            EXPECT_EQ(document().section(), saved.goodWindows.empty() ? DocumentContentSection::frames : DocumentContentSection::blending);
            ASSERT_NO_FATAL_FAILURE(quit());
            if (HasFatalFailure())
                return;
            EXPECT_FALSE(std::filesystem::exists(files.path() / "windows/DAMAGED.json")) << "no window is saved under its name";
            EXPECT_TRUE(std::filesystem::exists(files.path() / "windows/DAMAGED.json.damaged"));
            // extension() gives the last part of a name only, so DAMAGED.json.damaged is not
            // counted. What remains is the file of the one window that was open at the quit.
            std::size_t windowFiles = 0;
            for (const auto& entry : std::filesystem::directory_iterator(files.path() / "windows"))
                windowFiles += entry.path().extension() == ".json";
            EXPECT_EQ(windowFiles, 1u);
        }
    }
}

} // namespace
