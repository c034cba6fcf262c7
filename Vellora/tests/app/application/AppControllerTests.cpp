#include "AppControllerFixture.h"

#include "../DocumentWindowFixture.h"
#include "../FrameImages.h"
#include "../PhotoFrames.h"

#include "Vellora/app/application/MainMenu.h"
#include "Vellora/app/preferences/PreferencesController.h"
#include "Vellora/app/sections/frames/FramesSection.h"
#include "Vellora/app/sections/frames/FramesView.h"
#include "Vellora/app/sections/welcome/WelcomeSection.h"
#include "Vellora/app/views/frames/FrameSetView.h"
#include "Vellora/model/FrameImporter.h"
#include "Vellora/model/RunningJobs.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/output/ContentExporter.h"

#include "Platform/appkit/MessageBoxAlertPresenter.h"
#include "Platform/appkit/ModalResponse.h"
#include "Platform/appkit/RoutedAction.h"
#include "Platform/foundation/UserDefaults.h"
#include "testing/ScriptedAlertPresenter.h"
#include "testing/WindowGrab.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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
    std::map<QByteArray, platform::RoutedAction*> items;
    for (auto* item : window->findChild<QMenuBar*>()->findChildren<platform::RoutedAction*>())
        items[item->action()] = item;
    return items;
}

bool isEnabledAfterValidation(platform::RoutedAction* item)
{
    item->validate();
    return item->isEnabled();
}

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
    EXPECT_TRUE(processEventsUntil([&] {
        return shown.documentContentViewController()->contentSection() == DocumentContentSection::frames
            && shown.opaqueContentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1;
    }));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window(0), QStringLiteral("launched-with-a-folder")).isEmpty());
}

TEST_F(AppControllerOwnProcessTest, FrameFilesNamedAtLaunchNameTheWindowAfterTheirFolder)
{
    makeFolder("Dunes", 2);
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
    ASSERT_TRUE(processEventsUntil([&] { return untitled->timelapse().frames().size() == 3; }));

    controller->openFileURLs({makeFolder("Clouds", 2)});
    ASSERT_EQ(documents().size(), 2u);
    Document* opened = documents().at(1);
    EXPECT_TRUE(opened->hasWindowController());
    EXPECT_TRUE(window(1)->isVisible()) << "never a document without a window";
    EXPECT_TRUE(processEventsUntil([&] { return opened->timelapse().frames().size() == 2; }));
    EXPECT_EQ(untitled->timelapse().frames().size(), 3u);

    platform::DocumentController withoutFactory;
    EXPECT_EQ(Document::openFrames(withoutFactory, {makeFolder("Fog", 1)}), nullptr);
}

TEST_F(AppControllerOwnProcessTest, FoldersNamedAtLaunchOpenInAWindowOfTheirOwnBesideRestoredAndEarlierOnes)
{
    // The last session's window holds the folder's frames, and the folder is named again.
    // Real photos, so that the grabs show what a user sees of them.
    const std::vector<vellora::TimelapseFrame> photos = vellora_testing::writePhotoFrames(files, 3);
    const QUrl folder = QUrl::fromLocalFile(QString::fromStdString((files.path() / "photos").string()));
    corvane::Json frames = corvane::Json::array();
    for (const vellora::TimelapseFrame& photo : photos)
        frames.push_back(photo.url().toString().toStdString());
    files.write("windows/SAVED.json", corvane::Json{{Document::framesKey, frames}}.dump());

    launch({folder});
    ASSERT_EQ(documents().size(), 2u) << "a window whose frames are still being checked is not empty";
    ASSERT_TRUE(processEventsUntil([&] { return !documents()[0]->isRestoring() && documents()[1]->timelapse().frames().size() == 3; }));
    EXPECT_EQ(documents()[0]->timelapse().frames().size(), 3u) << "the restored window keeps its frames once";
    for (std::size_t shown : {0u, 1u}) {
        EXPECT_TRUE(processEventsUntil([&] {
            const auto* section = qobject_cast<vellora::FramesSection*>(documents()[shown]->documentWindowController().documentContentViewController());
            return section && section->isOnScreen() && section->framesView()->frameSetView()->image() && !section->isLoadingFrameItem();
        }, 20000)) << "window " << shown << " shows its first photo";
    }
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window(0), QStringLiteral("relaunch-restored-window")).isEmpty());
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window(1), QStringLiteral("relaunch-folder-window")).isEmpty());

    // A second launch hands its folder over while the first one's frames are on their way.
    controller->openFileURLs({makeFolder("Clouds", 2)});
    controller->openFileURLs({makeFolder("Fog", 1)});
    ASSERT_EQ(documents().size(), 4u);
    ASSERT_TRUE(processEventsUntil([&] { return documents()[3]->timelapse().frames().size() == 1; }));
    EXPECT_EQ(documents()[2]->timelapse().frames().size(), 2u);
    EXPECT_EQ(documents()[2]->timelapse().timelapseExport().filename, QStringLiteral("Clouds"));
}

