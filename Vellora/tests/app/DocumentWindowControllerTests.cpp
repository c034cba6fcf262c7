/*
 * Exercises a document's window on a real test screen: its title, where it opens or comes back,
 * which content section it shows, what a busy section or a sheet blocks, and how the player
 * follows the selection and the keys. The fixture's tests change the timelapse or call the
 * controller, then run the event loop until the expected state appears. Where nothing may happen
 * there is no state to wait for, so those tests let a short fixed time pass and compare. The last
 * test builds its own document, because it needs a controller subclass.
 */
#include "DocumentWindowFixture.h"

#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/sections/welcome/WelcomeSection.h"
#include "Vellora/model/TextLocalizer.h"

#include "Corvane/controls/WindowHelpers.h"
#include "Platform/appkit/ActionRouter.h"
#include "Platform/appkit/Sheet.h"
#include "testing/WindowGrab.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

#include <memory>
#include <vector>

using vellora::DocumentContentSection;
using vellora::DocumentWindowActions;
using vellora_testing::DocumentWindowFixture;
using vellora_testing::processEventsUntil;

namespace {

using DocumentWindowTest = DocumentWindowFixture;

TEST_F(DocumentWindowTest, ANewWindowShowsTheWelcomeSectionUntitledUntilTheExportHasAName)
{
    controller().showWindow();
    EXPECT_TRUE(qobject_cast<vellora::WelcomeSection*>(content()));
    EXPECT_TRUE(controller().dynamicToolbar().toolbar()->itemIdentifiers().contains(QStringLiteral("CenteredItemIdentifier")));
    const QString untitled = vellora::TextLocalizer::localize(QStringLiteral("UntitledDocument"));
    // The lookup must give something other than its key, or the cases below would compare titles
    // with a bare key.
    EXPECT_NE(untitled, QStringLiteral("UntitledDocument")) << "the string table has the text";

    // A missing, empty or blank name counts as untitled. Blanks decide only that: " Harbour "
    // keeps both of its spaces in the title.
    const struct {
        std::optional<QString> filename;
        QString title;
    } cases[] = {
        {std::nullopt, untitled},
        {QString(), untitled},
        {QStringLiteral("   "), untitled},
        {QStringLiteral("Harbour at dawn"), QStringLiteral("Harbour at dawn")},
        {QStringLiteral(" Harbour "), QStringLiteral(" Harbour ")},
    };
    for (const auto& example : cases) {
        auto named = timelapse().timelapseExport();
        named.filename = example.filename;
        timelapse().setExport(named);
        ASSERT_TRUE(processEventsUntil([&] { return controller().window()->windowTitle() == example.title; }))
            << example.filename.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(document->displayName(), example.title);
    }
}

TEST_F(DocumentWindowTest, TheFirstNewWindowOpensInsideTheAvailableAreaItsTitleBarOnScreen)
{
    // The test screen is narrower than the window's default size and minimum.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget& window = *controller().window();
    controller().showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Without a frame the decorated and the inner geometry are the same, and the checks below
    // would say nothing about the title bar.
    ASSERT_FALSE(corvane::frameMargins(window).isNull()) << "the test screen frames its windows";
    const QRect decorated = window.frameGeometry();
    // Only the top left corner and the bottom edge are checked, since a window wider than the
    // screen has to run past its right edge.
    EXPECT_EQ(decorated.topLeft(), available.topLeft());
    EXPECT_LE(decorated.bottom(), available.bottom());
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&window, QStringLiteral("new-window-on-a-small-screen")).isEmpty());
}

TEST_F(DocumentWindowTest, EachNextWindowOnASmallScreenStepsFromTheFrontOneLeavingItsTitleInSight)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    controller().showWindow();
    QWidget* front = controller().window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(front));
    // Keeps the earlier documents, and so their windows, alive while later ones are placed. The
    // vector may grow without moving the documents, as it holds only pointers to them.
    std::vector<std::unique_ptr<vellora::Document>> others;
    for (int next = 1; next <= 3; ++next) {
        SCOPED_TRACE(next);
        auto& other = *others.emplace_back(std::make_unique<vellora::Document>());
        other.makeWindowControllers();
        other.documentWindowController().showWindow();
        QWidget* window = other.documentWindowController().window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Each step is measured from the window opened just before, not from the first, so the
        // fourth window sits 84 pixels right of and below the first.
        EXPECT_EQ(window->geometry().topLeft(), front->geometry().topLeft() + QPoint(28, 28));
        EXPECT_TRUE(available.contains(window->frameGeometry().topLeft())) << "its title bar on screen";
        front = window;
    }
    EXPECT_FALSE(vellora_testing::saveWindowGrab(front, QStringLiteral("fourth-window-on-a-small-screen")).isEmpty());
}

