/*
 * Drives the application controller through launches, restored windows, quits, alerts and menus,
 * over the fixture's scripted kit and temporary folder. A test first writes the saved windows or
 * settings that a launch reads, then calls launch() and turns the main loop until the awaited
 * state shows. Quits go through the lifecycle, whose exit callback counts them and leaves the main
 * loop, so a test can look at what was saved or asked afterwards. Cases that end a process or need
 * one of their own use a death test or run this test program again as a child, which reports
 * through its exit code or standard output.
 */
#include "AppControllerFixture.h"

#include "../DocumentWindowFixture.h"
#include "../FrameImages.h"
#include "../PhotoFrames.h"
#include "../views/adjustments/AdjustmentPanelFixture.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/application/MainMenu.h"
#include "Vellora/app/common/ItemAction.h"
#include "Vellora/app/preferences/PreferencesController.h"
#include "Vellora/app/sections/adjustments/AdjustmentsSection.h"
#include "Vellora/app/sections/adjustments/AdjustmentsView.h"
#include "Vellora/app/sections/frames/FramePreviewLoader.h"
#include "Vellora/app/sections/frames/FramesDisplayViewController.h"
#include "Vellora/app/sections/frames/FramesSection.h"
#include "Vellora/app/sections/frames/FramesView.h"
#include "Vellora/app/sections/transforms/TransformsSection.h"
#include "Vellora/app/sections/welcome/WelcomeSection.h"
#include "Vellora/app/views/frames/FrameSetView.h"
#include "Vellora/app/views/frames/FrameThumbnailQueue.h"
#include "Vellora/app/views/player/CropFramePlayerEditorToolView.h"
#include "Vellora/app/views/player/FramePlayerControlsView.h"
#include "Vellora/app/views/player/FramePlayerControlsViewController.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/model/FrameImporter.h"
#include "Vellora/model/RunningJobs.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/model/TimelapseExport.h"
#include "Vellora/output/ContentExporter.h"
#include "Vellora/output/LuminanceReader.h"
#include "Vellora/output/PreviewFolder.h"
#include "Vellora/profiles/ProfileManager.h"

#include "Corvane/controls/WindowHelpers.h"
#include "Corvane/foundation/coding/JsonCoding.h"
#include "Corvane/foundation/dates/BundleVersion.h"
#include "Corvane/graphics/RectGeometry.h"
#include "Platform/appkit/AlertPresenter.h"
#include "Platform/appkit/MessageBoxAlertPresenter.h"
#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/ActionRouter.h"
#include "Platform/appkit/RoutedAction.h"
#include "Platform/appkit/Sheet.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/foundation/UserDefaults.h"
#include "Quillory/feedback/QYSystemProfile.h"
#include "Quillory/marketing/DesktopMarketingInterfaceController.h"
#include "Quillory/windows/DesktopAboutAppWindowController.h"
#include "Quillory/windows/DesktopJoinNewsletterWindowController.h"
#include "Quillory/windows/DesktopSendMessageWindowController.h"
#include "testing/FileSizeLimit.h"
#include "testing/MenuItemOnTheBus.h"
#include "testing/PaintCounter.h"
#include "testing/ScriptedAlertPresenter.h"
#include "testing/StuckRead.h"
#include "testing/WindowGrab.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtGui/QAccessible>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <functional>

using vellora::AppController;
using vellora::Document;
using vellora::DocumentContentSection;
using vellora::TextLocalizer;
using vellora_testing::AppControllerFixture;
using vellora_testing::KitScript;
using vellora_testing::processEventsUntil;

namespace {

// The menu bar is made once per process and a launch takes items off it for
// good, so each of these tests runs in a process of its own.
using AppControllerOwnProcessTest = AppControllerFixture;

// The routed items of a window's menu bar by action, submenus included.
std::map<QByteArray, platform::RoutedAction*> menuItems(QWidget* window)
{
    // The search for items is recursive, which is how those of submenus get in. The map holds one
    // item for an action, the last one found. The window must have a menu bar, as the pointer to
    // it is used without a check.
    std::map<QByteArray, platform::RoutedAction*> items;
    for (auto* item : window->findChild<QMenuBar*>()->findChildren<platform::RoutedAction*>())
        items[item->action()] = item;
    return items;
}

// Validates first because the enabled state alone may date from an earlier validation, before a
// capability or the document changed.
bool isEnabledAfterValidation(platform::RoutedAction* item)
{
    item->validate();
    return item->isEnabled();
}

// The log carries the proof of the order: the scripted update manager adds ", configured" to its
// first entry when the kit already has its configuration, and ", window shown" when a top-level
// widget is visible. The exact text compared below therefore says that the configuration was there
// and that no window was.
TEST_F(AppControllerOwnProcessTest, ALaunchSetsTheKitUpFirstThenShowsOneUntitledWelcomeWindow)
{
    launch();

    ASSERT_EQ(documents().size(), 1u);
    QWidget* shown = window(0);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), TextLocalizer::localize(QStringLiteral("UntitledDocument")));
    EXPECT_TRUE(qobject_cast<vellora::WelcomeSection*>(documents()[0]->documentWindowController().documentContentViewController()));
    auto* openFolder = shown->findChild<QAbstractButton*>(QStringLiteral("welcome.toolbarOpenFolder"));
    ASSERT_TRUE(openFolder);
    EXPECT_TRUE(openFolder->isVisibleTo(shown));
    EXPECT_TRUE(shown->findChild<QMenuBar*>()) << "each document window has its menu bar";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(shown, QStringLiteral("welcome-window")).isEmpty());

    // The kit had its configuration before its launch began, and before any window showed.
    EXPECT_EQ(script.log, (std::vector<std::string>{"will finish, configured", "did finish", "active"}));
    const auto& configuration = *kit.configuration();
    EXPECT_EQ(configuration.marketingFilename, QStringLiteral("Quillory"));
    EXPECT_EQ(configuration.marketingTableName, QStringLiteral("Quillory"));
    EXPECT_EQ(configuration.referencesFilename, QStringLiteral("acknowledgements"));
    EXPECT_EQ(configuration.groupUserDefaults, &platform::UserDefaults::appGroup());
    EXPECT_FALSE(configuration.feedbackKey.has_value()) << "the key comes from the build, and the test build has none";
    EXPECT_FALSE(configuration.currentProductName.has_value());
    EXPECT_FALSE(configuration.checkForUpdatesAtLaunch.has_value());
    EXPECT_TRUE(static_cast<bool>(configuration.openFileURLsHandler));
}

TEST_F(AppControllerOwnProcessTest, FoldersNamedAtLaunchOpenAsFramesInPlaceOfTheUntitledWindow)
{
    // Real pictures, so that the grab shows what a user sees of them.
    vellora_testing::sceneFrames(files.path() / "Harbour", 3);
    launch({QUrl::fromLocalFile(QString::fromStdString((files.path() / "Harbour").string()))});
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_TRUE(window(0)->isVisible());
    EXPECT_TRUE(processEventsUntil([&] { return documents()[0]->timelapse().frames().size() == 3; }));
    // Named after the folder, as when it is chosen in the import panel.
    EXPECT_EQ(documents()[0]->timelapse().timelapseExport().filename, QStringLiteral("Harbour"));
    EXPECT_TRUE(processEventsUntil([&] { return window(0)->windowTitle() == QStringLiteral("Harbour"); })) << window(0)->windowTitle().toStdString();
    EXPECT_EQ(documents()[0]->displayName(), QStringLiteral("Harbour"));
    const vellora::DocumentWindowController& shown = documents()[0]->documentWindowController();
    // The grab is to show the frames section alone. The wait therefore asks for two things: that
    // the controller reports the frames section, and that the content view is down to one direct
    // child, with no other section's view still beside it.
    EXPECT_TRUE(processEventsUntil([&] {
        return shown.documentContentViewController()->contentSection() == DocumentContentSection::frames
            && shown.opaqueContentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1;
    }));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window(0), QStringLiteral("launched-with-a-folder")).isEmpty());
}

TEST_F(AppControllerOwnProcessTest, FrameFilesNamedAtLaunchNameTheWindowAfterTheirFolder)
{
    makeFolder("Dunes", 2);
    // The files are named one by one and in reverse order, without their folder. The name Dunes
    // can then come only from the folder that holds them, and both files must arrive as frames of
    // a single window.
    launch({QUrl::fromLocalFile(QString::fromStdString((files.path() / "Dunes" / "frame-1.jpg").string())),
            QUrl::fromLocalFile(QString::fromStdString((files.path() / "Dunes" / "frame-0.jpg").string()))});
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_TRUE(processEventsUntil([&] { return documents()[0]->timelapse().frames().size() == 2; }));
    EXPECT_EQ(documents()[0]->timelapse().timelapseExport().filename, QStringLiteral("Dunes"));
    EXPECT_TRUE(processEventsUntil([&] { return window(0)->windowTitle() == QStringLiteral("Dunes"); })) << window(0)->windowTitle().toStdString();
}

TEST_F(AppControllerOwnProcessTest, OpeningFramesReusesAnEmptyDocumentElseOpensAndShowsANewOne)
{
    launch();
    Document* untitled = documents().at(0);
    controller->openFileURLs({makeFolder("Dunes", 3)});
    ASSERT_EQ(documents().size(), 1u) << "the empty window takes the frames";
    // With its three frames the document no longer counts as empty, so the next folder has to open
    // a second one. The check after that makes sure that the first window kept its 3 frames and
    // took none of the other 2.
    ASSERT_TRUE(processEventsUntil([&] { return untitled->timelapse().frames().size() == 3; }));

    controller->openFileURLs({makeFolder("Clouds", 2)});
    ASSERT_EQ(documents().size(), 2u);
    Document* opened = documents().at(1);
    EXPECT_TRUE(opened->hasWindowController());
    EXPECT_TRUE(window(1)->isVisible()) << "never a document without a window";
    EXPECT_TRUE(processEventsUntil([&] { return opened->timelapse().frames().size() == 2; }));
    EXPECT_EQ(untitled->timelapse().frames().size(), 3u);

    // A document controller that no application controller has set up makes no document, and
    // openFrames then answers null instead of giving back a document without a window.
    platform::DocumentController withoutFactory;
    EXPECT_EQ(Document::openFrames(withoutFactory, {makeFolder("Fog", 1)}), nullptr);
}

// However the folder is named, through a link or not, its window is the one that comes forward.
TEST_F(AppControllerOwnProcessTest, AFolderNamedThroughALinkBringsForwardTheWindowMadeFromIt)
{
    launch();
    const QUrl folder = makeFolder("Dunes", 3);
    // The first opening goes through the link, so the window is made from the link's path. The
    // loop further down then names the folder by its real path and by the link, which covers both
    // a different and an identical spelling.
    const auto link = files.path() / "Dunes link";
    std::filesystem::create_directory_symlink(folder.toLocalFile().toStdString(), link);
    controller->openFileURLs({QUrl::fromLocalFile(QString::fromStdString(link.string()))});
    ASSERT_TRUE(processEventsUntil([&] { return documents()[0]->timelapse().frames().size() == 3; }));
    // Another folder's window in front.
    controller->openFileURLs({makeFolder("Fog", 2)});
    ASSERT_EQ(documents().size(), 2u);
    ASSERT_TRUE(processEventsUntil([&] { return window(1)->isActiveWindow(); }));
    for (const QUrl& named : {folder, QUrl::fromLocalFile(QString::fromStdString(link.string()))}) {
        SCOPED_TRACE(named.toString().toStdString());
        window(1)->activateWindow();
        // Without this wait the last check of the loop would prove little: on the second pass
        // window 0 is still in front from the first one, and would pass as raised without anything
        // having happened.
        ASSERT_TRUE(processEventsUntil([&] { return window(1)->isActiveWindow(); }));
        controller->openFileURLs({named});
        EXPECT_EQ(documents().size(), 2u);
        EXPECT_TRUE(processEventsUntil([&] { return window(0)->isActiveWindow(); }));
    }
}