// The saved state of a window with three frames (the third deleted since), the
// rate section and keyframes at frames 0 and 1.
corvane::Json savedWindow(vellora_testing::TemporaryFolder& files)
{
    std::vector<vellora::TimelapseFrame> frames;
    for (int index = 0; index < 3; ++index)
        frames.emplace_back(QUrl::fromLocalFile(QString::fromStdString(files.write("saved/frame-" + std::to_string(index) + ".jpg", "x").string())));
    Document saved;
    saved.makeWindowControllers();
    saved.timelapse().setFrames(frames);
    auto edition = saved.timelapse().edition();
    edition.colorAdjustment.exposureAdjust.toggleKey(0);
    edition.colorAdjustment.exposureAdjust.toggleKey(1);
    saved.timelapse().setEdition(edition);
    saved.setSection(DocumentContentSection::preview);
    const corvane::Json state = saved.encodeRestorableState();
    saved.framePlayer().pause();
    processEventsUntil([&] { return !saved.framePlayerQueue().isProcessing(); });
    std::filesystem::remove(frames[2].url().toLocalFile().toStdString());
    return state;
}

TEST_F(AppControllerOwnProcessTest, SavedWindowsComeBackInPlaceOfTheUntitledOneAndADamagedFileRestoresNothing)
{
    const corvane::Json state = savedWindow(files);
    files.write("windows/SAVED.json", state.dump());
    files.write("windows/DAMAGED.json", "{\"Frames\": [");

    launch();
    ASSERT_EQ(documents().size(), 2u) << "no untitled window besides the restored ones";
    // Saved windows come back in the order of their names.
    Document* damaged = documents()[0];
    Document* restored = documents()[1];
    EXPECT_TRUE(window(0)->isVisible());
    EXPECT_TRUE(window(1)->isVisible());

    ASSERT_TRUE(processEventsUntil([&] { return !restored->isRestoring(); }));
    EXPECT_EQ(restored->timelapse().frames().size(), 2u);
    EXPECT_EQ(restored->timelapse().edition().colorAdjustment.keyframeIndexes(), (std::set<std::int64_t>{0, 1}));
    EXPECT_TRUE(processEventsUntil([&] {
        auto* shown = restored->documentWindowController().documentContentViewController();
        return shown && shown->contentSection() == DocumentContentSection::preview;
    }));
    EXPECT_TRUE(damaged->timelapse().frames().empty());

    // The next save replaces the damaged file with the window's state.
    restoration.saveAll();
    std::ifstream rewritten(files.path() / "windows/DAMAGED.json");
    const auto parsed = corvane::Json::parse(rewritten, nullptr, false);
    EXPECT_TRUE(parsed.is_object());

    // A window the user closes does not come back.
    ASSERT_TRUE(window(1)->close());
    restoration.waitForWrites();
    EXPECT_TRUE(processEventsUntil([&] { return !std::filesystem::exists(files.path() / "windows/SAVED.json"); }));
    EXPECT_TRUE(std::filesystem::exists(files.path() / "windows/DAMAGED.json"));
}

TEST_F(AppControllerOwnProcessTest, ASavedWindowNestedBeyondAnyStateIsSetAsideAndTheLaunchGoesOn)
{
    const int depth = 3000;
    files.write("windows/NESTED.json", R"({"Edition": )" + std::string(depth, '[') + std::string(depth, ']') + "}");

    launch();
    ASSERT_EQ(documents().size(), 1u) << "the window comes back, with nothing of its state";
    EXPECT_TRUE(window(0)->isVisible());
    EXPECT_TRUE(script.logged("did finish"));
    EXPECT_FALSE(std::filesystem::exists(files.path() / "windows/NESTED.json"));
    EXPECT_TRUE(std::filesystem::exists(files.path() / "windows/NESTED.json.damaged"));
}