TEST_F(DocumentWindowTest, ARestoredWindowComesBackWhollyOnScreenAndSavesWhatItRestored)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget& window = *controller().window();
    // The saved frames below have the smallest size the window takes, so it can only come on
    // screen by moving, not by shrinking.
    const QSize minimum = window.minimumSize();
    // Left with its bottom edge below the area, and once far above and left of it.
    const struct {
        const char* what;
        // In the first case the top lies 100 pixels above the area's bottom edge. With a minimum
        // height of 400, say, the saved bottom edge would be 299 pixels below the area.
        QRect saved;
    } cases[] = {
        {"below the bottom edge", QRect(available.left() + 40, available.bottom() - 100, minimum.width(), minimum.height())},
        {"above and left of the area", QRect(-5000, -3000, minimum.width(), minimum.height())},
    };
    // Restored before the system frames it, at the area's origin and larger
    // than it: once on screen its title bar and edges are inside the area.
    ASSERT_FALSE(window.isVisible());
    controller().setWindowFrame(QRect(available.topLeft(), QSize(3840, 2100)));
    controller().showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_FALSE(corvane::frameMargins(window).isNull()) << "the test screen frames its windows";
    // The test screen is narrower than the window's minimum width: its left
    // edge, title bar and bottom edge are what must be inside.
    const auto expectInside = [&](const char* what) {
        // Read anew at each call, because the window moves between the cases.
        const QRect decorated = window.frameGeometry();
        EXPECT_GE(decorated.left(), available.left()) << what;
        EXPECT_GE(decorated.top(), available.top()) << what;
        EXPECT_LE(decorated.bottom(), available.bottom()) << what;
    };
    expectInside("framed after it was restored");

    for (const auto& [what, saved] : cases) {
        controller().setWindowFrame(saved);
        expectInside(what);
        // What is saved now is what comes back.
        const QRect again = controller().windowFrame();
        // Restoring an already corrected frame must change nothing. If the title bar's height were
        // added or dropped on the way, the window would creep a little with every save and
        // restore.
        controller().setWindowFrame(again);
        EXPECT_EQ(controller().windowFrame(), again) << what;
    }
    EXPECT_FALSE(vellora_testing::saveWindowGrab(&window, QStringLiteral("restored-on-screen")).isEmpty());
}

TEST_F(DocumentWindowTest, FramesArrivingShowTheStoredSectionAndLosingThemShowsWelcome)
{
    controller().showWindow();
    // Asked for while there are no frames, so the section is only remembered. Blending is used
    // because a window with no stored choice shows the frames section, which would prove nothing
    // here.
    controller().setSection(DocumentContentSection::blending);
    giveFrames(3);
    ASSERT_TRUE(waitForContent(DocumentContentSection::blending));

    timelapse().removeAllFrames();
    ASSERT_TRUE(waitForContent(std::nullopt));
    EXPECT_EQ(controller().section(), DocumentContentSection::blending) << "the section asked for is kept";

    giveFrames(2);
    ASSERT_TRUE(waitForContent(DocumentContentSection::blending));
    // Only direct children count: each is one section's view, and the outgoing one is still among
    // them during the fade.
    EXPECT_TRUE(processEventsUntil([&] { return controller().opaqueContentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1; }))
        << "the old section's view goes once the fade is over";
}

TEST_F(DocumentWindowTest, FramesArrivingInAWindowThatIsNotActiveShowTheStoredSection)
{
    controller().showWindow();
    QWidget* window = controller().window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Makes sure the window has a focus widget of its own, so that the content is swapped in an
    // inactive window that still remembers a focus.
    ASSERT_NE(window->focusWidget(), nullptr);
    // An import ends while the user works in another window.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));

    giveFrames(3);
    EXPECT_TRUE(waitForContent(DocumentContentSection::frames));
    // Showing the section must not pull the window in front of the one the user works in.
    EXPECT_FALSE(window->isActiveWindow());
}

TEST_F(DocumentWindowTest, TheShownSectionAskedForAgainStartsNoFade)
{
    controller().showWindow();
    giveFrames(2);
    ASSERT_TRUE(waitForContent(DocumentContentSection::frames));
    // Created after the frames section has arrived, so that the change from the welcome section is
    // not counted.
    QSignalSpy changes(&controller(), &vellora::DocumentWindowController::contentViewControllerChanged);
    auto* shown = content();
    controller().showSection(DocumentContentSection::frames);
    QTest::qWait(20);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(content(), shown);
}