TEST_F(AppControllerOwnProcessTest, FoldersNamedAtLaunchOpenInAWindowOfTheirOwnBesideRestoredAndEarlierOnes)
{
    // The last session's window holds the folder's frames, and the folder is named again.
    // Real photos, so that the grabs show what a user sees of them.
    const std::vector<vellora::TimelapseFrame> photos = vellora_testing::writePhotoFrames(files, 3);
    const QUrl folder = QUrl::fromLocalFile(QString::fromStdString((files.path() / "photos").string()));
    // The saved window is written by hand with nothing but its frames, as a list of URL strings.
    // It has to be in the folder before the launch, which is when saved windows are read.
    corvane::Json frames = corvane::Json::array();
    for (const vellora::TimelapseFrame& photo : photos)
        frames.push_back(photo.url().toString().toStdString());
    files.write("windows/SAVED.json", corvane::Json{{Document::framesKey, frames}}.dump());

    launch({folder});
    // The restored window comes first and the one for the named folder second, which the indexes
    // below rely on. Both end up with the same 3 photos, one set from the saved state and one from
    // the import.
    ASSERT_EQ(documents().size(), 2u) << "a window whose frames are still being checked is not empty";
    ASSERT_TRUE(processEventsUntil([&] { return !documents()[0]->isRestoring() && documents()[1]->timelapse().frames().size() == 3; }));
    EXPECT_EQ(documents()[0]->timelapse().frames().size(), 3u) << "the restored window keeps its frames once";
    for (std::size_t shown : {0u, 1u}) {
        // A section on screen is not enough for the grab: the frame view must also hold an image
        // and the section must have no frame item left to load. Decoding real photos takes time,
        // hence the longer limit of 20 seconds.
        EXPECT_TRUE(processEventsUntil([&] {
            const auto* section = qobject_cast<vellora::FramesSection*>(documents()[shown]->documentWindowController().documentContentViewController());
            return section && section->isOnScreen() && section->framesView()->frameSetView()->image() && !section->isLoadingFrameItem();
        }, 20000)) << "window " << shown << " shows its first photo";
    }
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window(0), QStringLiteral("relaunch-restored-window")).isEmpty());
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window(1), QStringLiteral("relaunch-folder-window")).isEmpty());

    // A second launch hands its folder over while the first one's frames are on their way.
    controller->openFileURLs({makeFolder("Clouds", 2)});
    // This call follows the one before it without a turn of the loop between them. The Clouds
    // window has no frames yet at that moment, but it must not be taken for an empty one, so Fog
    // gets the fourth window.
    controller->openFileURLs({makeFolder("Fog", 1)});
    ASSERT_EQ(documents().size(), 4u);
    ASSERT_TRUE(processEventsUntil([&] { return documents()[3]->timelapse().frames().size() == 1; }));
    EXPECT_EQ(documents()[2]->timelapse().frames().size(), 2u);
    EXPECT_EQ(documents()[2]->timelapse().timelapseExport().filename, QStringLiteral("Clouds"));
}

// What a window without frames saves besides its place and section: its settings.
corvane::Json emptyWindowState()
{
    return corvane::Json{{Document::exportKey, corvane::JsonCoding<vellora::TimelapseExport>::encode(vellora::TimelapseExport(), {})}};
}

// The saved state of a window with three frames (the third deleted since), the
// rate section and keyframes at frames 0 and 1.
corvane::Json savedWindow(vellora_testing::TemporaryFolder& files)
{
    std::vector<vellora::TimelapseFrame> frames;
    for (int index = 0; index < 3; ++index)
        frames.emplace_back(QUrl::fromLocalFile(QString::fromStdString(files.write("saved/frame-" + std::to_string(index) + ".jpg", "x").string())));
    // A real document encodes the state, so the test does not have to repeat the format by hand.
    // It belongs to no document controller and lives only as long as this function.
    Document saved;
    saved.makeWindowControllers();
    saved.timelapse().setFrames(frames);
    auto edition = saved.timelapse().edition();
    // Both keyframes sit on frames that survive. The file deleted below is the third, index 2, so
    // the keyframes at 0 and 1 should come back unchanged.
    edition.colorAdjustment.exposureAdjust.toggleKey(0);
    edition.colorAdjustment.exposureAdjust.toggleKey(1);
    saved.timelapse().setEdition(edition);
    saved.setSection(DocumentContentSection::preview);
    // Encoded while the three files still exist. The state then names three frames, and deleting
    // one afterwards is what makes the restoration find 2 and report 1 missing.
    const corvane::Json state = saved.encodeRestorableState();
    // Setting frames made the player ask for a render. It is paused and its queue runs empty
    // before the document goes out of scope at the end of the function.
    saved.framePlayer().pause();
    processEventsUntil([&] { return !saved.framePlayerQueue().isProcessing(); });
    std::filesystem::remove(frames[2].url().toLocalFile().toStdString());
    return state;
}

TEST_F(AppControllerOwnProcessTest, SavedWindowsComeBackInPlaceOfTheUntitledOneAndADamagedFileOpensNoWindow)
{
    // Three files make the case: a full state, one cut off in the middle of its JSON, and a window
    // without frames. Two windows are expected, and as OTHER sorts before SAVED, the one without
    // frames has index 0.
    const corvane::Json state = savedWindow(files);
    files.write("windows/SAVED.json", state.dump());
    files.write("windows/DAMAGED.json", "{\"Frames\": [");
    corvane::Json otherState = emptyWindowState();
    otherState[Document::sectionKey] = "blending";
    files.write("windows/OTHER.json", otherState.dump());

    launch();
    ASSERT_EQ(documents().size(), 2u) << "no untitled window besides the restored ones, none for the damaged file";
    // Saved windows come back in the order of their names.
    Document* other = documents()[0];
    Document* restored = documents()[1];
    EXPECT_TRUE(window(0)->isVisible());
    EXPECT_TRUE(window(1)->isVisible());

    // The window is open before its frames have been checked on disk. Until isRestoring() turns
    // false, neither the number of frames nor the alert about the missing one says anything final.
    ASSERT_TRUE(processEventsUntil([&] { return !restored->isRestoring(); }));
    EXPECT_EQ(restored->timelapse().frames().size(), 2u);
    EXPECT_EQ(restored->timelapse().edition().colorAdjustment.keyframeIndexes(), (std::set<std::int64_t>{0, 1}));
    EXPECT_TRUE(processEventsUntil([&] {
        auto* shown = restored->documentWindowController().documentContentViewController();
        return shown && shown->contentSection() == DocumentContentSection::preview;
    }));
    EXPECT_TRUE(other->timelapse().frames().empty());
    // The frame deleted since is told in its window.
    ASSERT_EQ(unexpectedAlerts.shown().size(), 1u);
    EXPECT_EQ(unexpectedAlerts.shown()[0].window, window(1));
    EXPECT_EQ(unexpectedAlerts.shown()[0].alert.messageText, TextLocalizer::localize("RestoredFrameMissingMessageText", {1}));

    // No save brings the damaged file's window back.
    restoration.saveAll();
    // The file that could not be read is not thrown away. It is kept under its old name with
    // .damaged added, and the old name must stay free even after every window has been saved
    // again.
    EXPECT_FALSE(std::filesystem::exists(files.path() / "windows/DAMAGED.json"));
    EXPECT_TRUE(std::filesystem::exists(files.path() / "windows/DAMAGED.json.damaged"));

    // A window the user closes does not come back.
    ASSERT_TRUE(window(1)->close());
    // Closing the window removes its saved file through the restoration's own writes, so those are
    // waited for before the file is looked for. OTHER.json belongs to the window still open and
    // must stay.
    restoration.waitForWrites();
    EXPECT_TRUE(processEventsUntil([&] { return !std::filesystem::exists(files.path() / "windows/SAVED.json"); }));
    EXPECT_TRUE(std::filesystem::exists(files.path() / "windows/OTHER.json"));
}

TEST_F(AppControllerOwnProcessTest, ASavedWindowNestedBeyondAnyStateIsSetAsideAndTheLaunchGoesOn)
{
    // The text is well-formed JSON, 3000 arrays one inside the other, so this is not the cut-off
    // file of the test before. It has to be turned down for its depth, and the launch must still
    // finish.
    const int depth = 3000;
    files.write("windows/NESTED.json", R"({"Edition": )" + std::string(depth, '[') + std::string(depth, ']') + "}");

    launch();
    ASSERT_EQ(documents().size(), 1u) << "the usual untitled window, as nothing came back";
    EXPECT_TRUE(window(0)->isVisible());
    EXPECT_TRUE(script.logged("did finish"));
    restoration.saveAll();
    EXPECT_FALSE(std::filesystem::exists(files.path() / "windows/NESTED.json")) << "the untitled window is saved under a name of its own";
    EXPECT_TRUE(std::filesystem::exists(files.path() / "windows/NESTED.json.damaged"));
}

// The settings are read once per process, when first used: the launch runs in
// a process of its own, over a settings file one value of which does not decode.
TEST_F(AppControllerOwnProcessTest, SettingsLeftOutWhenTheyWereReadAreNamedOnceInTheFrontWindow)
{
    // The body runs in the child process of the death test at the end. A failed EXPECT there would
    // not reach this process, so each check returns through failed(), which prints the reason on
    // standard error and gives exit code 1; 0 means that everything held.
    const auto launchOverASettingThatDoesNotDecode = [this] {
        const auto failed = [](const QString& what) {
            std::fprintf(stderr, "%s\n", qPrintable(what));
            return 1;
        };
        // The settings file is written before anything asks for the standard settings, since their
        // first use reads it. The folder may not exist yet in the test's configuration location,
        // so it is made here.
        const auto folder = std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) / "vellora";
        std::filesystem::create_directories(folder);
        // LaunchCount claims to be an integer and holds the text "seven", so it is the one value
        // that cannot be decoded. Theme is a proper string and must survive, and the alert must
        // not mention it.
        std::ofstream(folder / (std::string(platform::UserDefaults::standardSuiteName) + ".json"))
            << R"({"LaunchCount": {"type": "integer", "value": "seven"}, "Theme": {"type": "string", "value": "dusk"}})";
        // The real alert, so that it can be seen.
        const auto scripted = platform::AlertPresenter::replace(nullptr);
        launch();
        if (platform::UserDefaults::standard().stringForKey("Theme") != QStringLiteral("dusk"))
            return failed(QStringLiteral("the other values are lost"));
        QMessageBox* alert = nullptr;
        // The real message box is a child of the front window, so it is found by searching there.
        // The pointer is set inside the condition and used after it, which is why it is declared
        // outside.
        if (!processEventsUntil([&] {
                alert = window(0)->findChild<QMessageBox*>();
                return alert && alert->isVisible();
            }))
            return failed(QStringLiteral("no alert in the front window"));
        const QString informative = alert->informativeText();
        // Four conditions in one: the singular headline, the name of the bad value in curly
        // quotes, no mention of the good one, and the ".corrupt-" part of the name under which the
        // unreadable file was kept.
        if (alert->text() != TextLocalizer::localize(QStringLiteral("SettingsSetAsideOneMessageText")) || !informative.contains(QStringLiteral("“LaunchCount”"))
            || informative.contains(QStringLiteral("Theme")) || !informative.contains(QStringLiteral(".corrupt-")))
            return failed(QStringLiteral("the alert names the wrong values or no kept file: ") + alert->text() + QLatin1Char(' ') + informative);
        if (vellora_testing::saveWindowGrab(alert, QStringLiteral("settings-left-out")).isEmpty())
            return failed(QStringLiteral("no grab of the alert"));
        alert->buttons().first()->click();
        if (!processEventsUntil([&] { return !alert->isVisible(); }))
            return failed(QStringLiteral("the alert stays"));

        // Asking for the same report again must show nothing. The condition below is never met, so
        // the loop simply turns for the full 200 ms and gives a second alert time to appear.
        controller->reportSetAsideSettings(platform::UserDefaults::standard());
        processEventsUntil([] { return false; }, 200);
        // The box that was dismissed may still exist as a child of the window, so finding one is
        // no failure. Only a visible one means that the user was told twice.
        const auto boxes = window(0)->findChildren<QMessageBox*>();
        if (std::any_of(boxes.cbegin(), boxes.cend(), [](const QMessageBox* box) { return box->isVisible(); }))
            return failed(QStringLiteral("told twice"));
        return 0;
    };
    // _Exit ends the child with the result and runs no destructors or exit handlers, so the child
    // does not clean up the fixture it shares with this process. Any code but 0 fails the test,
    // and the printed reason is shown with it.
    EXPECT_EXIT(std::_Exit(launchOverASettingThatDoesNotDecode()), testing::ExitedWithCode(0), "");
}

// The stored profiles are read once per process, when the profiles sheet first
// needs them: the launch runs in a process of its own.
TEST_F(AppControllerOwnProcessTest, AStoredProfileListNestedBeyondAnyListOpensTheProfilesSheetEmptyAndSaysSo)
{
    // Works like the settings test above: the checks run in the death test's child and answer with
    // an exit code, with the reason on standard error.
    const auto openProfilesOverADeepList = [this] {
        const auto failed = [](const QString& what) {
            std::fprintf(stderr, "%s\n", qPrintable(what));
            return 1;
        };
        const int depth = 120000;
        // A profile whose name is that deep, followed by its other members.
        const QByteArray deep = R"([{"name": )" + QByteArray(depth, '[') + QByteArray(depth, ']') + R"(, "description": "", "edition": {}}])";
        // Stored as raw bytes under the profile manager's own key, and before the launch, because
        // the list is parsed when the profiles are first needed. The JSON is well formed; only the
        // depth of the name makes it unusable.
        platform::UserDefaults::standard().setObject(vellora::ProfileManager::userDefaultsKey(), platform::PropertyListValue(deep));
        // The real alert, so that it can be seen.
        const auto scripted = platform::AlertPresenter::replace(nullptr);
        launch();
        auto& documentWindow = documents().at(0)->documentWindowController();
        // Chosen as a user does, in the front window, whose menu validates its items as it opens.
        window(0)->activateWindow();
        if (!QTest::qWaitForWindowActive(window(0)))
            return failed(QStringLiteral("the window is not in front"));
        platform::RoutedAction* profiles = menuItems(window(0)).at(vellora::DocumentWindowActions::showProfileWindow);
        // The map gives the item as it stands, so it is validated first, as opening the menu would
        // do. Triggering a disabled action does nothing, and the test would then fail later with a
        // less clear reason.
        if (!isEnabledAfterValidation(profiles))
            return failed(QStringLiteral("Profiles... is disabled"));
        profiles->trigger();
        if (!processEventsUntil([&] { return documentWindow.hasSheet(); }))
            return failed(QStringLiteral("no profiles sheet"));
        QDialog* sheet = documentWindow.sheetWindowController();
        // The sheet must open with an empty list instead of a partly read one. This is checked
        // before the alert, so a wrong list is reported as such.
        if (!vellora::ProfileManager::shared().profiles().empty())
            return failed(QStringLiteral("profiles out of a list that is none"));
        QMessageBox* alert = nullptr;
        if (!processEventsUntil([&] {
                // The box is looked for in the sheet, not in the document window: the sheet is in
                // front, and the message about the kept list belongs to it.
                alert = sheet->findChild<QMessageBox*>();
                return alert && alert->isVisible();
            }))
            return failed(QStringLiteral("the kept list is not named"));
        if (alert->text() != TextLocalizer::localize(QStringLiteral("ProfileWindowDamagedListMessageText")))
            return failed(QStringLiteral("another alert: ") + alert->text());
        if (vellora_testing::saveWindowGrab(alert, QStringLiteral("profiles-deep-stored-list")).isEmpty())
            return failed(QStringLiteral("no grab of the alert"));
        alert->buttons().first()->click();
        return 0;
    };
    EXPECT_EXIT(std::_Exit(openProfilesOverADeepList()), testing::ExitedWithCode(0), "");
}