// The settings are read once per process, when first used: the launch runs in
// a process of its own, over a settings file one value of which does not decode.
TEST_F(AppControllerOwnProcessTest, SettingsLeftOutWhenTheyWereReadAreNamedOnceInTheFrontWindow)
{
    const auto launchOverASettingThatDoesNotDecode = [this] {
        const auto failed = [](const QString& what) {
            std::fprintf(stderr, "%s\n", qPrintable(what));
            return 1;
        };
        const auto folder = std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) / "vellora";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (std::string(platform::UserDefaults::standardSuiteName) + ".json"))
            << R"({"LaunchCount": {"type": "integer", "value": "seven"}, "Theme": {"type": "string", "value": "dusk"}})";
        // The real alert, so that it can be seen.
        const auto scripted = platform::AlertPresenter::replace(nullptr);
        launch();
        if (platform::UserDefaults::standard().stringForKey("Theme") != QStringLiteral("dusk"))
            return failed(QStringLiteral("the other values are lost"));
        QMessageBox* alert = nullptr;
        if (!processEventsUntil([&] {
                alert = window(0)->findChild<QMessageBox*>();
                return alert && alert->isVisible();
            }))
            return failed(QStringLiteral("no alert in the front window"));
        const QString informative = alert->informativeText();
        if (alert->text() != TextLocalizer::localize(QStringLiteral("SettingsSetAsideMessageText")) || !informative.contains(QStringLiteral("“LaunchCount”"))
            || informative.contains(QStringLiteral("Theme")) || !informative.contains(QStringLiteral(".corrupt-")))
            return failed(QStringLiteral("the alert names the wrong values or no kept file: ") + alert->text() + QLatin1Char(' ') + informative);
        vellora_testing::saveWindowGrab(alert, QStringLiteral("settings-left-out"));
        alert->buttons().first()->click();
        if (!processEventsUntil([&] { return !alert->isVisible(); }))
            return failed(QStringLiteral("the alert stays"));

        controller->reportSetAsideSettings(platform::UserDefaults::standard());
        processEventsUntil([] { return false; }, 200);
        const auto boxes = window(0)->findChildren<QMessageBox*>();
        if (std::any_of(boxes.cbegin(), boxes.cend(), [](const QMessageBox* box) { return box->isVisible(); }))
            return failed(QStringLiteral("told twice"));
        return 0;
    };
    EXPECT_EXIT(std::_Exit(launchOverASettingThatDoesNotDecode()), testing::ExitedWithCode(0), "");
}

// One value left out is named in the singular, several in the plural.
TEST_F(AppControllerOwnProcessTest, TheSettingsAlertSpeaksOfOneValueOrOfSeveral)
{
    launch();
    const struct {
        const char* suite;
        const char* content;
        const char* start;
    } cases[] = {
        {"test.one-bad-value", R"({"Answer": {"type": "integer", "value": "seven"}, "Name": {"type": "string", "value": "kept"}})",
         "“Answer” could not be read and now has its usual value; your other settings are as you left them."},
        {"test.two-bad-values", R"({"Answer": {"type": "integer", "value": "seven"}, "Launches": 7, "Name": {"type": "string", "value": "kept"}})",
         "“Answer”, “Launches” could not be read and now have their usual values; your other settings are as you left them."},
    };
    const auto folder = std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) / "vellora";
    std::filesystem::create_directories(folder);
    for (const auto& [suite, content, start] : cases) {
        SCOPED_TRACE(suite);
        std::ofstream(folder / (std::string(suite) + ".json")) << content;
        platform::UserDefaults* settings = platform::UserDefaults::suite(suite);
        ASSERT_NE(settings, nullptr);
        vellora_testing::ScriptedAlertPresenter alerts;
        controller->reportSetAsideSettings(*settings);
        ASSERT_EQ(alerts.shown().size(), 1u);
        const QString informative = alerts.shown()[0].alert.informativeText;
        EXPECT_TRUE(informative.startsWith(QString::fromUtf8(start))) << informative.toStdString();
        EXPECT_TRUE(informative.contains(QStringLiteral(".corrupt-"))) << "the kept file is named";
    }
}

