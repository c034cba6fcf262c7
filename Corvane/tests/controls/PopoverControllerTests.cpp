/*
 * Drives PopoverController and Popover against a real window on screen. The fixture shows a window
 * with an anchor button in its middle, and the controller builds its content through loadView and
 * places the popover beside that button. Showing and closing take effect before the call returns;
 * the one deferred path is a toggle that reloads, which needs the event loop to reopen the
 * popover.
 */
#include "Corvane/controls/PopoverController.h"
#include "testing/EventLoop.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using corvane::Popover;
using corvane::PopoverController;

namespace {

class LabelPopover : public PopoverController {
public:
    // Stays null until loadView has run, which lets a test tell whether the content was built.
    QLabel* label = nullptr;

protected:
    QWidget* loadView() override
    {
        label = new QLabel("Frame 12 of 480");
        return label;
    }
};

class PopoverControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        anchor = new QPushButton("Info", &window);
        // In a window of 400 by 300 this leaves at least 130 pixels free on each side of the
        // button.
        anchor->setGeometry(150, 130, 100, 30);
        window.show();
        // Screen positions can be relied on once the window is exposed. A fatal failure here also
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A popover's frame has its geometry in screen coordinates, so the anchor is mapped to them
    // before the two are compared.
    QRect anchorOnScreen() const { return QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()); }

    QWidget window;
    QPushButton* anchor = nullptr;
    // Declared after the window, so it is destroyed before the anchor it was shown against.
    LabelPopover controller;
};

} // namespace

TEST_F(PopoverControllerTest, ReadingTheStateMakesThePopoverClosed)
{
    EXPECT_FALSE(controller.popoverIsShown());
    EXPECT_EQ(controller.popover().contentWidget(), controller.view());
    // The content has been loaded although the popover was never shown.
    ASSERT_NE(controller.label, nullptr);
}

TEST_F(PopoverControllerTest, EachSideShowsThePopoverOnThatSideOfTheAnchor)
{
    struct Case {
        void (PopoverController::*show)(QWidget&);
        std::function<bool(const QRect& popover, const QRect& anchor)> placed;
    };
    // QRect's bottom() and right() name the last pixel inside, so the strict comparisons mean that
    // popover and anchor share no pixel.
    const Case cases[] = {
        {&PopoverController::showPopoverAtTop, [](const QRect& p, const QRect& a) { return p.bottom() < a.top(); }},
        {&PopoverController::showPopoverAtBottom, [](const QRect& p, const QRect& a) { return p.top() > a.bottom(); }},
        {&PopoverController::showPopoverAtLeft, [](const QRect& p, const QRect& a) { return p.right() < a.left(); }},
        {&PopoverController::showPopoverAtRight, [](const QRect& p, const QRect& a) { return p.left() > a.right(); }},
    };
    // One controller serves all four sides, so each close must leave it ready to open on another
    // edge.
    for (const Case& c : cases) {
        (controller.*c.show)(*anchor);
        ASSERT_TRUE(controller.popoverIsShown());
        EXPECT_TRUE(c.placed(controller.popover().frame()->geometry(), anchorOnScreen()));
        controller.closePopover();
        EXPECT_FALSE(controller.popoverIsShown());
    }
}

TEST_F(PopoverControllerTest, ToggleShowsThenCloses)
{
    controller.togglePopoverAtRight(*anchor);
    EXPECT_TRUE(controller.popoverIsShown());
    EXPECT_EQ(controller.popover().shownEdge(), Qt::RightEdge);
    controller.togglePopoverAtRight(*anchor);
    EXPECT_FALSE(controller.popoverIsShown());
}

TEST_F(PopoverControllerTest, AReloadingToggleReloadsAfterTheCloseAndShowsAgain)
{
    int reloads = 0;
    const auto reload = [&] { ++reloads; };
    // From the closed state the reload runs at once and the popover opens in the same call.
    controller.togglePopoverAtBottom(*anchor, reload);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(controller.popoverIsShown());

    // From the open state the call just closes. The reload and the new showing wait for the event
    // loop, which is why the count is still 1 here.
    controller.togglePopoverAtBottom(*anchor, reload);
    EXPECT_FALSE(controller.popoverIsShown());
    EXPECT_EQ(reloads, 1);
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return controller.popoverIsShown(); }));
    EXPECT_EQ(reloads, 2);

    // The deferred work ran once: a further close calls nothing.
    controller.closePopover();
    QTest::qWait(20);
    EXPECT_EQ(reloads, 2);
    EXPECT_FALSE(controller.popoverIsShown());
}

TEST_F(PopoverControllerTest, AUserCloseIsAlwaysAllowed)
{
    controller.showPopoverAtTop(*anchor);
    // The controller sets no objection of its own, so the request that a user's close makes goes
    // through.
    controller.performClosePopover();
    EXPECT_FALSE(controller.popoverIsShown());
}

TEST(Popover, ShouldCloseCanKeepItOpenAgainstTheUserButNotAgainstClose)
{
    QWidget anchor;
    anchor.resize(50, 20);
    anchor.show();
    Popover popover;
    popover.setContentWidget(new QLabel("kept"));
    // performClose() asks this function first and gives up on false, while close() does not ask.
    popover.shouldClose = [] { return false; };
    popover.showAtBottom(anchor);
    popover.performClose();
    EXPECT_TRUE(popover.isShown());
    popover.close();
    EXPECT_FALSE(popover.isShown());
}