// One value left out is named in the singular, several in the plural; ours
// by the names the user knows them by, others by their keys, in the order
// the file holds them.
TEST_F(AppControllerOwnProcessTest, TheSettingsAlertSpeaksOfOneValueOrOfSeveral)
{
    launch();
    // In each row the bad values are of one of two kinds: an object whose value does not match its
    // type, such as an integer holding "seven", or a bare value without type, such as 7 or "fast".
    // The first two rows use unknown keys, named as they are; the last two use known preferences,
    // named by their titles.
    const struct {
        const char* suite;
        const char* content;
        const char* headline;
        const char* start;
    } cases[] = {
        {"test.one-bad-value", R"({"Answer": {"type": "integer", "value": "seven"}, "Name": {"type": "string", "value": "kept"}})",
         "One of your settings could not be read.",
         "“Answer” could not be read and now has its usual value; your other settings are as you left them."},
        {"test.two-bad-values", R"({"Answer": {"type": "integer", "value": "seven"}, "Launches": 7, "Name": {"type": "string", "value": "kept"}})",
         "Some of your settings could not be read.",
         "“Answer”, “Launches” could not be read and now have their usual values; your other settings are as you left them."},
        {"test.a-preference", R"({"PrefersPlaySoundEffect": {"type": "integer", "value": "seven"}})", "One of your settings could not be read.",
         "“Play a sound when an export ends” could not be read and now has its usual value;"},
        {"test.two-of-ours", R"({"PrefersOverwriteFiles": 7, "LastContentEncodingFPS": "fast"})", "Some of your settings could not be read.",
         "“Replace existing files of the same name”, “Last used: frame rate” could not be read and now have their usual values;"},
    };
    const auto folder = std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) / "vellora";
    std::filesystem::create_directories(folder);
    for (const auto& [suite, content, headline, start] : cases) {
        SCOPED_TRACE(suite);
        // The stream is a temporary, destroyed at the end of the statement. The file is thus
        // written and closed before the settings are read from it on the next line. Each row has a
        // suite of its own, so no row sees values read for another.
        std::ofstream(folder / (std::string(suite) + ".json")) << content;
        platform::UserDefaults* settings = platform::UserDefaults::suite(suite);
        ASSERT_NE(settings, nullptr);
        // Made anew for each row, so that its list of shown alerts starts empty and the first
        // entry belongs to this row.
        vellora_testing::ScriptedAlertPresenter alerts;
        controller->reportSetAsideSettings(*settings);
        ASSERT_EQ(alerts.shown().size(), 1u);
        EXPECT_EQ(alerts.shown()[0].alert.messageText, QString::fromUtf8(headline));
        const QString informative = alerts.shown()[0].alert.informativeText;
        // Only the beginning is compared, because the text goes on with the name of the kept file,
        // which is checked separately for its ".corrupt-" part.
        EXPECT_TRUE(informative.startsWith(QString::fromUtf8(start))) << informative.toStdString();
        EXPECT_TRUE(informative.contains(QStringLiteral(".corrupt-"))) << "the kept file is named";
    }
}

// The frame is stored as two pairs, origin and size. A rectangle at 40, 30 of 920 by 610 becomes
// [[40, 30], [920, 610]]. The same helper gives the expected value at the end of the next test, so
// both sides use one format.
corvane::Json savedFrame(const QRect& frame)
{
    corvane::Json state = emptyWindowState();
    state[Document::windowFrameKey] = {{frame.x(), frame.y()}, {frame.width(), frame.height()}};
    return state;
}

TEST_F(AppControllerOwnProcessTest, WindowsComeBackOnAScreenThatExistsAtTheTopLeftOfOneNarrowerThanTheirMinimumAndNewOnesStepFromThem)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Placed relative to the available area and not to 0, 0, as a screen may start elsewhere. Its
    // file name sorts after ELSEWHERE, so this window has index 1 and the one from the vanished
    // screen index 0.
    const QRect placed(available.topLeft() + QPoint(40, 30), QSize(920, 610));
    files.write("windows/PLACED.json", savedFrame(placed).dump());
    // Left on a screen that is no longer there.
    files.write("windows/ELSEWHERE.json", savedFrame(QRect(-20000, -20000, 1000, 700)).dump());

    launch();
    ASSERT_EQ(documents().size(), 2u);
    // The test screen is narrower than a window's minimum: the window is at
    // the left and top edges of its area, as large as the area allows and its
    // minimum asks, its title bar on screen.
    const QMargins margins = corvane::frameMargins(*window(1));
    const QRect room = available.marginsRemoved(margins);
    // The rest of the test depends on this. On a screen wide enough for the minimum the window
    // would keep its saved place, and the expected rectangle below would be wrong.
    ASSERT_LT(room.width(), window(1)->minimumWidth());
    // The order of the two size steps decides who wins. The saved size is first cut down to the
    // room and then raised to the minimum; as the room is narrower than the minimum, the expected
    // width is the minimum. The origin is the corner of the room, so the frame's title bar stays
    // inside the area.
    EXPECT_EQ(window(1)->geometry(), QRect(room.topLeft(), placed.size().boundedTo(room.size()).expandedTo(window(1)->minimumSize())));
    EXPECT_TRUE(available.contains(window(1)->frameGeometry().topLeft()));
    const QRect moved = window(0)->geometry();
    EXPECT_TRUE(available.contains(moved.topLeft())) << moved.x() << "," << moved.y();

    // New windows, which do not fit either, open a step down and right of the
    // front one, its title in sight, their own title bars on screen.
    window(1)->activateWindow();
    // The new window takes its place from the front one, so window 1 has to be active before the
    // item is triggered.
    ASSERT_TRUE(processEventsUntil([&] { return window(1)->isActiveWindow(); }));
    menuItems(window(1)).at("newDocument")->trigger();
    ASSERT_EQ(documents().size(), 3u);
    // One step is 28 in both directions. The second new window is measured against the first, so
    // it lies 56 right of and below window 1, which shows that the steps follow the front window
    // and do not pile up on one spot.
    EXPECT_EQ(window(2)->geometry().topLeft(), window(1)->geometry().topLeft() + QPoint(28, 28));
    EXPECT_TRUE(available.contains(window(2)->frameGeometry().topLeft()));
    ASSERT_TRUE(processEventsUntil([&] { return window(2)->isActiveWindow(); }));
    menuItems(window(2)).at("newDocument")->trigger();
    ASSERT_EQ(documents().size(), 4u);
    EXPECT_EQ(window(3)->geometry().topLeft(), window(2)->geometry().topLeft() + QPoint(28, 28));
    EXPECT_TRUE(available.contains(window(3)->frameGeometry().topLeft()));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window(3), QStringLiteral("new-window-on-a-narrow-screen")).isEmpty());

    // Where a user moves and resizes a window is where it comes back.
    const QRect chosen(available.topLeft() + QPoint(90, 70), QSize(950, 640));
    window(2)->setGeometry(chosen);
    // The identifier names the saved file. It is read before the quit, while the document is sure
    // to be there.
    const QString identifier = documents()[2]->identifier();
    lifecycle->terminate();
    std::ifstream saved(files.path() / "windows" / (identifier + QStringLiteral(".json")).toStdString());
    // The last argument turns off exceptions. A missing or broken file then gives a discarded
    // value, which is not an object, and the next line fails the test cleanly.
    const auto state = corvane::Json::parse(saved, nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state.at(Document::windowFrameKey), savedFrame(chosen).at(Document::windowFrameKey));
}

TEST_F(AppControllerOwnProcessTest, QuittingSavesTheOpenWindowsSoTheyComeBack)
{
    launch();
    controller->openFileURLs({makeFolder("Dunes", 2)});
    ASSERT_TRUE(processEventsUntil([&] { return documents()[0]->timelapse().frames().size() == 2; }));
    const QString identifier = documents()[0]->identifier();
    // A document that is still processing would make the quit ask first, and the exit count would
    // stay at 0. The player draws its first frame after the import, so the test waits until that
    // is over.
    ASSERT_TRUE(processEventsUntil([&] { return documentController.processingDocumentsCount() == 0; })) << "the first frame is drawn";

    // The exit callback of the fixture counts and returns, so the test continues here after the
    // quit. By then the saved file must be complete, which is why it is read without waiting.
    lifecycle->terminate();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(script.logged("resign"));
    EXPECT_TRUE(script.logged("terminate"));
    std::ifstream saved(files.path() / "windows" / (identifier + QStringLiteral(".json")).toStdString());
    const auto state = corvane::Json::parse(saved, nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state.at(Document::framesKey).size(), 2u);
}

TEST_F(AppControllerOwnProcessTest, AWindowStateThatCannotBeWrittenIsToldOnceInItsWindowAndTheLastOneWrittenIsKept)
{
    launch();
    controller->openFileURLs({makeFolder("Dunes", 2)});
    ASSERT_TRUE(processEventsUntil([&] { return documents()[0]->timelapse().frames().size() == 2; }));
    const auto file = files.path() / "windows" / (documents()[0]->identifier() + QStringLiteral(".json")).toStdString();
    // Waits for pending writes before reading, so that a half-finished save is never taken for the
    // stored state. While there is no file the result is not an object, which the first wait below
    // uses to tell when a save exists.
    const auto stored = [&] {
        restoration.waitForWrites();
        std::ifstream saved(file);
        return corvane::Json::parse(saved, nullptr, false);
    };
    ASSERT_TRUE(processEventsUntil([&] { return stored().is_object(); }));
    const corvane::Json before = stored();
    vellora::Timelapse& timelapse = documents()[0]->timelapse();
    // Changes the transform through the timelapse, as an edit does. That is enough to mark the
    // window's state as changed and start a save.
    const auto rotated = [&](vellora::ImageTransform::Rotation rotation) {
        auto transform = timelapse.imageTransform();
        transform.rotation = rotation;
        timelapse.setImageTransform(transform);
    };

    vellora_testing::ScriptedAlertPresenter alerts;
    {
        // As on a full disk: not even a state as long as the last one fits.
        const vellora_testing::FileSizeLimit full(static_cast<qint64>(std::filesystem::file_size(file)) - 1);
        rotated(vellora::ImageTransform::Rotation::right);
        ASSERT_TRUE(processEventsUntil([&] { return alerts.shown().size() == 1; }));
        // A second change, whose save fails as well. It must not bring a second alert, which is
        // what the count after the block checks.
        rotated(vellora::ImageTransform::Rotation::left);
        // Three waits for three stages: the loop turns so that the save delay of 10 ms runs out,
        // then the write itself ends, then the loop turns again so that a report of its failure
        // could arrive. Without the last one a second alert might be missed.
        processEventsUntil([] { return false; }, 200);
        restoration.waitForWrites();
        processEventsUntil([] { return false; }, 50);
    }
    ASSERT_EQ(alerts.shown().size(), 1u) << "told once";
    EXPECT_TRUE(alerts.shown()[0].asSheet);
    EXPECT_EQ(alerts.shown()[0].window, window(0));
    EXPECT_EQ(alerts.shown()[0].alert.messageText, TextLocalizer::localize(QStringLiteral("WindowStateNotWrittenMessageText")));
    EXPECT_EQ(alerts.shown()[0].alert.informativeText, TextLocalizer::localize(QStringLiteral("WindowStateNotWrittenInformativeText"),
        {restoration.folder(), QString::fromLocal8Bit(std::strerror(EFBIG))}));
    // The failed saves must leave the earlier content whole, neither cut short nor emptied. The
    // comparison is with the state read before the size limit was set.
    EXPECT_EQ(stored(), before) << "the file keeps the state written last";
    // The presenter is scripted, so no box was ever on screen. One is built from the same alert
    // just for the grab, with a name of its own that goes into the file name.
    std::unique_ptr<QMessageBox> box(platform::MessageBoxAlertPresenter::makeMessageBox(alerts.shown()[0].alert, window(0)));
    box->setObjectName(QStringLiteral("window-state-alert"));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(box.get(), QStringLiteral("not-written")).isEmpty());
    box.reset();

    // The next change that can be written is.
    rotated(vellora::ImageTransform::Rotation::none);
    // Two changes in a row without a turn of the loop. The file has to end up equal to what the
    // document encodes now, so it is the latest state that counts, and the alert count must stay
    // at 1.
    rotated(vellora::ImageTransform::Rotation::right);
    EXPECT_TRUE(processEventsUntil([&] { return stored() == documents()[0]->encodeRestorableState(); }));
    EXPECT_EQ(alerts.shown().size(), 1u);
}

