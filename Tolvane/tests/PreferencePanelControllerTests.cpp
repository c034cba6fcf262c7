/*
 * Drives the preferences controller and its window through real widgets, with small form pages
 * made by the tests. Most tests build a controller with make, act through a toolbar item, the
 * segmented control or a key, and then compare frames, items and the active page. Animated
 * switches finish in the event loop, so their results are waited for. The window test also writes
 * to the user defaults and removes its key before and after.
 */
#include "Tolvane/PreferencePanelController.h"
#include "Tolvane/PreferencePanelWindow.h"
#include "Platform/appkit/FrameAutosave.h"
#include "Platform/appkit/SymbolImages.h"
#include "Platform/appkit/Toolbar.h"
#include "Platform/appkit/ToolbarItem.h"
#include "Platform/foundation/UserDefaults.h"
#include "testing/EventLoop.h"
#include "testing/WindowGrab.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

using tolvane::PreferencePanel;
using tolvane::PreferencePanelController;
using tolvane::PreferencePanelWindow;

// A page with a small form. It owns its view through a unique_ptr, so it relies on the controller
// taking the view out of the window instead of letting the window delete it.
class Page : public PreferencePanel {
public:
    Page(QString identifier, QString pageTitle, QSize size, QString symbolName)
        : pageIdentifier(std::move(identifier)), title(std::move(pageTitle)), symbol(std::move(symbolName)), page(std::make_unique<QWidget>())
    {
        auto* form = new QFormLayout(page.get());
        form->addRow(QStringLiteral("Name:"), new QLineEdit(title));
        form->addRow(QString(), new QCheckBox(QStringLiteral("Show frames as a grid")));
        // The controller reads the view's actual width and height, not its size hint, so the size
        // has to be set here.
        page->resize(size);
    }

    QWidget* view() const override { return page.get(); }
    QString preferenceIdentifier() const override { return pageIdentifier; }
    QString preferenceTitle() const override { return title; }
    std::optional<QIcon> preferenceIcon() const override { return platform::SymbolImages::icon(symbol); }
    QString preferenceToolTip() const override { return title + QStringLiteral(" settings"); }

private:
    QString pageIdentifier;
    QString title;
    QString symbol;
    std::unique_ptr<QWidget> page;
};

// A controller whose pages are made by the test before the set-up hook runs.
class Preferences : public PreferencePanelController {
public:
    // The flags are set in the constructor because make calls the set-up hook and builds the
    // toolbar right after it.
    explicit Preferences(std::vector<std::shared_ptr<PreferencePanel>> initialPages, bool asControl = false, bool centered = true) : pages(std::move(initialPages))
    {
        showToolbarAsControl = asControl;
        centerToolbarItems = centered;
    }

    // Copies the shared pointers, so the tests can compare the controller's active page with their
    // own by identity.
    void setupInitialPanels() override { panels = pages; }

    // Counts how often the controller was asked whether its window may close.
    int shouldCloseQuestions = 0;

protected:
    bool windowShouldClose() override
    {
        ++shouldCloseQuestions;
        // The base class still decides and moves the focus; this override only adds the count.
        return PreferencePanelController::windowShouldClose();
    }

private:
    std::vector<std::shared_ptr<PreferencePanel>> pages;
};

std::shared_ptr<PreferencePanel> page(const QString& name, QSize size = QSize(400, 200), const QString& symbol = QStringLiteral("gearshape"))
{
    // The identifier is the lower-cased name, so "General" has the title "General" and the
    // identifier "general".
    return std::make_shared<Page>(name.toLower(), name, size, symbol);
}

const QString flexibleSpace = QString::fromLatin1(platform::Toolbar::flexibleSpaceIdentifier);

