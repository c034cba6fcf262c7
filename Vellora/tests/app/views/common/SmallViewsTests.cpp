/*
 * Checks small shared widgets and the named colours one by one, with simulated clicks where input
 * matters. A click counts as swallowed when the parent widget behind the view sees no press, or
 * when the button's signals stay silent. The tests share no state, so their order does not matter.
 */
#include "Vellora/app/views/common/EventHandlerView.h"
#include "Vellora/app/views/common/NamedColors.h"
#include "Vellora/app/views/common/NoEffectButton.h"

#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace vellora;

namespace {

// A view behind the one under test, counting the presses that reach it.
class PressCounter : public QWidget {
public:
    int presses = 0;

protected:
    // Qt passes a mouse press that a child leaves unaccepted on to its parent, so a count of 0
    // means that the child kept it.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(EventHandlerView, HandsClicksToItsHandlersAndSwallowsThemWithOrWithoutHandlers)
{
    PressCounter behind;
    behind.resize(100, 100);
    auto* view = new EventHandlerView(&behind);
    view->setGeometry(10, 10, 50, 50);
    behind.show();

    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(behind.presses, 0) << "a click without handlers goes no further";

    int downs = 0;
    int ups = 0;
    // A wrong sender adds 100, so a total of 1 proves both a single call and the right view.
    view->mouseDownEventHandler = [&](EventHandlerView& sender, QMouseEvent&) { downs += &sender == view ? 1 : 100; };
    view->mouseUpEventHandler = [&](EventHandlerView&, QMouseEvent&) { ++ups; };
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(behind.presses, 0);
}

TEST(EventHandlerView, ReplacingAHandlerReleasesThePreviousOne)
{
    EventHandlerView view;
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    view.mouseDownEventHandler = [captured](EventHandlerView&, QMouseEvent&) { ++*captured; };
    // From here on the handler's copy is the only owner, so the weak pointer expires exactly when
    // that handler is destroyed.
    captured.reset();
    ASSERT_FALSE(watch.expired());
    view.mouseDownEventHandler = [](EventHandlerView&, QMouseEvent&) {};
    EXPECT_TRUE(watch.expired());
}

TEST(NoEffectButton, AClickKeepsItsStateAndSendsNothing)
{
    NoEffectButton button(QStringLiteral("Locked"));
    button.setCheckable(true);
    // A click would uncheck an ordinary checkable button, so starting out checked makes a toggle
    // visible.
    button.setChecked(true);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    QObject::connect(&button, &QPushButton::pressed, [&] { ++clicks; });

    QTest::mouseClick(&button, Qt::LeftButton);

    EXPECT_TRUE(button.isChecked());
    EXPECT_FALSE(button.isDown());
    EXPECT_EQ(clicks, 0);
}

TEST(NamedColors, EveryNameHasItsColourAndTheAccessorsAgree)
{
    const struct {
        const char16_t* name;
        QColor (*accessor)();
    } colours[] = {
        {u"DeruvDefaultButtonColor", &NamedColors::deruvDefaultButtonColor},
        {u"DeruvPressedButtonColor", &NamedColors::deruvPressedButtonColor},
        {u"DeruvTextDefaultColor", &NamedColors::deruvTextDefaultColor},
        {u"ChartPrimaryCurveColor", &NamedColors::chartPrimaryCurveColor},
        {u"ChartSecondaryCurveColor", &NamedColors::chartSecondaryCurveColor},
    };
    for (const auto& colour : colours) {
        // Two invalid colours compare equal, so the next check alone would let them pass.
        EXPECT_TRUE(NamedColors::named(colour.name).isValid());
        EXPECT_EQ(NamedColors::named(colour.name), colour.accessor());
    }
    EXPECT_NE(NamedColors::deruvDefaultButtonColor(), NamedColors::deruvPressedButtonColor()) << "the dial's gradient shows";
}

TEST(NamedColorsDeathTest, AMissingNameStopsTheProgram)
{
    // The call runs in a child process, so its end does not stop the other tests; the missing name
    // must appear in what that process writes to standard error.
    EXPECT_DEATH(NamedColors::named(u"NoSuchColor"), "NoSuchColor");
}

} // namespace