// The application of a child process over the windows folder its parent
// names, saving its windows as the application does.
class AppControllerKilledProcessTest : public AppControllerFixture {
protected:
    // The folder comes from the environment, set by the parent test; when the variable is missing
    // the name is empty and the fixture falls back to its own folder. The save delay is the
    // application's default here, not the 10 ms of the other tests, as the timing of the save is
    // part of what is tested.
    AppControllerKilledProcessTest()
        : AppControllerFixture(qEnvironmentVariable("VELLORA_KILLED_WINDOWS"), platform::WindowRestoration::defaultSaveDelay)
    {
    }
};

// The state saved in the only window file of `folder`; null when there is none yet.
corvane::Json onlySavedWindow(const std::filesystem::path& folder)
{
    // With an error code the iteration over a folder that does not exist yet ends at once instead
    // of throwing. Callers poll this function and test for an object, which covers no folder, no
    // file and unreadable JSON alike.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") {
            std::ifstream saved(entry.path());
            return corvane::Json::parse(saved, nullptr, false);
        }
    }
    return nullptr;
}

// The crop tool of the document's transforms section once it stands over the
// turned frame at rest: rendered for the edition, no glide under way. Null until then.
vellora::CropFramePlayerEditorToolView* cropToolOverTheTurnedFrame(Document& document)
{
    auto* section = qobject_cast<vellora::TransformsSection*>(document.documentWindowController().documentContentViewController());
    if (!section || !section->isOnScreen())
        return nullptr;
    vellora::FramePlayerEditorView& editor = section->framePlayerControlsViewController().controlsView().editorView();
    auto* crop = qobject_cast<vellora::CropFramePlayerEditorToolView*>(editor.toolView());
    const auto& image = editor.shownImage();
    // Four things make up "at rest": the queue is idle, the edition on display is the document's
    // current one, the image is taller than wide, and it is drawn exactly where it belongs. The
    // height test is what shows the turn, as the frames lie on their side before it.
    const bool atRest = !document.framePlayerQueue().isProcessing() && document.framePlayer().displayedEdition() == document.timelapse().edition()
        && image && image->height() > image->width() && editor.shownImageRect() == editor.imageRect();
    return crop && atRest && crop->showsCrop() ? crop : nullptr;
}

// The frames list of the document's frames section once it shows them all; null until then.
QAbstractItemView* shownFramesList(Document& document, std::size_t count)
{
    auto* section = qobject_cast<vellora::FramesSection*>(document.documentWindowController().documentContentViewController());
    if (!section || !section->isOnScreen())
        return nullptr;
    QAbstractItemView* list = section->framesDisplayViewController().itemView();
    // The row count is part of the condition because the list may still show the old rows after a
    // frame was removed. A click placed on such a list would hit the wrong row.
    return list->isVisible() && std::size_t(list->model()->rowCount()) == count ? list : nullptr;
}

// Run as a child process by the next test: opens the frames its parent
// names, waits for their save, edits them as a user does, says so with the
// edition it made, then waits to be killed.
TEST_F(AppControllerKilledProcessTest, DISABLED_EditsItsWindowAndWaitsToBeKilled)
{
    launch();
    controller->openFileURLs({QUrl::fromLocalFile(qEnvironmentVariable("VELLORA_KILLED_FRAMES"))});
    Document* document = documents().at(0);
    vellora::Timelapse& timelapse = document->timelapse();
    vellora::DocumentWindowController& window = document->documentWindowController();

    // The last frame clicked in the list and removed, then the second one clicked.
    QAbstractItemView* list = nullptr;
    // The condition assigns the list as it tests it, so the pointer used afterwards is the one
    // that passed. A child process may start slowly beside other tests, hence the 60 seconds.
    ASSERT_TRUE(processEventsUntil([&] { return (list = shownFramesList(*document, 4)) != nullptr; }, 60000));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(3, 0)).center());
    ASSERT_EQ(timelapse.selection(), platform::IndexSet({3}));
    // Sent through the action router as a menu item would send it, starting at the window
    // controller, and not by calling the document. The selection checked just before is what the
    // command works on: row 3, the last of four.
    ASSERT_TRUE(platform::ActionRouter::sendAction(vellora::DocumentWindowActions::removeSelectedFrames, &window, nullptr));
    ASSERT_TRUE(processEventsUntil([&] { return (list = shownFramesList(*document, 3)) != nullptr; }, 60000));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    // The keyframe made next goes to the frame the player stands on. The test waits for index 1,
    // or the keyframe could land on another frame and the parent's check for {1} would fail.
    ASSERT_TRUE(processEventsUntil([&] { return document->framePlayer().index() == 1; }, 60000));

    // An exposure keyframe at that frame, its value dragged.
    ASSERT_TRUE(platform::ActionRouter::sendAction(vellora::DocumentWindowActions::goToAdjustmentsSection, &window, nullptr));
    vellora::AdjustmentsSection* adjustments = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        adjustments = qobject_cast<vellora::AdjustmentsSection*>(window.documentContentViewController());
        return adjustments && adjustments->isOnScreen();
    }, 60000));
    const vellora_testing::PanelControls exposure(*adjustments->adjustmentsView(), QStringLiteral("exposureAdjust"));
    vellora::AdjustmentSlider* slider = exposure.slider(QStringLiteral("ev"));
    QTest::mouseClick(exposure.keyframeSwitch, Qt::LeftButton);
    // The panel opens with an animation.
    ASSERT_TRUE(processEventsUntil([&] {
        // The slider must be on and wholly uncovered, and the container must have reached its full
        // height. Mouse events sent while the panel is still growing would be aimed at a place the
        // slider is about to leave.
        return exposure.keyframeSwitch->isChecked() && slider->isEnabled() && slider->visibleRegion() == slider->rect()
            && exposure.panel->settingsContainer().height() == exposure.panel->settingsHeight();
    }, 60000));
    // The value stands in the middle of the range, so the knob is under the slider's centre.
    const QPoint knob = slider->rect().center();
    QTest::mousePress(slider, Qt::LeftButton, {}, knob);
    // The drag goes in four moves of 10 pixels, at 10, 20, 30 and 40, before the release at 40, so
    // the slider sees a movement and not one jump.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(slider, knob + QPoint(10 * step, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, knob + QPoint(40, 0));
    ASSERT_TRUE(processEventsUntil([&] {
        // Asks the timelapse for the exposure at frame 1 and not just the slider. The value must
        // differ from 0, so the drag did something, and must equal the slider's, so the last move
        // arrived.
        const auto keyed = timelapse.colorAdjustment().exposureAdjust.filter(1);
        return keyed && keyed->ev != 0 && keyed->ev == slider->doubleValue();
    }, 60000)) << slider->doubleValue();

    // Saved once the section has changed: the edits from here on are all that is left to save.
    ASSERT_TRUE(platform::ActionRouter::sendAction(vellora::DocumentWindowActions::goToTransformsSection, &window, nullptr));
    // Reads the file on disk until it shows 3 frames and the transforms section. This ends the
    // saves caused by the earlier steps, so a later save can only come from the edits below.
    ASSERT_TRUE(processEventsUntil([&] {
        const auto saved = onlySavedWindow(restoration.folder().toStdString());
        return saved.is_object() && saved.at(Document::framesKey).size() == 3 && saved.at(Document::sectionKey) == "transforms";
    }, 60000));
    vellora::TransformsSection* transforms = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        transforms = qobject_cast<vellora::TransformsSection*>(window.documentContentViewController());
        return transforms && transforms->isOnScreen();
    }, 60000));
    ASSERT_TRUE(platform::ActionRouter::sendAction(vellora::DocumentWindowActions::toggleRotateRight, transforms, nullptr));
    ASSERT_TRUE(platform::ActionRouter::sendAction(vellora::DocumentWindowActions::toggleCrop16w9h, transforms, nullptr));

    // The crop made smaller by dragging its bottom left corner in, once the turned frame shows at rest.
    vellora::CropFramePlayerEditorToolView* crop = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (crop = cropToolOverTheTurnedFrame(*document)) != nullptr; }, 60000));
    // The crop before the drag, kept for comparison: the dragged one must be narrower and start
    // further right.
    const std::optional<platform::Rect> whole = timelapse.imageTransform().cropRegion;
    const platform::Point corner = corvane::point(*crop->displayedCropRect(), corvane::RectAnchor::bottomLeft);
    // The crop rectangle counts y from the bottom, a widget from the top, so y is turned over. In
    // a tool 500 high, a corner at y 20 lies at widget position 480.
    const QPoint grip(qRound(corner.x), crop->height() - qRound(corner.y));
    QTest::mousePress(crop, Qt::LeftButton, {}, grip);
    // Read while the button is down, because it tells which corner the press took hold of. It is
    // compared only after the release, so a failed check does not leave the drag open.
    const auto moved = crop->movedAnchor();
    // Each step goes 15 right and 10 up, to 60 and 40 in the end. From the bottom left corner that
    // is inwards, which makes the crop smaller.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(crop, grip + QPoint(15 * step, -10 * step));
    QTest::mouseRelease(crop, Qt::LeftButton, {}, grip + QPoint(60, -40));
    ASSERT_EQ(moved, corvane::RectAnchor::bottomLeft);
    const std::optional<platform::Rect> region = timelapse.imageTransform().cropRegion;
    ASSERT_TRUE(region && whole && region->width() < whole->width() && region->minX() > whole->minX()) << "the drag made the crop smaller";

    // A change taken back is saved taken back.
    processEventsUntil([] { return false; }, 50);
    ASSERT_TRUE(platform::ActionRouter::sendAction(vellora::DocumentWindowActions::toggleFlipVertical, transforms, nullptr));
    processEventsUntil([] { return false; }, 50);
    timelapse.undoManager().undo();
    ASSERT_EQ(timelapse.imageTransform().flip, vellora::ImageTransform::Flip::none);
    ASSERT_EQ(timelapse.frames().size(), 3u);
    // The parent looks for a line that begins with "edited " and takes the rest as JSON, so the
    // text must stay on a single line.
    std::printf("edited %s\n", corvane::JsonCoding<vellora::TimelapseEdition>::encode(timelapse.edition(), {}).dump().c_str());
    // Standard output to a pipe is buffered, and a killed process does not write its buffer out.
    // Without the flush the parent would never see the line.
    std::fflush(stdout);
    // The condition never holds, so the loop turns for up to two minutes. It has to turn, and not
    // just sleep, because the delayed save of the last edits runs from it.
    processEventsUntil([] { return false; }, 120000);
}

TEST_F(AppControllerOwnProcessTest, EditsSavedBeforeAKillComeBackAtTheNextLaunch)
{
    // Real pictures, so that the grab shows the turned and cropped frame.
    vellora_testing::sceneFrames(files.path() / "Dunes", 4);
    QProcess editor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELLORA_KILLED_WINDOWS"), windowsFolder());
    environment.insert(QStringLiteral("VELLORA_KILLED_FRAMES"), QString::fromStdString((files.path() / "Dunes").string()));
    // The editor is the one test the child runs, whatever share of the tests this process runs.
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    editor.setProcessEnvironment(environment);
    // The child is this same test program, told to run one disabled test. Its DISABLED_ prefix
    // keeps it out of ordinary runs, where nobody would kill it.
    editor.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
        QStringLiteral("--gtest_filter=AppControllerKilledProcessTest.DISABLED_EditsItsWindowAndWaitsToBeKilled")});
    ASSERT_TRUE(editor.waitForStarted());
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    // The pattern asks for the line break as well. Output arrives in pieces, and a line read
    // halfway would otherwise match and give JSON that is cut short.
    const QRegularExpression editedLine(QStringLiteral("^edited ([^\\n]*)\\n"), QRegularExpression::MultilineOption);
    QRegularExpressionMatch edited;
    // Ends in three ways: the line has arrived, the child is no longer running, or 240 seconds
    // have passed. The check after the loop covers the last two and prints what the child wrote.
    while (!(edited = editedLine.match(QString::fromUtf8(said))).hasMatch() && editor.state() == QProcess::Running && waited.elapsed() < 240000) {
        editor.waitForReadyRead(100);
        said += editor.readAllStandardOutput();
    }
    ASSERT_TRUE(edited.hasMatch()) << said.toStdString() << editor.readAllStandardError().toStdString();
    const corvane::Json editedEdition = corvane::Json::parse(edited.captured(1).toStdString());

    // No quit, no move, no section change since the transforms edits: their edition changes alone save them, and then the process is killed.
    const auto holdsTheEdits = [&] {
        const auto saved = onlySavedWindow(windowsFolder().toStdString());
        return saved.is_object() && saved.at(Document::framesKey).size() == 3 && saved.at(Document::editionKey) == editedEdition;
    };
    // The result is kept and the child is killed before it is checked. Were the check first, a
    // failure would leave the child running.
    const bool saved = processEventsUntil(holdsTheEdits, 60000);
    editor.kill();
    editor.waitForFinished();
    ASSERT_TRUE(saved) << onlySavedWindow(windowsFolder().toStdString()).dump() << "\nshould hold\n" << editedEdition.dump();

    launch();
    ASSERT_EQ(documents().size(), 1u);
    Document* restored = documents()[0];
    ASSERT_TRUE(processEventsUntil([&] { return !restored->isRestoring(); }, 60000));
    std::vector<QString> names;
    for (const auto& frame : restored->timelapse().frames())
        names.push_back(frame.filename());
    // The pictures start at scene-1000, so the fourth, scene-1003, is the one the child removed.
    // The order of the other three must be as before.
    EXPECT_EQ(names, (std::vector<QString>{"scene-1000", "scene-1001", "scene-1002"}));
    // The printed edition is decoded back into the model's type, so that the crop and the exposure
    // can be compared as values with what was restored.
    const vellora::TimelapseEdition child = corvane::JsonCoding<vellora::TimelapseEdition>::decode(editedEdition, {});
    const auto& transform = restored->timelapse().imageTransform();
    EXPECT_EQ(transform.cropRatio, vellora::ImageTransform::CropRatio::ratio16w9h);
    EXPECT_EQ(transform.cropRegion, child.imageTransform.cropRegion) << "the dragged crop";
    EXPECT_EQ(transform.rotation, vellora::ImageTransform::Rotation::right);
    EXPECT_EQ(transform.flip, vellora::ImageTransform::Flip::none);
    const vellora::ColorAdjustment& adjustment = restored->timelapse().colorAdjustment();
    EXPECT_EQ(adjustment.keyframeIndexes(), (std::set<std::int64_t>{1}));
    EXPECT_TRUE(adjustment == child.colorAdjustment) << "the dragged exposure";
    EXPECT_TRUE(processEventsUntil([&] { return cropToolOverTheTurnedFrame(*restored) != nullptr; }, 60000)) << "the transforms section shows the crop";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window(0), QStringLiteral("relaunch-after-a-kill")).isEmpty());
}