// One page is below the two a toolbar needs, so the window holds the page alone and takes exactly
// its size, 400 x 200.
TEST(PreferencePanelController, OnePageGivesNoToolbarAndTheHiddenTitleFromTheTable)
{
    const auto general = page(QStringLiteral("General"));
    auto controller = PreferencePanelController::make<Preferences>(std::vector{general});
    auto* window = qobject_cast<PreferencePanelWindow*>(controller->window());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(controller->toolbar(), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Preferences"));
    EXPECT_FALSE(window->isTitleVisible());
    EXPECT_EQ(window->centralWidget(), general->view());
    // The first page is shown without animation, so it is active as soon as make returns and
    // nothing has to be waited for.
    EXPECT_EQ(controller->activatedPanel(), general);
    EXPECT_EQ(window->size(), QSize(400, 200));
    controller->showWindow();
    vellora_testing::saveWindowGrab(window, QStringLiteral("one-page"));
}

// With the default flags, two pages give two items with a flexible space on either side. The
// spaces belong to the default items but not to the centred or selectable ones.
TEST(PreferencePanelController, TwoPagesAreToolbarItemsBetweenFlexibleSpaces)
{
    const auto general = page(QStringLiteral("General"));
    const auto export_ = page(QStringLiteral("Export"), QSize(400, 200), QStringLiteral("video"));
    auto controller = PreferencePanelController::make<Preferences>(std::vector{general, export_});
    platform::Toolbar* toolbar = controller->toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->identifier(), QStringLiteral("PreferencePanelControllerToolbarIdentifier"));
    EXPECT_EQ(toolbar->itemIdentifiers(), (QStringList{flexibleSpace, QStringLiteral("general"), QStringLiteral("export"), flexibleSpace}));
    EXPECT_EQ(toolbar->selectedItemIdentifier(), QStringLiteral("general"));
    EXPECT_EQ(toolbar->centeredItemIdentifiers(), (QSet<QString>{QStringLiteral("general"), QStringLiteral("export")}));
    EXPECT_EQ(toolbar->displayMode(), platform::ToolbarDisplayMode::iconAndLabel);
    EXPECT_EQ(controller->selectableItemIdentifiers(*toolbar), (QStringList{QStringLiteral("general"), QStringLiteral("export")}));
    // Index 2 is the Export item: the leading space is 0 and General is 1.
    const auto& item = toolbar->items()[2];
    EXPECT_EQ(item->label(), QStringLiteral("Export"));
    EXPECT_EQ(item->toolTip(), QStringLiteral("Export settings"));
    EXPECT_FALSE(item->image().isNull());
    controller->showWindow();
    vellora_testing::saveWindowGrab(controller->window(), QStringLiteral("two-pages"));

    // A click on the item shows its page, and the item becomes the selected one.
    item->trigger();
    // The active page changes only when the 250 ms switch ends, so the event loop has to run until
    // then.
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return controller->activatedPanel() == export_; }));
    EXPECT_EQ(toolbar->selectedItemIdentifier(), QStringLiteral("export"));
}

// Runs the same checks with and without the spaces: four items or two, but the same centred set
// and the same position on screen.
TEST(PreferencePanelController, ThePageItemsSitInTheMiddleOfTheToolbarWithOrWithoutFlexibleSpaces)
{
    for (const bool flexibleSpaces : {true, false}) {
        SCOPED_TRACE(flexibleSpaces ? "flexible spaces" : "no flexible spaces");
        // Wider than the 400 points of the General page, so the switch changes the toolbar's width
        // and the items have to be centred anew.
        const auto wide = page(QStringLiteral("Export"), QSize(640, 200), QStringLiteral("video"));
        auto controller = PreferencePanelController::make<Preferences>(std::vector{page(QStringLiteral("General")), wide}, false, flexibleSpaces);
        platform::Toolbar* toolbar = controller->toolbar();
        ASSERT_NE(toolbar, nullptr);
        const QStringList pages{QStringLiteral("general"), QStringLiteral("export")};
        EXPECT_EQ(toolbar->itemIdentifiers().size(), flexibleSpaces ? 4 : 2);
        EXPECT_EQ(toolbar->centeredItemIdentifiers(), QSet<QString>(pages.begin(), pages.end()));
        controller->showWindow();
        // Item positions mean something only once the window is on screen and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window()));
        // Finds the widget the toolbar made for an item; its geometry is in the toolbar's
        // coordinates.
        const auto itemView = [&](int index) { return toolbar->widgetForAction(toolbar->items()[size_t(index)].get()); };
        // With spaces the first page item is at index 1, without them at 0.
        const int first = flexibleSpaces ? 1 : 0;
        // The run of page items has the toolbar's middle as its own, in the window's middle, at each page's width.
        for (const int width : {400, 640}) {
            // At 400 the General page is shown already; for 640 the second page item is triggered
            // and the window grows to that width.
            if (width == 640)
                toolbar->items()[size_t(first + 1)]->trigger();
            ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return controller->window()->width() == width; }))
                << controller->window()->width();
            // One more round of events lets the toolbar lay itself out at the width just reached.
            QCoreApplication::processEvents();
            // The smallest rectangle around both page items, which is treated as one block.
            const QRect run = itemView(first)->geometry().united(itemView(first + 1)->geometry());
            // Shows that the block does not simply start at the toolbar's left edge.
            EXPECT_GT(run.left(), 50);
            EXPECT_NEAR(run.left() + run.width() / 2.0, toolbar->width() / 2.0, 1.0) << "width " << width;
            // The tolerance is wider here because QRect::center() rounds to whole points: a run
            // from 100 with width 200 has its centre at 199, not 200.
            EXPECT_NEAR(toolbar->mapTo(controller->window(), run.center()).x(), controller->window()->width() / 2.0, 1.5);
        }
        vellora_testing::saveWindowGrab(controller->window(), flexibleSpaces ? QStringLiteral("two-pages-centred")
                                                                             : QStringLiteral("two-pages-centred-without-spaces"));
    }
}