corvane::Json savedFrame(const QRect& frame)
{
    return corvane::Json{{Document::windowFrameKey, {{frame.x(), frame.y()}, {frame.width(), frame.height()}}}};
}

TEST_F(AppControllerOwnProcessTest, WindowsComeBackWhereTheyWereOnAScreenThatExistsAndNewOnesStepDownAndRight)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect placed(available.topLeft() + QPoint(40, 30), QSize(920, 610));
    files.write("windows/PLACED.json", savedFrame(placed).dump());
    // Left on a screen that is no longer there.
    files.write("windows/ELSEWHERE.json", savedFrame(QRect(-20000, -20000, 1000, 700)).dump());

    launch();
    ASSERT_EQ(documents().size(), 2u);
    EXPECT_EQ(window(1)->geometry(), placed);
    const QRect moved = window(0)->geometry();
    EXPECT_TRUE(available.contains(moved.topLeft())) << moved.x() << "," << moved.y();

    // New windows: a step down and right of the front one, each time.
    window(1)->activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return window(1)->isActiveWindow(); }));
    menuItems(window(1)).at("newDocument")->trigger();
    ASSERT_EQ(documents().size(), 3u);
    EXPECT_EQ(window(2)->geometry().topLeft(), placed.topLeft() + QPoint(28, 28));
    ASSERT_TRUE(processEventsUntil([&] { return window(2)->isActiveWindow(); }));
    menuItems(window(2)).at("newDocument")->trigger();
    ASSERT_EQ(documents().size(), 4u);
    EXPECT_EQ(window(3)->geometry().topLeft(), placed.topLeft() + QPoint(56, 56));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window(3), QStringLiteral("new-window-cascaded")).isEmpty());

    // Where a user moves and resizes a window is where it comes back.
    const QRect chosen(available.topLeft() + QPoint(90, 70), QSize(950, 640));
    window(2)->setGeometry(chosen);
    const QString identifier = documents()[2]->identifier();
    lifecycle->terminate();
    std::ifstream saved(files.path() / "windows" / (identifier + QStringLiteral(".json")).toStdString());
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
    ASSERT_TRUE(processEventsUntil([&] { return documentController.processingDocumentsCount() == 0; })) << "the first frame is drawn";

    lifecycle->terminate();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(script.logged("resign"));
    EXPECT_TRUE(script.logged("terminate"));
    std::ifstream saved(files.path() / "windows" / (identifier + QStringLiteral(".json")).toStdString());
    const auto state = corvane::Json::parse(saved, nullptr, false);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state.at(Document::framesKey).size(), 2u);
}