TEST_F(AppControllerOwnProcessTest, ClosingTheLastWindowQuitsAndThatWindowDoesNotComeBack)
{
    launch();
    controller->openFileURLs({makeFolder("Dunes", 2)});
    ASSERT_TRUE(processEventsUntil([&] { return documents()[0]->timelapse().frames().size() == 2; }));
    const auto file = files.path() / "windows" / (documents()[0]->identifier() + QStringLiteral(".json")).toStdString();
    // Saves at once instead of waiting for the delay, so the file is sure to exist. Only then does
    // its absence at the end show that closing the window removed it.
    restoration.saveAll();
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(processEventsUntil([&] { return documentController.processingDocumentsCount() == 0; })) << "the first frame is drawn";

    // Qt tells of the last window closing only from inside the application's main loop.
    QTimer::singleShot(0, window(0), [this] { window(0)->close(); });
    // A way out if the quit never comes: after 5 seconds the loop ends with 1, and the comparison
    // with 0 fails instead of the test hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(exits, 1);
    restoration.waitForWrites();
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Answers the quit-while-working alert with Keep Working.
void keepWorking(QMessageBox& box)
{
    // The button is found by its localized title and not by its place, so the helper holds even if
    // the box arranges its buttons differently on some platform.
    const QString title = TextLocalizer::localize(QStringLiteral("QuitWhileDocumentsAreProcessingAlertCancelButton"));
    for (QAbstractButton* button : box.buttons())
        if (button->text() == title)
            button->click();
}

// Quits through the lifecycle with the real alert, shown to `look` every
// 20 ms while it is up; the scripted presenter is put back after.
void terminateLookingAtTheAlert(platform::ApplicationLifecycle& lifecycle, const std::function<void(QMessageBox&)>& look)
{
    // Passing null puts the application's own presenter in place and gives back the scripted one,
    // which is kept here and returned at the end.
    std::unique_ptr<platform::AlertPresenter> scripted = platform::AlertPresenter::replace(nullptr);
    QTimer watcher;
    // terminate() does not come back while the box is up, so nothing after it could answer the
    // alert. The timer still fires, as the modal box runs an event loop of its own, and hands the
    // active modal box to the caller's function.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            look(*box);
    });
    watcher.start(20);
    lifecycle.terminate();
    watcher.stop();
    platform::AlertPresenter::replace(std::move(scripted));
}

// Puts a section that says it is processing on the document's window.
void makeProcessing(Document& document)
{
    // The section is set to processing before it is handed over, and its address is kept for the
    // wait, as the window controller owns it from then on. The switch of sections may take some
    // turns of the loop, so the caller gets control back once the section is in place.
    auto& windowController = document.documentWindowController();
    auto section = std::make_unique<vellora_testing::ScriptedSection>(DocumentContentSection::frames, windowController);
    section->processing = true;
    auto* shown = section.get();
    windowController.showContentViewController(std::move(section));
    ASSERT_TRUE(processEventsUntil([&] { return windowController.documentContentViewController() == shown; }));
}

TEST_F(AppControllerOwnProcessTest, QuittingWhileTwoDocumentsProcessAsksFirstAndTheKitIsAskedAllTheSame)
{
    launch();
    controller->newDocument(nullptr);
    controller->newDocument(nullptr);
    ASSERT_EQ(documents().size(), 3u);
    // Documents 0 and 2 work and document 1 does not, so the alert must say 2 and not 3.
    makeProcessing(*documents()[0]);
    makeProcessing(*documents()[2]);
    ASSERT_EQ(documentController.processingDocumentsCount(), 2);

    vellora_testing::ScriptedAlertPresenter alerts;
    // Answers are given by the button's place. The first is Keep Working and the second quits,
    // which the comparison of the button titles below ties to the texts.
    alerts.answer(platform::ModalResponse::alertFirstButton);
    lifecycle->terminate();
    ASSERT_EQ(alerts.shown().size(), 1u);
    const platform::Alert& alert = alerts.shown()[0].alert;
    EXPECT_FALSE(alerts.shown()[0].asSheet) << "the alert is application-modal";
    EXPECT_EQ(alert.messageText, QStringLiteral("2 time-lapses are still working"));
    EXPECT_TRUE(alert.messageText.contains(QLatin1Char('2')));
    EXPECT_EQ(alert.informativeText.toStdString(), "Quitting now stops their previews, exports and luminance readings before they finish.");
    EXPECT_EQ(alert.buttonTitles, (QStringList{TextLocalizer::localize(QStringLiteral("QuitWhileDocumentsAreProcessingAlertCancelButton")),
                                      TextLocalizer::localize(QStringLiteral("QuitWhileDocumentsAreProcessingAlertQuitButton"))}));
    EXPECT_EQ(exits, 0) << "the first button keeps the application running";
    // The kit is asked whether the application can quit even though the user's answer already
    // keeps it running.
    EXPECT_TRUE(script.logged("can quit?"));
    EXPECT_EQ(documents().size(), 3u);

    std::unique_ptr<QMessageBox> box(platform::MessageBoxAlertPresenter::makeMessageBox(alert, nullptr));
    box->setObjectName(QStringLiteral("quit-alert"));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(box.get(), QStringLiteral("two-processing")).isEmpty());
    box->close();

    // The same quit again with the other answer. The count goes from 0 to 1, so the refused quit
    // left nothing behind that blocks the next one.
    alerts.answer(platform::ModalResponse::alertSecondButton);
    lifecycle->terminate();
    EXPECT_EQ(exits, 1);
}

// The quit key reaches the shown sheet; the quit ends it and the sheet
// waiting behind it, which never shows.
TEST_F(AppControllerOwnProcessTest, TheQuitKeyQuitsWithASheetShownAndEndsTheSheetWaitingBehindIt)
{
    launch();
    ASSERT_EQ(documents().size(), 1u);
    ASSERT_TRUE(processEventsUntil([&] { return documentController.processingDocumentsCount() == 0; }));
    QWidget* documentWindow = window(0);
    std::vector<int> responses;
    platform::MessageBoxAlertPresenter presenter;
    // Both sheets are begun on one window without waiting, so the second has to queue behind the
    // first. Each callback adds its response to the same list.
    for (const char* message : {"The first alert", "The second alert"}) {
        presenter.beginSheet({platform::Alert::Style::warning, QString::fromLatin1(message), {}, {}, {}}, documentWindow,
            [&responses](int response) { responses.push_back(response); });
    }
    ASSERT_TRUE(processEventsUntil([] { return platform::Sheet::isSheet(QApplication::activeWindow()); }));

    // The key goes to the active window, which at this point is the sheet. The menu bar with the
    // quit item belongs to the document window behind it.
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(processEventsUntil([&] { return exits == 1; })) << "the quit key quits";
    // Both callbacks must run, also that of the sheet that never showed, and both with the abort
    // response. A caller waiting for its answer would otherwise never hear of the end.
    EXPECT_EQ(responses, std::vector<int>(2, platform::ModalResponse::abort));
    // Turns the loop for 200 ms, so that the waiting sheet would have had time to attach itself if
    // the quit had merely ended the first one.
    processEventsUntil([] { return false; }, 200);
    EXPECT_EQ(platform::Sheet::attachedSheet(documentWindow), nullptr);
}

// A window of the application without the menu bar, shown by `show`, which
// keeps in `owner` what a window of the test's own needs.
struct WindowWithoutMenuBar {
    const char* name;
    std::function<QWidget*(std::unique_ptr<QObject>& owner)> show;
};

// Found by GoogleTest through the argument's type. Failure messages then show the window's name;
// without it the parameter would be printed as bytes.
void PrintTo(const WindowWithoutMenuBar& window, std::ostream* out) { *out << window.name; }

// Makes a kit window controller, shows its window and passes the controller to the caller's owner.
// The window's pointer is taken before the move, as the local one is empty afterwards, and the
// owner has to outlive the use of the window.
template <typename KitWindow>
QWidget* showKitWindow(std::unique_ptr<QObject>& owner)
{
    auto window = std::make_unique<KitWindow>();
    window->presentWindow(false);
    QWidget* shown = window->window();
    owner = std::move(window);
    return shown;
}

class TheQuitKeyFromAWindowWithoutMenuBar : public AppControllerFixture, public testing::WithParamInterface<WindowWithoutMenuBar> {};

// One body for three windows. The active window has no menu bar that could hold the quit shortcut,
// so the key must work without one.
TEST_P(TheQuitKeyFromAWindowWithoutMenuBar, Quits)
{
    launch();
    ASSERT_TRUE(processEventsUntil([&] { return documentController.processingDocumentsCount() == 0; }));
    std::unique_ptr<QObject> owner;
    // A guarded pointer, because the quit may destroy the window. It then turns null, and the
    // closing at the end is left out.
    QPointer<QWidget> shown = GetParam().show(owner);
    ASSERT_NE(shown, nullptr);
    shown->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(shown, QStringLiteral("quit-key-from-") + QString::fromLatin1(GetParam().name)).isEmpty());
    QTest::keyClick(shown, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(processEventsUntil([&] { return exits == 1; })) << "the quit key quits";
    if (shown)
        shown->close();
}

// The preferences window belongs to a shared controller and leaves the owner unused; the other two
// are made for the test and kept in it. The last argument names each case after its window, which
// is why those names hold letters alone.
INSTANTIATE_TEST_SUITE_P(AppControllerOwnProcessTest, TheQuitKeyFromAWindowWithoutMenuBar,
    testing::Values(
        WindowWithoutMenuBar{"preferences",
            [](std::unique_ptr<QObject>&) {
                vellora::PreferencesController::shared().showWindow();
                return vellora::PreferencesController::shared().window();
            }},
        WindowWithoutMenuBar{"sendMessage", &showKitWindow<quillory::DesktopSendMessageWindowController>},
        WindowWithoutMenuBar{"newsletter", &showKitWindow<quillory::DesktopJoinNewsletterWindowController>}),
    [](const testing::TestParamInfo<WindowWithoutMenuBar>& window) { return std::string(window.param.name); });

// A screen reader waits for the answer to its Press: the quit's alert shows after it.
TEST_F(AppControllerOwnProcessTest, QuitPressedThroughTheAccessibilityBusAnswersBeforeItsAlertShows)
{
    launch();
    makeProcessing(*documents()[0]);
    QAccessibleInterface* item = vellora_testing::menuItemOnTheBus(*window(0), "terminate");
    ASSERT_NE(item, nullptr);

    vellora_testing::ScriptedAlertPresenter alerts;
    alerts.answer(platform::ModalResponse::alertFirstButton);
    // Presses the item through its accessibility interface. The call must return before the alert
    // shows: the list is still empty on the next line, and the alert comes once the loop turns. A
    // reader waiting for the answer would otherwise be held until the user had replied.
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(alerts.shown().empty()) << "the Press returned before the alert";
    ASSERT_TRUE(processEventsUntil([&] { return alerts.shown().size() == 1; }));
    EXPECT_EQ(exits, 0) << "Keep Working keeps the application running";
}