// In control mode three pages share one toolbar item, so the toolbar holds that item and two
// spaces, and none of them is selectable.
TEST(PreferencePanelController, ControlModeShowsOneSegmentPerPageTaggedInOrder)
{
    const auto advanced = page(QStringLiteral("Advanced"), QSize(400, 260));
    auto controller = PreferencePanelController::make<Preferences>(std::vector{page(QStringLiteral("General")), page(QStringLiteral("Export")), advanced}, true);
    platform::Toolbar* toolbar = controller->toolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->itemIdentifiers(), (QStringList{flexibleSpace, QStringLiteral("PreferencePanelControllerControlToolbarItemIdentifier"), flexibleSpace}));
    EXPECT_EQ(toolbar->displayMode(), platform::ToolbarDisplayMode::iconOnly);
    EXPECT_TRUE(controller->selectableItemIdentifiers(*toolbar).isEmpty());
    platform::SegmentedControl* segments = controller->segmentedControl();
    ASSERT_NE(segments, nullptr);
    // Index 1 is the control's item, after the leading space. Its view must be the very control
    // the controller hands out.
    EXPECT_EQ(toolbar->items()[1]->view(), segments);
    ASSERT_EQ(segments->segmentCount(), 3);
    // Tags follow the page order, which lets selectFirstPanel pick the first page by tag 0.
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(segments->tag(index), index);
    EXPECT_EQ(segments->label(2), QStringLiteral("Advanced"));
    EXPECT_GE(segments->minimumWidth(), 200);
    EXPECT_EQ(segments->selectedSegment(), 0);
    controller->showWindow();
    vellora_testing::saveWindowGrab(controller->window(), QStringLiteral("control-mode"));

    segments->setSelectedSegment(2);
    // The action reads the selected segment, so segment 2 is selected first; it leads to the third
    // page, Advanced.
    controller->segmentedControlAction(segments);
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return controller->activatedPanel() == advanced; }));
    vellora_testing::saveWindowGrab(controller->window(), QStringLiteral("control-mode-advanced"));
}