TEST_F(AppControllerOwnProcessTest, ClosingTheLastWindowQuitsAndThatWindowDoesNotComeBack)
{
    launch();
    controller->openFileURLs({makeFolder("Dunes", 2)});
    ASSERT_TRUE(processEventsUntil([&] { return documents()[0]->timelapse().frames().size() == 2; }));
    const auto file = files.path() / "windows" / (documents()[0]->identifier() + QStringLiteral(".json")).toStdString();
    restoration.saveAll();
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_TRUE(processEventsUntil([&] { return documentController.processingDocumentsCount() == 0; })) << "the first frame is drawn";

    // Qt tells of the last window closing only from inside the application's main loop.
    QTimer::singleShot(0, window(0), [this] { window(0)->close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(exits, 1);
    restoration.waitForWrites();
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Puts a section that says it is processing on the document's window.
void makeProcessing(Document& document)
{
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
    makeProcessing(*documents()[0]);
    makeProcessing(*documents()[2]);
    ASSERT_EQ(documentController.processingDocumentsCount(), 2);

    vellora_testing::ScriptedAlertPresenter alerts;
    alerts.answer(platform::ModalResponse::alertFirstButton);
    lifecycle->terminate();
    ASSERT_EQ(alerts.shown().size(), 1u);
    const platform::Alert& alert = alerts.shown()[0].alert;
    EXPECT_FALSE(alerts.shown()[0].asSheet) << "the alert is application-modal";
    EXPECT_EQ(alert.messageText, QStringLiteral("2 time-lapses are still working"));
    EXPECT_TRUE(alert.messageText.contains(QLatin1Char('2')));
    EXPECT_EQ(alert.informativeText.toStdString(), "Quitting now stops their previews and exports before they finish.");
    EXPECT_EQ(alert.buttonTitles, (QStringList{TextLocalizer::localize(QStringLiteral("QuitWhileDocumentsAreProcessingAlertCancelButton")),
                                      TextLocalizer::localize(QStringLiteral("QuitWhileDocumentsAreProcessingAlertQuitButton"))}));
    EXPECT_EQ(exits, 0) << "the first button keeps the application running";
    EXPECT_TRUE(script.logged("can quit?"));
    EXPECT_EQ(documents().size(), 3u);

    std::unique_ptr<QMessageBox> box(platform::MessageBoxAlertPresenter::makeMessageBox(alert, nullptr));
    box->setObjectName(QStringLiteral("quit-alert"));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(box.get(), QStringLiteral("two-processing")).isEmpty());
    box->close();

    alerts.answer(platform::ModalResponse::alertSecondButton);
    lifecycle->terminate();
    EXPECT_EQ(exits, 1);
}

TEST_F(AppControllerOwnProcessTest, WithNothingProcessingNoAlertShowsButTheKitCanStillRefuse)
{
    launch();
    // The window's player draws its first frame, which counts as processing while it lasts.
    ASSERT_TRUE(processEventsUntil([&] { return documentController.processingDocumentsCount() == 0; }));
    vellora_testing::ScriptedAlertPresenter alerts;
    script.canQuit = false;
    lifecycle->terminate();
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_TRUE(script.logged("can quit?"));
    EXPECT_EQ(exits, 0);

    script.canQuit = true;
    lifecycle->terminate();
    EXPECT_EQ(exits, 1);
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
    document->framePlayer().play();

    vellora_testing::ScriptedAlertPresenter alerts;
    lifecycle->terminate();
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].alert.messageText, QStringLiteral("1 time-lapse is still working"));
    EXPECT_EQ(alerts.shown()[0].alert.informativeText.toStdString(), "Quitting now stops its preview or export before it finishes.");
    EXPECT_EQ(exits, 0);
}

TEST_F(AppControllerOwnProcessTest, QuittingAnywayDuringAnExportCancelsItAndWaitsForItsEnd)
{
    launch();
    Document* document = documents()[0];
    document->timelapse().setFrames(vellora_testing::greyFrames(files.path() / "photos", 0, 60, [](int index) { return index / 60.0; }, {1280, 720}));
    auto edition = document->timelapse().edition();
    edition.contentEncoding.videoType = vellora::ContentEncoding::VideoType::mp4;
    edition.contentEncoding.codecType = vellora::ContentEncoding::VideoCodec::h264;
    document->timelapse().setEdition(edition);
    const auto out = files.path() / "out";
    std::filesystem::create_directories(out);
    vellora::TimelapseExport exportSettings = document->timelapse().timelapseExport();
    exportSettings.content = vellora::TimelapseExport::Content::video;
    exportSettings.filename = QStringLiteral("harbour");
    exportSettings.destinationURL = platform::fileURL(out);
    document->timelapse().setExport(exportSettings);

    vellora::ContentExporter& exporter = document->contentExporter();
    exporter.launchExport({});
    // The movie's name is reserved and its partial file written.
    ASSERT_TRUE(processEventsUntil([&] {
        return exporter.state().step == vellora::ProcessStateData::Step::exporting && exporter.state().progress > 0.1;
    }, 30000));
    ASSERT_TRUE(exporter.isProcessing());
    ASSERT_FALSE(std::filesystem::is_empty(out));

    vellora_testing::ScriptedAlertPresenter alerts;
    alerts.answer(platform::ModalResponse::alertSecondButton);
    QElapsedTimer quitting;
    quitting.start();
    lifecycle->terminate();
    const auto waited = quitting.elapsed();
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(vellora::RunningJobs::count(), 0u) << "no job reports after the application is gone";
    EXPECT_EQ(exporter.state().status, vellora::ProcessStateData::Status::cancelled);
    EXPECT_TRUE(std::filesystem::is_empty(out)) << "neither the reservation nor the partial movie is left";
    RecordProperty("quitWaitMilliseconds", static_cast<int>(waited));
    EXPECT_LT(waited, 5000) << "a cancelled export stops at its next frame";
}