TEST_F(DocumentWindowTest, AProcessingSectionKeepsTheWindowOnItAndOpen)
{
    controller().showWindow();
    giveFrames(4);
    ASSERT_TRUE(waitForContent(DocumentContentSection::frames));
    // A scripted section stands in for the real export section, so that being busy is a flag the
    // test sets and no export has to run.
    auto* exporting = showScripted(DocumentContentSection::export_);
    exporting->processing = true;

    EXPECT_FALSE(controller().canChangeSection());
    EXPECT_FALSE(controller().canImportFrames());
    EXPECT_TRUE(controller().canReduceAmountOfFrames()) << "frame removal is allowed while exporting";
    // Tries both ways to another section, the direct call and the action. Each must leave the
    // exporting section in place.
    controller().showSection(DocumentContentSection::transforms);
    controller().goToFramesSection(nullptr);
    QTest::qWait(20);
    EXPECT_EQ(content(), exporting);

    controller().performClose();
    EXPECT_TRUE(controller().window()->isVisible()) << "a processing window refuses to close";
    EXPECT_TRUE(document->isProcessing());

    // Clearing the flag sends no notification, so the action works again only because the section
    // is asked at the time of the call. The controller owns the section, and the pointer is not
    // used once another one shows.
    exporting->processing = false;
    controller().goToTransformsSection(nullptr);
    EXPECT_TRUE(waitForContent(DocumentContentSection::transforms));
}

TEST_F(DocumentWindowTest, ASectionShownHiddenAndShownAgainFollowsItsNotificationsOnce)
{
    controller().showWindow();
    auto* welcome = content();
    controller().window()->hide();
    // Hiding drops the registrations, though the section object itself stays and is shown again
    // below.
    EXPECT_EQ(welcome->subscriptions().count(), 0u);
    controller().showWindow();
    // One subscription for each time the window was shown. The registrations must still number 7;
    // had the first round been kept, there would be 14.
    EXPECT_EQ(welcome->subscriptions().subscribeCount(), 2u);
    EXPECT_EQ(welcome->subscriptions().count(), 7u) << "one registration per followed notification";
}

TEST_F(DocumentWindowTest, ThePlayerAndTheSelectionFollowEachOther)
{
    controller().showWindow();
    giveFrames(10);
    auto& player = document->framePlayer();

    // The link is tested in both directions: the selection moves the player to 7, then the player
    // moves the selection to 8. Both are valid, as ten frames have the indexes 0 to 9.
    timelapse().setSelection(platform::IndexSet{7});
    EXPECT_TRUE(processEventsUntil([&] { return player.index() == 7; }));

    player.setIndex(8);
    EXPECT_TRUE(processEventsUntil([&] { return timelapse().selection() == platform::IndexSet{8}; }));

    // An empty selection has no index to follow, so the player goes from 8 back to the first
    // frame.
    timelapse().setSelection(platform::IndexSet());
    EXPECT_TRUE(processEventsUntil([&] { return player.index() == 0; }));
}

TEST_F(DocumentWindowTest, SpaceAndArrowKeysDriveThePlayerOnlyWhenItMayMove)
{
    controller().showWindow();
    giveFrames(5);
    // The frames section must have arrived first, or its late showing could replace the scripted
    // section put up next.
    ASSERT_TRUE(waitForContent(DocumentContentSection::frames));
    auto* section = showScripted(DocumentContentSection::transforms);
    auto& player = document->framePlayer();
    QWidget* window = controller().window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(player.isPlaying()) << "a section without a player takes no space bar";

    // From now on the section returns the frame player as its item. Nothing announces this, so the
    // window has to ask the section at each key press.
    section->hasPlayer = true;
    // The player starts at 0: two steps right give 2, and one step left gives 1.
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(player.index(), 2);
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(player.index(), 1);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(player.isPlaying());
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(player.isPlaying());
}

// A window whose profiles sheet is a plain dialog.
class SheetWindowController : public vellora::DocumentWindowController {
public:
    using DocumentWindowController::DocumentWindowController;
    // Becomes null by itself when the dialog is deleted, so it never dangles after the sheet has
    // ended.
    QPointer<QDialog> opened;

protected:
    QDialog* makeProfileSheet() override { return opened = new QDialog; }
};

TEST(DocumentWindowSheetTest, TheProfilesSheetDisablesItselfAndKeepsTheWindowOpen)
{
    vellora::Document document;
    // Declared after the document, so it is destroyed before the document it was built on.
    SheetWindowController controller(document);
    controller.showWindow();
    ASSERT_TRUE(controller.canShowProfileWindow());

    controller.showProfileWindow(nullptr);
    ASSERT_TRUE(controller.opened);
    EXPECT_TRUE(controller.hasSheet());
    EXPECT_EQ(controller.sheetWindowController(), controller.opened);
    EXPECT_FALSE(controller.canShowProfileWindow());
    // An open sheet blocks closing just as a processing section does.
    controller.performClose();
    EXPECT_TRUE(controller.window()->isVisible());

    platform::Sheet::end(controller.opened, 0);
    // The end of the sheet may reach the controller only through the event loop, so the test waits
    // before it checks that the sheet is forgotten.
    EXPECT_TRUE(processEventsUntil([&] { return controller.canShowProfileWindow(); }));
    EXPECT_EQ(controller.sheetWindowController(), nullptr);
}

} // namespace