// The two pages differ only in height, by 100, so the left edge and width must stay while the
// bottom edge moves down.
TEST(PreferencePanelController, ATallerPageKeepsTheTopEdgeAndCentreAndIsActiveOnlyOnceTheSwitchEnds)
{
    const auto general = page(QStringLiteral("General"), QSize(400, 200));
    const auto export_ = page(QStringLiteral("Export"), QSize(400, 300));
    auto controller = PreferencePanelController::make<Preferences>(std::vector{general, export_});
    controller->showWindow();
    auto* window = qobject_cast<PreferencePanelWindow*>(controller->window());
    // Taken before the click, as the frame to compare with once the switch has ended.
    const QRect before = window->geometry();

    controller->toolbar()->items()[2]->trigger();
    // Right after the click the switch has begun but not ended: General is still the active page
    // while Export's view is already in the window.
    EXPECT_EQ(controller->activatedPanel(), general);
    EXPECT_EQ(window->centralWidget(), export_->view());
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return controller->activatedPanel() == export_; }));
    const QRect after = window->geometry();
    EXPECT_EQ(after.top(), before.top());
    EXPECT_EQ(after.center().x(), before.center().x());
    // The height grows by 300 - 200 = 100. The toolbar's height is in both frames and cancels out.
    EXPECT_EQ(after.height(), before.height() + 100);
    EXPECT_EQ(after.width(), before.width());
    vellora_testing::saveWindowGrab(window, QStringLiteral("taller-page"));

    // The shown page again: nothing moves.
    controller->toolbarItemAction(controller->toolbar()->items()[2].get());
    EXPECT_EQ(window->geometry(), after);
}

// Both ways of closing hide the window, and the count of questions tells them apart.
TEST(PreferencePanelController, EscapeClosesWithoutAskingAndTheCloseButtonAsks)
{
    auto controller = PreferencePanelController::make<Preferences>(std::vector{page(QStringLiteral("General"))});
    controller->showWindow();
    QTest::keyClick(controller->window(), Qt::Key_Escape);
    EXPECT_FALSE(controller->window()->isVisible());
    // Escape goes through closeWithoutAsking, so windowShouldClose was not called.
    EXPECT_EQ(controller->shouldCloseQuestions, 0);

    // The controller keeps its window after closing, so the same one is shown again for the second
    // way.
    controller->showWindow();
    controller->performClose();
    EXPECT_FALSE(controller->window()->isVisible());
    // The count was 0 after Escape, so this single question comes from performClose.
    EXPECT_EQ(controller->shouldCloseQuestions, 1);
}

// Covers both starts of the default constructor: with no recorded frame, then with the one the
// first window left behind.
TEST(PreferencePanelWindow, StartsFromTheDefaultFrameOrTheRecordedOne)
{
    const QString key = QStringLiteral("Window Frame ") + QString::fromLatin1(PreferencePanelWindow::defaultAutosaveName);
    // A frame left by an earlier run would replace the default one, so the key is removed first.
    platform::UserDefaults::standard().removeObjectForKey(key.toStdString());
    {
        // This window lives in its own block, so it is gone before the second one reads the
        // recorded frame.
        PreferencePanelWindow window;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(window.geometry(), QRect((screen.width() - 420) / 2, (screen.height() - 400) / 2, 420, 400));
        EXPECT_EQ(PreferencePanelWindow::defaultWindowFrame().size(), QSize(420, 400));
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        window.show();
        window.setFrame(QRect(30, 40, 500, 350));
        const auto recorded = [] { return platform::FrameAutosave::recordedFrame(QString::fromLatin1(PreferencePanelWindow::defaultAutosaveName)); };
        // The frame need not be recorded at once, so the test waits up to 2000 ms for it.
        EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return recorded() == QRect(30, 40, 500, 350); }, 2000));
    }
    PreferencePanelWindow restored;
    // A new window takes both the position and the size from the record, not the 420 x 400
    // default.
    EXPECT_EQ(restored.geometry(), QRect(30, 40, 500, 350));
    vellora_testing::saveWindowGrab(&restored, QStringLiteral("restored-empty"));
    // Cleans up, so that other windows using the same autosave name start from the default frame.
    platform::UserDefaults::standard().removeObjectForKey(key.toStdString());
}

// Uses the base class itself, whose hook prints its message and assigns no pages.
TEST(PreferencePanelController, TheBaseHookPrintsItsTwoLinesAndLeavesNoPages)
{
    // Capturing has to start before make, because the hook runs inside it.
    testing::internal::CaptureStdout();
    auto controller = PreferencePanelController::make();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "Subclasses can override the method to setup th initial panels:\nPreferencePanelController setupInitialPanels()\n");
    EXPECT_TRUE(controller->panels.empty());
    // With no pages the first-page step returns before it activates anything, so the active page
    // stays null.
    EXPECT_EQ(controller->activatedPanel(), nullptr);
    EXPECT_EQ(controller->toolbar(), nullptr);
}

} // namespace
