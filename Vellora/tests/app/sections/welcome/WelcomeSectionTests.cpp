/*
 * Drives the welcome section inside a real document window: the tests show the window, look up its
 * controls by object name, click them or press keys, and check how the section and the window
 * answer. They cover the import sheet, the look while an import runs, the accessible names and the
 * validation of actions. Where a state arrives through the event loop, a test pumps events until
 * it is there, because the checks that follow depend on it.
 */
#include "../../DocumentWindowFixture.h"
#include "../../KeyPress.h"

#include "Vellora/app/sections/welcome/WelcomeSection.h"
#include "Vellora/app/sections/welcome/WelcomeView.h"
#include "Vellora/model/FrameImporter.h"

#include "Platform/appkit/Sheet.h"
#include "testing/WindowGrab.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

using vellora::WelcomeSection;
using vellora_testing::DocumentWindowFixture;
using vellora_testing::processEventsUntil;

namespace {

class WelcomeSectionTest : public DocumentWindowFixture {
protected:
    // The dereference holds only while the window's content is the welcome section; qobject_cast
    // gives null for any other type.
    WelcomeSection& welcome() { return *qobject_cast<WelcomeSection*>(content()); }
    QPushButton* openFolderButton() { return controller().window()->findChild<QPushButton*>(QStringLiteral("welcome.openFolder")); }
};

TEST_F(WelcomeSectionTest, TheOpenFolderButtonOpensTheImportSheet)
{
    controller().showWindow();
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("welcome")).isEmpty());
    ASSERT_TRUE(openFolderButton());
    QTest::mouseClick(openFolderButton(), Qt::LeftButton);
    auto* panel = qobject_cast<QFileDialog*>(platform::Sheet::attachedSheet(controller().window()));
    ASSERT_TRUE(panel);
    panel->reject();
    // The sheet must be gone before the Space check, which could not tell a leftover sheet from a
    // second one.
    ASSERT_TRUE(processEventsUntil([&] { return !platform::Sheet::attachedSheet(controller().window()); }));

    // Neither the click nor the sheet gave a button the keys: Space opens no second sheet.
    ASSERT_TRUE(vellora_testing::pressKey(controller().window(), Qt::Key_Space));
    QCoreApplication::processEvents();
    EXPECT_FALSE(platform::Sheet::attachedSheet(controller().window()));
}

TEST_F(WelcomeSectionTest, WhileBusyTheButtonMakesWayForTheIndicatorAndTheToolbarStaysEnabled)
{
    controller().showWindow();
    auto* toolbarButton = controller().window()->findChild<QAbstractButton*>(QStringLiteral("welcome.toolbarOpenFolder"));
    ASSERT_TRUE(toolbarButton);
    // The section has to be idle first, or the busy state checked below could come from that
    // drawing and not from the import.
    ASSERT_TRUE(processEventsUntil([&] { return !welcome().isBusy(); })) << "the player's first drawing ends";
    welcome().stateDidChange();
    EXPECT_TRUE(welcome().progressIndicator()->isHidden());
    EXPECT_FALSE(openFolderButton()->isHidden());

    makeFrames(2, "Clouds");
    // No events are processed between this call and the checks, so the section is seen while the
    // import is still under way.
    document->frameImporter().importFrames({QUrl::fromLocalFile(QString::fromStdString((files.path() / "Clouds").string()))});
    welcome().stateDidChange();
    EXPECT_FALSE(welcome().progressIndicator()->isHidden());
    EXPECT_TRUE(openFolderButton()->isHidden());
    EXPECT_TRUE(toolbarButton->isEnabled()) << "importing is no processing";
    EXPECT_TRUE(welcome().canOpenFolder());
}

TEST_F(WelcomeSectionTest, EveryControlAUserReachesHasAName)
{
    controller().showWindow();
    for (auto* control : controller().window()->findChildren<QAbstractButton*>()) {
        // Leaves out buttons that are hidden themselves or sit in a hidden parent, since nobody
        // can reach those.
        if (control->isVisibleTo(controller().window())) {
            EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
        }
    }
}

TEST_F(WelcomeSectionTest, TheOpenFolderItemsAreValidatedByTheSectionAndTheRestByTheWindow)
{
    QObject openFolderItem;
    // The action travels as a dynamic property on a plain QObject, so validation runs without a
    // real menu or toolbar item.
    openFolderItem.setProperty("action", QByteArray(WelcomeSection::openFolderAction));
    QObject undoItem;
    undoItem.setProperty("action", QByteArray("undo"));
    EXPECT_TRUE(welcome().validateUserInterfaceItem(&openFolderItem));
    EXPECT_FALSE(welcome().validateUserInterfaceItem(&undoItem)) << "nothing to undo yet";
}

} // namespace