TEST_F(AppControllerOwnProcessTest, EscapeOnTheQuitWhileWorkingAlertKeepsWorking)
{
    launch();
    makeProcessing(*documents()[0]);
    // The message box itself, answered by its keys.
    bool escapePressed = false;
    bool escapeIgnored = false;
    // The function is called every 20 ms as long as the box is up. The first call sends Escape; a
    // second call means that the box did not close, so it notes that and answers with the button
    // to let terminate() return.
    terminateLookingAtTheAlert(*lifecycle, [&](QMessageBox& box) {
        if (!escapePressed) {
            escapePressed = true;
            QTest::keyClick(&box, Qt::Key_Escape);
            return;
        }
        // Still up after Escape: Keep Working, so the test goes on.
        escapeIgnored = true;
        keepWorking(box);
    });
    EXPECT_TRUE(escapePressed);
    EXPECT_FALSE(escapeIgnored) << "Escape answers as Keep Working";
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(documents().size(), 1u);
}

TEST_F(AppControllerOwnProcessTest, TheQuitWhileWorkingAlertEndsAsQuitAnywayOnceTheWorkEnds)
{
    launch();
    makeProcessing(*documents()[0]);
    // The section is fetched again as its own type, because the test has to switch its processing
    // flag off while the alert is up.
    auto* section = dynamic_cast<vellora_testing::ScriptedSection*>(
        documents()[0]->documentWindowController().documentContentViewController());
    ASSERT_NE(section, nullptr);
    bool shown = false;
    // The looks are 20 ms apart, so the 500 at which the test gives up come to about 10 seconds.
    int looksSinceTheWorkEnded = 0;
    terminateLookingAtTheAlert(*lifecycle, [&](QMessageBox& box) {
        if (!shown) {
            shown = true;
            section->processing = false;
            return;
        }
        // Left up long after the work ended: Keep Working, so that the test ends and tells.
        if (++looksSinceTheWorkEnded == 500)
            keepWorking(box);
    });
    EXPECT_TRUE(shown);
    EXPECT_EQ(exits, 1) << "the quit the user asked for goes on";
}

TEST_F(AppControllerOwnProcessTest, WithNothingProcessingNoAlertShowsButTheKitCanStillRefuse)
{
    launch();
    // The window's player draws its first frame, which counts as processing while it lasts.
    ASSERT_TRUE(processEventsUntil([&] { return documentController.processingDocumentsCount() == 0; }));
    vellora_testing::ScriptedAlertPresenter alerts;
    // Two reasons can stop a quit: working documents and the kit. Here nothing works, so no alert
    // is shown, and the refusal comes from the kit alone. With the kit's consent the same call
    // goes through.
    script.canQuit = false;
    lifecycle->terminate();
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_TRUE(script.logged("can quit?"));
    EXPECT_EQ(exits, 0);

    script.canQuit = true;
    lifecycle->terminate();
    EXPECT_EQ(exits, 1);
}

// A quit while one window works asks once, saying what the quit stops, and
// the application goes on for the user's answer (Keep Working, scripted).
void expectTheQuitAlertForOneWorkingWindow(platform::ApplicationLifecycle& lifecycle, const int& exits)
{
    // No answer is set, so the quit ends with the presenter's own default, and exits must remain
    // 0. The count is passed by reference, as it has to be read after terminate() and not before.
    // The texts are the singular forms of those for two windows.
    vellora_testing::ScriptedAlertPresenter alerts;
    lifecycle.terminate();
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].alert.messageText, QStringLiteral("1 time-lapse is still working"));
    EXPECT_EQ(alerts.shown()[0].alert.informativeText.toStdString(), "Quitting now stops its preview, export or luminance reading before it finishes.");
    EXPECT_EQ(exits, 0);
}

TEST_F(AppControllerOwnProcessTest, APlayingPlayerCountsAsProcessingWhenQuitting)
{
    launch();
    controller->openFileURLs({makeFolder("Dunes", 3)});
    Document* document = documents()[0];
    ASSERT_TRUE(processEventsUntil([&] {
        auto* shown = document->documentWindowController().documentContentViewController();
        return shown && shown->contentSection() == DocumentContentSection::frames;
    }));
    // Only the player runs; no export, reading or scripted section is involved. The player is left
    // playing, and the fixture's destructor pauses it and waits for its renders.
    document->framePlayer().play();
    expectTheQuitAlertForOneWorkingWindow(*lifecycle, exits);
}

TEST_F(AppControllerOwnProcessTest, QuittingDuringALuminanceReadingSaysItStopsTheReading)
{
    launch();
    Document* document = documents()[0];
    // Forty grey frames from black upwards, with brightness 0 for the first and 39/40, or 0.975,
    // for the last.
    document->timelapse().setFrames(vellora_testing::greyFrames(files.path() / "photos", 0, 40, [](int index) { return index / 40.0; }));
    // The drawing of the first frame counts as processing too. Once it is over, the count of 1
    // after generateChart() can only stand for the reading.
    ASSERT_TRUE(processEventsUntil([&] { return documentController.processingDocumentsCount() == 0; }, 20000));
    document->luminanceReader().generateChart();
    ASSERT_EQ(documentController.processingDocumentsCount(), 1);

    expectTheQuitAlertForOneWorkingWindow(*lifecycle, exits);
    document->luminanceReader().cancelChart();
    // The reading's job reports its end to the main thread: it has ended before the application goes.
    EXPECT_TRUE(processEventsUntil([&] { return !document->luminanceReader().isProcessing() && vellora::RunningJobs::count() == 0; }, 30000));
}

// Exports a movie of `count` grey frames of the folder's photos/ into its
// out/, with `edit` made to the edition first, and waits until the export
// writes: the movie's name reserved and its partial file begun.
bool exportMovieUntilItWrites(Document& document, const std::filesystem::path& folder, int count,
    const std::function<void(vellora::TimelapseEdition&)>& edit = {})
{
    // The frames are larger than the default here, 1280 by 720, and rise in brightness from 0 to
    // just under 1. A movie of them takes long enough to encode for a quit or a signal to catch it
    // at work.
    document.timelapse().setFrames(vellora_testing::greyFrames(folder / "photos", 0, count, [count](int index) { return index / double(count); }, {1280, 720}));
    auto edition = document.timelapse().edition();
    edition.contentEncoding.videoType = vellora::ContentEncoding::VideoType::mp4;
    edition.contentEncoding.codecType = vellora::ContentEncoding::VideoCodec::h264;
    // A default-made function is empty, and calling it would throw, so the edit is made only when
    // the caller gave one. It comes last and may override the codec settings above.
    if (edit)
        edit(edition);
    document.timelapse().setEdition(edition);
    std::filesystem::create_directories(folder / "out");
    vellora::TimelapseExport exportSettings = document.timelapse().timelapseExport();
    exportSettings.content = vellora::TimelapseExport::Content::video;
    exportSettings.filename = QStringLiteral("harbour");
    exportSettings.destinationURL = platform::fileURL(folder / "out");
    document.timelapse().setExport(exportSettings);

    vellora::ContentExporter& exporter = document.contentExporter();
    exporter.launchExport({});
    // False after 30 seconds. Waiting for the exporting step with progress above 0.1 makes sure
    // that files have been begun, as an export stopped earlier would have nothing to clean up.
    return processEventsUntil([&] {
        return exporter.state().step == vellora::ProcessStateData::Step::exporting && exporter.state().progress > 0.1;
    }, 30000);
}

TEST_F(AppControllerOwnProcessTest, QuittingAnywayDuringAnExportCancelsItAndWaitsForItsEnd)
{
    launch();
    Document* document = documents()[0];
    const auto out = files.path() / "out";
    ASSERT_TRUE(exportMovieUntilItWrites(*document, files.path(), 60));
    vellora::ContentExporter& exporter = document->contentExporter();
    ASSERT_TRUE(exporter.isProcessing());
    // The destination must hold something now. If it did not, finding it empty after the quit
    // would prove nothing.
    ASSERT_FALSE(std::filesystem::is_empty(out));

    vellora_testing::ScriptedAlertPresenter alerts;
    alerts.answer(platform::ModalResponse::alertSecondButton);
    QElapsedTimer quitting;
    quitting.start();
    // With the second button the quit cancels the export and returns after its end, so the checks
    // below need no wait of their own. The time it took is measured around this one call.
    lifecycle->terminate();
    const auto waited = quitting.elapsed();
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(vellora::RunningJobs::count(), 0u) << "no job reports after the application is gone";
    EXPECT_EQ(exporter.state().status, vellora::ProcessStateData::Status::cancelled);
    EXPECT_TRUE(std::filesystem::is_empty(out)) << "neither the reservation nor the partial movie is left";
    // Written into the test report, so the wait can be followed from run to run also while it
    // stays under the limit below.
    RecordProperty("quitWaitMilliseconds", static_cast<int>(waited));
    EXPECT_LT(waited, 5000) << "a cancelled export stops at its next frame";
}

// Run as a child process by the next test: exports a movie of frames it
// edited until a signal ends it, and once the export writes, names on
// standard output the folder that holds its frames, its export and its saved
// windows. It leaves as the program does, keeping the folder for the test to read.
TEST_F(AppControllerOwnProcessTest, DISABLED_ExportsUntilASignalEndsIt)
{
    launch();
    // Has to come before the export begins: the parent sends its signal as soon as it reads the
    // folder's name, and without this SIGTERM would end the process on the spot.
    lifecycle->quitOnTerminationSignals();
    // The turn and the crop are there for the parent, which looks for both in the saved window and
    // so sees that edits made before the signal were not lost.
    ASSERT_TRUE(exportMovieUntilItWrites(*documents()[0], files.path(), 90, [](vellora::TimelapseEdition& edition) {
        edition.imageTransform.rotation = vellora::ImageTransform::Rotation::right;
        edition.imageTransform.cropRatio = vellora::ImageTransform::CropRatio::ratio16w9h;
    }));
    // The parent takes what follows "exporting " as the folder. The line is printed only once the
    // export writes, so it also tells that the signal may come.
    std::printf("exporting %s\n", files.path().c_str());
    std::fflush(stdout);
    // Returns when the quit brought by the signal leaves the main loop. The status is passed on to
    // the end step and then to the parent.
    const int status = QApplication::exec();
    lifecycle->endAfterMainLoop(status);
    // _Exit does not write out buffered output, so this is done first for every open stream. It
    // also skips destructors, and that is what leaves the temporary folder in place.
    std::fflush(nullptr);
    std::_Exit(status);
}

// How a child exporting until a signal ended: its exit and its folder.
struct SignalledExport {
    QProcess::ExitStatus exitStatus;
    int exitCode;
    std::filesystem::path folder;
};

SignalledExport exportUntilSignalled(const std::filesystem::path& home, int signalNumber)
{
    std::filesystem::create_directories(home);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child's folders land in ours, and its test is the one it runs.
    environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(home.string()));
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_also_run_disabled_tests"),
        QStringLiteral("--gtest_filter=AppControllerOwnProcessTest.DISABLED_ExportsUntilASignalEndsIt")});
    std::filesystem::path folder;
    QElapsedTimer waited;
    waited.start();
    // Reads whole lines until one names the folder, the child ends, or 60 seconds pass. The
    // child's output also holds GoogleTest's own lines, which do not start with the prefix and are
    // passed over.
    while (folder.empty() && child.state() != QProcess::NotRunning && waited.elapsed() < 60000) {
        child.waitForReadyRead(1000);
        while (child.canReadLine()) {
            const QString line = QString::fromLocal8Bit(child.readLine()).trimmed();
            // The prefix is 10 characters long with its space, so everything from position 10 on
            // is the path: "exporting /tmp/x" gives "/tmp/x".
            if (line.startsWith(QStringLiteral("exporting ")))
                folder = line.mid(10).toStdString();
        }
    }
    // No signal is sent without a folder. The child is then past help or never got as far as
    // exporting, and the check below reports it with the child's error output.
    if (!folder.empty())
        ::kill(static_cast<pid_t>(child.processId()), signalNumber);
    child.waitForFinished(60000);
    EXPECT_FALSE(folder.empty()) << "the child never exported: " << child.readAllStandardError().toStdString();
    return {child.exitStatus(), child.exitCode(), folder};
}

// Lists the .json files of a folder, in no particular order. A folder that does not exist gives an
// empty list, as the error code keeps the iterator from throwing.
std::vector<std::filesystem::path> savedWindowFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> saved;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json")
            saved.push_back(entry.path());
    }
    return saved;
}

