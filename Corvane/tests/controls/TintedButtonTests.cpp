/*
 * Tests a button whose colours follow its state, from the cell that chooses them up to the widget
 * that sets the cell's flags. The cell tests need no window: they build a cell from a look and
 * three flags and ask for the result. The pressing tests show the button first, then count both
 * its clicked signal and the calls that reach a target object. Both counts matter, because one
 * press must give exactly one action whichever way it is made.
 */
#include "Corvane/controls/ControlHelpers.h"
#include "Corvane/controls/TintedButton.h"
#include "testing/EventLoop.h"

#include <QtGui/QAccessible>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using corvane::TintedButton;
using corvane::TintedButtonCell;
using corvane::TintedButtonLook;

namespace {

// Counts the actions it receives.
class ActionCounter : public QObject {
    Q_OBJECT

public:
    int count = 0;

public Q_SLOTS:
    // The tests hand this slot's name to setTarget as the string "press", so renaming it means
    // changing those strings too.
    void press() { ++count; }
};

// Four different colours, so that a state picking the wrong one shows up.
const QColor tint(Qt::white), hover(Qt::yellow), pressed(Qt::red), disabled(Qt::gray);

TintedButtonLook fullLook()
{
    TintedButtonLook look;
    look.textTintColor = tint;
    look.textHoverColor = hover;
    look.textPressedColor = pressed;
    look.textDisabledColor = disabled;
    return look;
}

} // namespace

TEST(TintedButtonCell, DisabledWinsOverPressedWhichWinsOverHover)
{
    struct Case {
        bool enabled, isPressed, isHover;
        QColor expected;
    };
    const Case cases[] = {
        {true, false, false, tint},
        {true, false, true, hover},
        {true, true, false, pressed},
        {true, true, true, pressed},
        {false, true, true, disabled},
        {false, false, false, disabled},
    };
    for (const Case& c : cases) {
        // The cell takes hover, pressed, enabled, while the table lists enabled, pressed, hover.
        // All are bools, so a swapped order would still compile.
        TintedButtonCell cell{fullLook(), c.isHover, c.isPressed, c.enabled};
        EXPECT_EQ(cell.currentTextColor(), c.expected);
    }
}

TEST(TintedButtonCell, EachStateFallsBackToTheTintAndNothingSetGivesNothing)
{
    TintedButtonLook look;
    // Only the tint gradient is set. Hover, pressed and disabled have none of their own and must
    // all return it, while the image colour has not even a tint and stays empty.
    look.backgroundTintGradient = QGradientStops{{0, Qt::black}, {1, Qt::blue}};
    // The three tuples are a hovered, a pressed and a disabled button, in the order enabled,
    // pressed, hover.
    for (const auto& [enabled, isPressed, isHover] : {std::tuple{true, false, true}, std::tuple{true, true, false}, std::tuple{false, false, false}}) {
        TintedButtonCell cell{look, isHover, isPressed, enabled};
        EXPECT_EQ(cell.currentBackgroundGradient(), look.backgroundTintGradient);
        EXPECT_EQ(cell.currentImageColor(), std::nullopt);
    }
}

TEST(TintedButtonCell, TheRadiusIsAtMostHalfTheShorterSide)
{
    TintedButtonCell cell;
    // A cell whose look sets no radius has square corners.
    EXPECT_EQ(cell.backgroundRadiusIn(QRectF(0, 0, 60, 20)), 0);
    cell.look.backgroundRadius = 100;
    // The shorter side is 20, so the limit is 10 and a radius of 100 is cut to it. The radius of 4
    // below is under the limit and passes unchanged.
    EXPECT_EQ(cell.backgroundRadiusIn(QRectF(0, 0, 60, 20)), 10);
    cell.look.backgroundRadius = 4;
    EXPECT_EQ(cell.backgroundRadiusIn(QRectF(0, 0, 60, 20)), 4);
}

TEST(TintedButton, FiresOnMouseDownOnceAndIgnoresPressesWhileDisabled)
{
    TintedButton button("Apply");
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    ActionCounter counter;
    corvane::setTarget(button, &counter, "press");
    // Only the press is sent here, so the click and the action must already have happened before
    // any release.
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(button.tintedButtonCell().isPressed);
    // A standard Qt button would click at this point. The count staying at 1 shows that the
    // release only ends the pressed state.
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(button.tintedButtonCell().isPressed);

    button.setEnabled(false);
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(counter.count, 1);
    EXPECT_FALSE(button.tintedButtonCell().isEnabled);
}

TEST(TintedButton, EveryWayOfPressingPerformsTheActionOnce)
{
    // Each entry sends one complete press, so the loop can treat keys and assistive technology
    // alike.
    const std::vector<std::pair<const char*, std::function<void(TintedButton&)>>> presses{
        {"Space", [](TintedButton& button) { QTest::keyClick(&button, Qt::Key_Space); }},
        {"Return", [](TintedButton& button) { QTest::keyClick(&button, Qt::Key_Return); }},
        {"accessible press",
         [](TintedButton& button) {
             QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
             // A failed ASSERT inside this lambda leaves only the lambda, and the calling test
             // goes on.
             ASSERT_NE(accessible, nullptr);
             ASSERT_NE(accessible->actionInterface(), nullptr);
             accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
         }},
    };
    for (const auto& [way, press] : presses) {
        SCOPED_TRACE(way);
        // Each way gets a fresh button and counter, so the counts start at zero.
        TintedButton button("Apply");
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        button.setFocus();
        QSignalSpy clicks(&button, &QAbstractButton::clicked);
        ActionCounter counter;
        corvane::setTarget(button, &counter, "press");
        press(button);
        // The accessible press animates the click: it lands on a later turn.
        EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return counter.count > 0; }));
        // The wait above ends at the first action. This further 200 ms gives a wrongly repeated
        // one time to arrive before the count is checked.
        QTest::qWait(200);
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_EQ(counter.count, 1);

        // Once the button is disabled, the same press must leave the count at 1, again after time
        // for a late action.
        button.setEnabled(false);
        press(button);
        QTest::qWait(200);
        EXPECT_EQ(counter.count, 1);
    }
}

TEST(TintedButton, HoverFollowsTheMouseEnteringAndLeaving)
{
    TintedButton button("Hover");
    button.setLook(fullLook());
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    // The enter and leave events are sent straight to the button, so the result does not depend on
    // the real pointer. sendEvent delivers them before it returns, and the cell can be read at
    // once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.tintedButtonCell().currentTextColor(), hover);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.tintedButtonCell().currentTextColor(), tint);
}

TEST(TintedButton, TheExpandedSizeIsAMarginAroundTheNaturalSize)
{
    TintedButton button("Size");
    const QSize natural = button.sizeHint();
    button.setExpandedSize(QSizeF(4, 0));
    // The margin is a total, not an amount for each side: 4 makes the button 4 wider, and 0 leaves
    // the height as it was.
    EXPECT_EQ(button.sizeHint(), natural + QSize(4, 0));
    // Clearing the margin brings back the size measured at the start, so the margin is not folded
    // into the natural size.
    button.setExpandedSize(std::nullopt);
    EXPECT_EQ(button.sizeHint(), natural);
}

#include "TintedButtonTests.moc"