// One application-menu item, the kit capability that serves it, and what the
// kit is asked to do when it is chosen.
struct KitItem {
    const char* action;
    bool KitScript::*capability;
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
    {"requestReviewManually", &KitScript::reviewPage, false, "review page"},
};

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
    auto later = menuItems(window(1));
    for (const KitItem& row : kitItems) {
        SCOPED_TRACE(row.action);
        EXPECT_EQ(later.count(row.action), row.leavesTheMenu ? 0u : 1u);
        if (!row.leavesTheMenu) {
            EXPECT_TRUE(isEnabledAfterValidation(later[row.action]));
        }
    }
}

TEST_F(AppControllerOwnProcessTest, EachKitItemIsEnabledByItsCapabilityAtTheMomentAndCheckedAgainWhenChosen)
{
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
        item->setEnabled(true);
        item->trigger();
        EXPECT_FALSE(script.logged(row.effect));
        EXPECT_FALSE(item->isEnabled());
    }

    // An action nothing on the chain takes is disabled; the window's own commands answer for themselves.
    platform::RoutedAction unknown(QStringLiteral("Unknown"), "noSuchAction");
    EXPECT_FALSE(isEnabledAfterValidation(&unknown));
    EXPECT_FALSE(isEnabledAfterValidation(items["undo"])) << "nothing to undo yet";
    EXPECT_TRUE(isEnabledAfterValidation(items["importFrames"]));
    EXPECT_TRUE(isEnabledAfterValidation(items["terminate"]));
    QObject stranger;
    stranger.setProperty("action", QByteArray("importFrames"));
    EXPECT_FALSE(controller->validateUserInterfaceItem(&stranger)) << "the application controller answers only for its own actions";
}

// Opens `button`'s menu with a click, gives the titles of its items and
// clicks the one titled `choice`.
QStringList chooseFromButtonMenu(QToolButton* button, const QString& choice)
{
    QStringList titles;
    bool chosen = false;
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
            if (item->text() == choice && item->isEnabled())
                picked = item;
        }
        if (!picked) {
            menu->close();
            return;
        }
        vellora_testing::saveWindowGrab(menu, QStringLiteral("help-button-menu"));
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
    QStringList helpTitles;
    for (QAction* item : shown->findChild<QMenu*>(QStringLiteral("menu.help"))->actions()) {
        if (!item->isSeparator())
            helpTitles << item->text();
    }
    ASSERT_FALSE(helpTitles.isEmpty());
    const QString supportForum = TextLocalizer::localize(QStringLiteral("MainMenuSupportForum"));

    const auto helpButton = [&](const QString& section) {
        QToolButton* button = shown->findChild<QToolButton*>(section + QStringLiteral(".help"));
        return button && button->isVisible() ? button : nullptr;
    };
    QToolButton* welcomeHelp = helpButton(QStringLiteral("welcome"));
    ASSERT_NE(welcomeHelp, nullptr);
    EXPECT_EQ(chooseFromButtonMenu(welcomeHelp, supportForum), helpTitles);
    EXPECT_TRUE(script.logged("support forum"));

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
    for (std::size_t index = 0; index < menus.size(); ++index) {
        QMenu* menu = menus[index];
        EXPECT_FALSE(menu->title().isEmpty()) << menu->objectName().toStdString();
        for (auto* item : menu->actions()) {
            if (item->menu())
                menus.push_back(item->menu());
            if (item->isSeparator())
                continue;
            EXPECT_FALSE(item->text().isEmpty()) << item->objectName().toStdString();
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
    first->move(0, 0);
    controller->openPreferences(nullptr);
    EXPECT_EQ(vellora::PreferencesController::shared().window(), first);
    const QRect available = first->screen()->availableGeometry();
    EXPECT_LE((first->frameGeometry().center() - available.center()).manhattanLength(), 2);
    first->close();
}

} // namespace