TEST_F(AppControllerOwnProcessTest, ATerminationSignalDuringAnExportQuitsAnywayAndWhatAKillLeftIsRemovedAtTheNextLaunch)
{
    // A logout's SIGTERM: the export is cancelled and removes what it began,
    // the edits are saved with the window, and the process ends well.
    const SignalledExport terminated = exportUntilSignalled(files.path() / "terminated", SIGTERM);
    ASSERT_FALSE(terminated.folder.empty());
    EXPECT_EQ(terminated.exitStatus, QProcess::NormalExit) << "the signal ended the process by itself";
    EXPECT_EQ(terminated.exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_empty(terminated.folder / "out")) << "neither the reservation nor the partial movie is left";
    const auto saved = savedWindowFiles(terminated.folder / "windows");
    ASSERT_EQ(saved.size(), 1u);
    std::ifstream file(saved.front());
    const auto state = corvane::Json::parse(file, nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state.at(Document::framesKey).size(), 90u);
    EXPECT_EQ(state.at(Document::editionKey).at("image_transform").at("rotation"), "right");
    EXPECT_EQ(state.at(Document::editionKey).at("image_transform").at("crop_ratio"), "ratio16w9h");

    // A SIGKILL leaves the reservation and the partial movie; the next launch
    // removes them from the destination its restored window names.
    const SignalledExport killed = exportUntilSignalled(files.path() / "killed", SIGKILL);
    ASSERT_FALSE(killed.folder.empty());
    // QProcess reports a process that a signal ended as a crash. This makes sure that the kill
    // came before the child could leave by itself, as only then do its files stay behind.
    ASSERT_EQ(killed.exitStatus, QProcess::CrashExit);
    ASSERT_FALSE(std::filesystem::is_empty(killed.folder / "out"));
    // Makes sure that the windows folder exists before the saved windows are copied into it. The
    // name does not end in .json, so it is no saved window.
    files.write("windows/unrelated.txt");
    for (const auto& window : savedWindowFiles(killed.folder / "windows"))
        std::filesystem::copy_file(window, files.path() / "windows" / window.filename());
    files.write("killed-notes.txt");
    // A file of the user's beside what the export left. The cleaning has to tell them apart, so
    // this one must still be there at the end.
    std::filesystem::copy_file(files.path() / "killed-notes.txt", killed.folder / "out" / "notes.txt");
    launch();
    ASSERT_EQ(documents().size(), 1u);
    // Waits until a single entry is left. Counting to 1 and not to 0 also guards against the
    // folder itself disappearing: the iteration then ends at once and gives 0.
    EXPECT_TRUE(processEventsUntil([&] {
        std::error_code error;
        return std::distance(std::filesystem::directory_iterator(killed.folder / "out", error), std::filesystem::directory_iterator()) == 1;
    }, 10000)) << "what the killed export left is removed";
    EXPECT_TRUE(std::filesystem::exists(killed.folder / "out" / "notes.txt")) << "nothing else is touched";
    EXPECT_TRUE(processEventsUntil([&] { return documents()[0]->timelapse().frames().size() == 90; }, 20000));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window(0), QStringLiteral("relaunch-after-killed-export")).isEmpty());
}

// A quit with reads stuck on a mount that never answers: a thumbnail's, a
// preview's and one on the shared pool. The whole end waits once, for one
// limit, with the window painted meanwhile, then leaves the stuck work behind.
TEST_F(AppControllerOwnProcessTest, AQuitWithReadsThatNeverEndWaitsOneLimitInAllWithTheWindowPaintedMeanwhile)
{
    const auto quitOverStuckReads = [this] {
        // One second for the whole end. Each stuck read holds for three times that, so a quit that
        // waited for any of them to finish would be seen to have done so.
        constexpr std::chrono::milliseconds limit(1000);
        launch();
        lifecycle->setEndLimit(limit);
        QWidget* shown = window(0);
        processEventsUntil([&] { return documentController.processingDocumentsCount() == 0; });

        // Let go only well after the one limit; each of the end's waits taken whole would outlast it.
        std::vector<std::shared_ptr<vellora_testing::StuckRead>> reads;
        for (int read = 0; read < 3; ++read)
            reads.push_back(std::make_shared<vellora_testing::StuckRead>(3 * limit));
        const QUrl frame = QUrl::fromLocalFile(QStringLiteral("/mnt/hung/IMG_0001.jpg"));
        // Owned by the window, as the frames section's are, so they go with it.
        auto* thumbnails = new vellora::FrameThumbnailQueue(vellora::FrameThumbnailQueue::defaultCacheBytes, shown,
            [read = reads[0]](const QUrl&) {
                read->hold();
                return vellora::FrameThumbnailQueue::Decoded{};
            });
        thumbnails->request(frame);
        // The second kind of stuck work, in the preview loader, with its reading replaced in the
        // same way. The result given after the hold does not matter, as the process should be gone
        // before it arrives.
        auto* previews = new vellora::FramePreviewLoader([](const vellora::FramePreview&) {}, shown, [read = reads[1]](const QUrl& url) {
            read->hold();
            return vellora::FramePreview{url, std::nullopt, QStringLiteral("-")};
        });
        previews->load(vellora::TimelapseFrame(frame));
        platform::workPool().start([read = reads[2]] { read->hold(); });
        // The quit may start only when all three reads are really held, or it would have nothing
        // to wait for. Exit code 2 tells this failed setup apart from the failures of the quit
        // itself.
        for (const auto& read : reads) {
            if (!read->waitUntilHeld())
                return 2;
        }

        vellora_testing::PaintCounter painted;
        shown->installEventFilter(&painted);
        QTimer repaint;
        // Asks for a repaint every 20 ms, which allows about 50 in the second the end may take.
        // Only 3 are required, so a slow machine passes, while an end that blocks the main thread
        // does not.
        QObject::connect(&repaint, &QTimer::timeout, shown, [shown] { shown->update(); });
        repaint.start(20);
        lifecycle->terminate();
        shown->removeEventFilter(&painted);
        if (painted.paints < 3) {
            std::fprintf(stderr, "the window was painted %d times while the end waited\n", painted.paints);
            return 1;
        }
        // A read that has ended means that its 3 seconds went by during terminate(), so the end
        // did not stop at its limit of 1 second.
        for (const auto& read : reads) {
            if (read->hasEnded()) {
                std::fputs("the end waited for a stuck read beyond its limit\n", stderr);
                return 1;
            }
        }
        // This call is expected not to return: with work still stuck it ends the process itself
        // with the given status, 7. Reaching the next line means that it waited the work out,
        // which counts as a failure.
        lifecycle->endAfterMainLoop(7);
        std::fputs("the end waited until the stuck work had ended\n", stderr);
        return 1;
    };
    // Status 7 is used by no failure path above, so it can only come from the end step. The text
    // must appear on the child's standard error.
    EXPECT_EXIT(std::_Exit(quitOverStuckReads()), testing::ExitedWithCode(7), "Work still ran when the application ended");
}

// One application-menu item, the kit capability that serves it, and what the
// kit is asked to do when it is chosen.
struct KitItem {
    const char* action;
    // A pointer to a member, so that one row can switch its own flag in a script through
    // script.*(row.capability), and the loops below need no case for each item.
    bool KitScript::*capability;
    // True when the item is taken off the menu for good if the kit lacks the capability at launch;
    // false for the about item, which stays and is shown disabled.
    bool leavesTheMenu;
    const char* effect;
};

const KitItem kitItems[] = {
    {"rateOnTheStore", &KitScript::productStore, true, "product store"},
    {"showUpdaterControl", &KitScript::updater, true, "updater"},
    {"openCompanyWebsite", &KitScript::companyWebsite, true, "company website"},
    {"openSupportPage", &KitScript::supportPage, true, "support page"},
    {"openSupportForum", &KitScript::supportForum, true, "support forum"},
    {"openStorePage", &KitScript::companyStore, true, "company store"},
    {"openTwitterPage", &KitScript::twitterPage, true, "twitter page"},
    {"joinNewsletter", &KitScript::newsletter, true, "newsletter"},
    {"provideFeedback", &KitScript::feedback, true, "feedback suggestion"},
    {"showAboutWindow", &KitScript::aboutWindow, false, "about"},
    {"requestReviewManually", &KitScript::reviewPage, true, "review page"},
};

// In the script the capabilities are off by default, so this launch finds none of them. Ten of the
// eleven items go, and the about item stays disabled.
TEST_F(AppControllerOwnProcessTest, ItemsTheKitCannotServeLeaveTheMenusAtLaunchForGoodAndTheRestFollowItsCapabilities)
{
    launch();
    auto items = menuItems(window(0));
    for (const KitItem& row : kitItems) {
        SCOPED_TRACE(row.action);
        if (row.leavesTheMenu) {
            EXPECT_FALSE(items.count(row.action));
            continue;
        }
        ASSERT_TRUE(items.count(row.action));
        EXPECT_FALSE(isEnabledAfterValidation(items[row.action]));
    }
    ASSERT_TRUE(items.count("openPreferences")) << "the preferences item never leaves";
    EXPECT_TRUE(isEnabledAfterValidation(items["openPreferences"]));

    // Capabilities that come later enable the items that stayed; the removed ones do not come back.
    for (const KitItem& row : kitItems)
        script.*(row.capability) = true;
    controller->newDocument(nullptr);
    // The second window is made after the flags were switched on, yet its menu bar must lack the
    // same items: what the launch removed is gone for windows made later too. The about item is
    // there and now enabled.
    auto later = menuItems(window(1));
    for (const KitItem& row : kitItems) {
        SCOPED_TRACE(row.action);
        EXPECT_EQ(later.count(row.action), row.leavesTheMenu ? 0u : 1u);
        if (!row.leavesTheMenu) {
            EXPECT_TRUE(isEnabledAfterValidation(later[row.action]));
        }
    }
}

// Counts the interactive checks the kit's update manager asks of its updater.
class CountingUpdater : public quillory::SoftwareUpdater {
public:
    // The counter is the test's own and held by reference, because the updater itself is made and
    // owned by the update manager, where the test cannot reach it.
    explicit CountingUpdater(int& checks) : interactiveChecks(checks) {}
    void setAutomaticallyChecksForUpdates(bool) override {}
    bool automaticallyChecksForUpdates() const override { return false; }
    void checkForUpdatesInBackground() override {}
    void checkForUpdates() override { ++interactiveChecks; }

private:
    int& interactiveChecks;
};

TEST_F(AppControllerOwnProcessTest, ABuildThatNamesAFeedKeepsCheckForUpdatesAndTheItemAsksTheUpdater)
{
    // A bundle made for the test that carries both entries, the feed's address and the public key.
    const platform::Bundle withFeed(QStringLiteral("com.orvalent.vellora"),
        {{QString::fromLatin1(quillory::QYSystemProfile::QYUpdateFeedURLInfoKey), QStringLiteral("https://updates.orvalent.example/vellora/appcast.xml")},
            {QString::fromLatin1(quillory::QYSystemProfile::QYUpdatePublicKeyInfoKey), QStringLiteral("bWFkZSB1cCBmb3IgdGVzdHM=")}},
        QStringLiteral(":"));
    int interactiveChecks = 0;
    // Set before launch(), because the kit makes its services there. The real update manager takes
    // the place of the scripted one, with the counting updater in it, so the way from the menu
    // item to the updater is the real one.
    kitServices.updateManager = [&](quillory::ReleaseController& owner) {
        return std::make_unique<quillory::DesktopUpdateManager>(
            owner, [&](const QUrl&) { return std::make_unique<CountingUpdater>(interactiveChecks); }, withFeed);
    };
    launch();
    window(0)->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == window(0); }));
    auto items = menuItems(window(0));
    ASSERT_TRUE(items.count("showUpdaterControl")) << "the updater was set up before the menus were pruned";
    EXPECT_TRUE(isEnabledAfterValidation(items["showUpdaterControl"]));
    // One trigger must give exactly one interactive check. The background check of the counting
    // updater does not count, so a check made by the launch could not be mistaken for it.
    items["showUpdaterControl"]->trigger();
    EXPECT_EQ(interactiveChecks, 1);
}

TEST_F(AppControllerOwnProcessTest, ABuildWithoutFeedOrFeedbackServiceLeavesTheirItemsAndTheReviewItemOutAndSaysNothingOfThem)
{
    // The kit's real services take the place of the scripted ones. What they can do then depends
    // on the build, and the test build names neither a feed nor a feedback service.
    kitServices = quillory::ReleaseController::ServiceMakers::standard();
    // Captures standard output for the launch alone. It is taken back right after, before any
    // check, so that failure messages are printed as usual.
    testing::internal::CaptureStdout();
    launch();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find(quillory::QYSystemProfile::QYUpdateFeedURLInfoKey), std::string::npos) << printed;
    EXPECT_EQ(printed.find(quillory::QYSystemProfile::QYUpdatePublicKeyInfoKey), std::string::npos) << printed;

    const auto items = menuItems(window(0));
    // The help menu of the sections is separate from the one in the menu bar, so the items must be
    // absent from both. Its actions are compared by their action names, as the titles depend on
    // the language.
    const QList<QAction*> helpItems = window(0)->findChild<QMenu*>(QStringLiteral("window.helpMenu"))->actions();
    for (const QByteArray action : {"showUpdaterControl", "provideFeedback", "joinNewsletter", "requestReviewManually"}) {
        EXPECT_FALSE(items.count(action)) << action.constData();
        EXPECT_TRUE(std::none_of(helpItems.cbegin(), helpItems.cend(), [&](QAction* item) { return vellora::itemAction(item) == action; }))
            << action.constData() << " in the sections' help";
    }
    EXPECT_TRUE(items.count("showAboutWindow"));
}

TEST_F(AppControllerOwnProcessTest, TheAboutWindowShowsTheVersionTheApplicationShips)
{
    // Read from the resources built into the program, so the test compares the window with the
    // information shipped and not with numbers written down here.
    QFile shipped(QStringLiteral(":/Info.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QJsonObject information = QJsonDocument::fromJson(shipped.readAll()).object();
    const QString version = information.value(QStringLiteral("CFBundleShortVersionString")).toString();
    const QString build = information.value(QStringLiteral("CFBundleVersion")).toString();
    // Three numbers with dots between them, such as 1.2.3. The next check turns down 0.0.0, which
    // fits the pattern but would be no real version.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+$")).match(version).hasMatch()) << version.toStdString();
    EXPECT_NE(corvane::BundleVersion::fromString(version), corvane::BundleVersion::zero());
    EXPECT_FALSE(build.isEmpty());
    EXPECT_EQ(information.value(QStringLiteral("CFBundleName")).toString(), QStringLiteral("Vellora"));
    EXPECT_EQ(information.value(QStringLiteral("CFBundleExecutable")).toString(), QStringLiteral("vellora"));
    EXPECT_EQ(information.value(QStringLiteral("CFBundleIdentifier")).toString(), QStringLiteral("com.orvalent.vellora"));

    kitServices = quillory::ReleaseController::ServiceMakers::standard();
    launch();
    window(0)->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == window(0); }));
    menuItems(window(0)).at("showAboutWindow")->trigger();
    auto* about = dynamic_cast<quillory::DesktopAboutAppWindowController*>(kit.marketingManager().interfaceController().aboutAppWindowController());
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return about->window()->isVisible(); }));
    // The expected text is put together from the version and the build read above. With version
    // 1.2.3 and build 45 it ends in "Version 1.2.3 (45)".
    EXPECT_EQ(about->appVersionTextField->text(),
        quillory::QYSystemProfile::platform() + QStringLiteral(" Version %1 (%2)").arg(version, build));
    EXPECT_FALSE(about->contactTeamButton->isVisible()) << "the test build names no feedback service";
    EXPECT_TRUE(about->websiteButton->isVisible());
    EXPECT_FALSE(vellora_testing::saveWindowGrab(about->window(), QStringLiteral("about-window")).isEmpty());
    about->dismissWindow();
}

TEST_F(AppControllerOwnProcessTest, HelpSupportAndTheAboutWebsiteSayWhenNoProgramOpensTheirPage)
{
    kitServices = quillory::ReleaseController::ServiceMakers::standard();
    launch();
    window(0)->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == window(0); }));
    // No stand-in for the desktop: the offscreen one opens nothing.
    vellora_testing::ScriptedAlertPresenter alerts;
    auto items = menuItems(window(0));
    ASSERT_TRUE(items.count("openSupportPage"));
    // The alert is expected right after the trigger, without a turn of the loop. Its text must
    // hold the page's address, so that a user can open it by other means.
    items["openSupportPage"]->trigger();
    ASSERT_EQ(alerts.shown().size(), 1u) << "Help > Support";
    EXPECT_EQ(alerts.shown()[0].alert.messageText, QStringLiteral("The link could not be opened"));
    EXPECT_TRUE(alerts.shown()[0].alert.informativeText.contains(QLatin1String("https://orvalent.example/support/")))
        << alerts.shown()[0].alert.informativeText.toStdString();
    std::unique_ptr<QMessageBox> box(platform::MessageBoxAlertPresenter::makeMessageBox(alerts.shown()[0].alert, window(0)));
    box->setObjectName(QStringLiteral("link-alert"));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(box.get(), QStringLiteral("support-page-not-opened")).isEmpty());
    box.reset();

    menuItems(window(0)).at("showAboutWindow")->trigger();
    auto* about = dynamic_cast<quillory::DesktopAboutAppWindowController*>(kit.marketingManager().interfaceController().aboutAppWindowController());
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return about->window()->isVisible(); }));
    // A real click on the button. The presenter still holds the first alert, so this one is the
    // second, at index 1.
    QTest::mouseClick(about->websiteButton, Qt::LeftButton);
    ASSERT_EQ(alerts.shown().size(), 2u) << "About > Website";
    EXPECT_TRUE(alerts.shown()[1].alert.informativeText.contains(QLatin1String("https://orvalent.example/")))
        << alerts.shown()[1].alert.informativeText.toStdString();
    about->dismissWindow();
}

TEST_F(AppControllerOwnProcessTest, EachKitItemIsEnabledByItsCapabilityAtTheMomentAndCheckedAgainWhenChosen)
{
    // The flags are set before the launch, so no item is taken off the menus and the loop finds
    // all of them.
    for (const KitItem& row : kitItems)
        script.*(row.capability) = true;
    launch();
    window(0)->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == window(0); }));
    auto items = menuItems(window(0));
    for (const KitItem& row : kitItems) {
        SCOPED_TRACE(row.action);
        ASSERT_TRUE(items.count(row.action));
        platform::RoutedAction* item = items[row.action];
        EXPECT_TRUE(isEnabledAfterValidation(item));
        item->trigger();
        EXPECT_TRUE(script.logged(row.effect));

        // The capability goes while the item still shows enabled: choosing it does nothing.
        script.log.clear();
        script.*(row.capability) = false;
        // Puts the item back into the state of an old validation: it looks enabled, but the
        // capability is gone. Triggering it must make the controller check again, and the cleared
        // log shows that the kit was not asked.
        item->setEnabled(true);
        item->trigger();
        EXPECT_FALSE(script.logged(row.effect));
        EXPECT_TRUE(item->isEnabled()) << "its shortcut still fires once the capability is back";
    }

    // An action nothing on the chain takes is disabled; the window's own commands answer for themselves.
    platform::RoutedAction unknown(QStringLiteral("Unknown"), "noSuchAction");
    EXPECT_FALSE(isEnabledAfterValidation(&unknown));
    EXPECT_FALSE(isEnabledAfterValidation(items["undo"])) << "nothing to undo yet";
    EXPECT_TRUE(isEnabledAfterValidation(items["importFrames"]));
    EXPECT_TRUE(isEnabledAfterValidation(items["terminate"]));
    QObject stranger;
    // The object names a real action, but one that belongs to the window. The controller must
    // refuse it instead of agreeing to anything it does not know.
    stranger.setProperty("action", QByteArray("importFrames"));
    EXPECT_FALSE(controller->validateUserInterfaceItem(&stranger)) << "the application controller answers only for its own actions";
}

// Opens `button`'s menu with a click, gives the titles of its items and
// clicks the one titled `choice`.
QStringList chooseFromButtonMenu(QToolButton* button, const QString& choice)
{
    QStringList titles;
    bool chosen = false;
    // Queued before the click, because the click may not return until the menu has closed. The
    // function then runs while the menu is open, waits for the popup and makes the choice from
    // inside.
    QTimer::singleShot(0, [&] {
        processEventsUntil([] { return QApplication::activePopupWidget() != nullptr; });
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* picked = nullptr;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            titles << item->text();
            // A disabled item of that title does not count as found, since a click on it would do
            // nothing and leave the menu open.
            if (item->text() == choice && item->isEnabled())
                picked = item;
        }
        if (!picked) {
            // Closes the menu when there is nothing to pick, so that the click below can return.
            // The wait after it then runs out, and the caller sees the missing effect in the log.
            menu->close();
            return;
        }
        EXPECT_FALSE(vellora_testing::saveWindowGrab(menu, QStringLiteral("help-button-menu")).isEmpty());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(picked).center());
        chosen = true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    processEventsUntil([&] { return chosen && !QApplication::activePopupWidget(); });
    return titles;
}

TEST_F(AppControllerOwnProcessTest, TheHelpButtonOfEverySectionOffersWhatTheHelpMenuDoes)
{
    script.supportPage = true;
    script.supportForum = true;
    script.feedback = true;
    launch();
    QWidget* shown = window(0);
    shown->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == shown; }));
    // The titles of the menu bar's help menu are the expected list, in order. The buttons' menus
    // are compared with it and not with fixed texts, so a changed menu needs no change here.
    QStringList helpTitles;
    for (QAction* item : shown->findChild<QMenu*>(QStringLiteral("menu.help"))->actions()) {
        if (!item->isSeparator())
            helpTitles << item->text();
    }
    ASSERT_FALSE(helpTitles.isEmpty());
    const QString supportForum = TextLocalizer::localize(QStringLiteral("MainMenuSupportForum"));

    // Finds the button by the section's name followed by ".help". A button that exists but is
    // hidden gives null, since a user could not click it.
    const auto helpButton = [&](const QString& section) {
        QToolButton* button = shown->findChild<QToolButton*>(section + QStringLiteral(".help"));
        return button && button->isVisible() ? button : nullptr;
    };
    QToolButton* welcomeHelp = helpButton(QStringLiteral("welcome"));
    ASSERT_NE(welcomeHelp, nullptr);
    EXPECT_EQ(chooseFromButtonMenu(welcomeHelp, supportForum), helpTitles);
    EXPECT_TRUE(script.logged("support forum"));

    // Cleared so that the entry found after the second choice was made by the frames section's
    // button and not left from the welcome one.
    script.log.clear();
    controller->openFileURLs({makeFolder("Dunes", 3)});
    Document* document = documents()[0];
    ASSERT_TRUE(processEventsUntil([&] {
        auto* section = document->documentWindowController().documentContentViewController();
        return section && section->contentSection() == DocumentContentSection::frames && helpButton(QStringLiteral("frames"));
    }));
    EXPECT_EQ(chooseFromButtonMenu(helpButton(QStringLiteral("frames")), supportForum), helpTitles);
    EXPECT_TRUE(script.logged("support forum"));
}

TEST_F(AppControllerOwnProcessTest, EveryMenuItemHasATitleAndTheWindowKeysAreLeftToTheWindow)
{
    launch();
    auto* bar = window(0)->findChild<QMenuBar*>();
    EXPECT_FALSE(bar->accessibleName().isEmpty());
    std::vector<QMenu*> menus;
    for (auto* entry : bar->actions())
        menus.push_back(entry->menu());
    // The list grows while it is walked: each submenu met is added at the end and visited later.
    // The loop therefore uses an index and compares with the size each time, as adding may move
    // the elements and would break an iterator.
    for (std::size_t index = 0; index < menus.size(); ++index) {
        QMenu* menu = menus[index];
        EXPECT_FALSE(menu->title().isEmpty()) << menu->objectName().toStdString();
        for (auto* item : menu->actions()) {
            if (item->menu())
                menus.push_back(item->menu());
            if (item->isSeparator())
                continue;
            EXPECT_FALSE(item->text().isEmpty()) << item->objectName().toStdString();
            // Space and the two arrow keys are what the window itself answers to. As a menu
            // shortcut they would be taken before the window saw them.
            for (const QKeySequence& taken : {QKeySequence(Qt::Key_Space), QKeySequence(Qt::Key_Left), QKeySequence(Qt::Key_Right)})
                EXPECT_NE(item->shortcut(), taken) << item->objectName().toStdString();
        }
    }
}

TEST_F(AppControllerOwnProcessTest, ThePreferencesItemShowsTheSameWindowEachTimeCentred)
{
    launch();
    controller->openPreferences(nullptr);
    QWidget* first = vellora::PreferencesController::shared().window();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    // Moved into the corner, so that the second opening has something to put right. Without it the
    // window would still be centred from the first time.
    first->move(0, 0);
    controller->openPreferences(nullptr);
    EXPECT_EQ(vellora::PreferencesController::shared().window(), first);
    const QRect available = first->screen()->availableGeometry();
    // The distance is the sum of both directions. Up to 2 is allowed, as halving odd widths and
    // heights rounds by a pixel in each.
    EXPECT_LE((first->frameGeometry().center() - available.center()).manhattanLength(), 2);
    first->close();
}

TEST_F(AppControllerOwnProcessTest, ALaunchRemovesThePreviewFoldersOfKilledProcessesAndKeepsTheLiveOnes)
{
    namespace fs = std::filesystem;
    const fs::path temporary = platform::TemporaryDirectory::path().toStdString();
    // A process killed with its preview written, and the folder of an
    // earlier version, which kept no lock.
    const pid_t killed = ::fork();
    // The child makes a preview folder, writes into it and kills itself. SIGKILL runs no
    // destructors, so the folder and its lock file stay on disk while the lock's holder is gone.
    if (killed == 0) {
        vellora::PreviewFolder preview(temporary);
        if (preview.path())
            std::ofstream(*preview.path() / "preview.mov") << "a movie";
        ::raise(SIGKILL);
    }
    // The child must be dead before the launch looks at its folder; while it lived, the folder
    // would rightly count as in use.
    ASSERT_EQ(::waitpid(killed, nullptr, 0), killed);
    fs::create_directories(temporary / "preview-Ab12Cd");
    std::ofstream(temporary / "preview-Ab12Cd" / "preview.mov") << "an earlier version's movie";
    // Gathered before the running copy's folder is made, so the list holds only what must go. It
    // has three entries: the killed process's folder, its lock file, and the earlier folder
    // without a lock.
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(temporary)) {
        if (entry.path().filename().string().starts_with("preview-"))
            left.push_back(entry.path());
    }
    ASSERT_EQ(left.size(), 3u) << "the killed process's folder and lock, and the earlier one";
    // A copy of the application still running.
    const vellora::PreviewFolder running(temporary);
    ASSERT_TRUE(running.path());
    std::ofstream(*running.path() / "preview.mov") << "a movie being watched";

    launch();
    // The removal may go on after the launch has returned, so it is waited for. The folder of the
    // running copy is checked afterwards, when the cleaning has been through: its movie and its
    // lock must both be there.
    EXPECT_TRUE(processEventsUntil([&] { return std::none_of(left.begin(), left.end(), [](const fs::path& path) { return fs::exists(path); }); }));
    EXPECT_TRUE(fs::exists(*running.path() / "preview.mov"));
    EXPECT_TRUE(fs::exists(running.path()->string() + ".lock"));
}

} // namespace
