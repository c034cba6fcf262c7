/*
 * Tests the adjustments view on its own, with a player from a fixture in place of a document
 * window. The tests click keyframe switches and press slider keys, and move the player between
 * frames to see the sliders open and close. After each input the panels are settled, because the
 * next one relies on what they then show.
 */
#include "Vellora/app/sections/adjustments/AdjustmentsView.h"
#include "Vellora/tests/app/views/adjustments/AdjustmentPanelFixture.h"

#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <gtest/gtest.h>

using namespace vellora;
using vellora_testing::PanelControls;
using vellora_testing::PlayerFixture;
using vellora_testing::processEventsUntil;

namespace {

class AdjustmentsViewTest : public testing::Test {
protected:
    AdjustmentsViewTest() { view.resize(1000, 720); }

    void settle() { PlayerFixture::settle(view.panels()); }
    // True once each panel's container has reached its target height, so nothing is still opening
    // or closing.
    bool panelsAtRest()
    {
        for (auto* panel : view.panels()) {
            if (panel->settingsContainer().height() != panel->settingsHeight())
                return false;
        }
        return true;
    }

    // Declared before the view, which is built from its player: members are made in this order and
    // destroyed in reverse, so the player outlives the view.
    PlayerFixture fixture{6};
    AdjustmentsView view{fixture.player};
};

TEST_F(AdjustmentsViewTest, StacksTheNinePanelsInTheSidebarAndShowsThemCollapsedOrOpenAtAndBetweenKeyframes)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    settle();
    ASSERT_EQ(view.panels().size(), 9u);
    EXPECT_EQ(view.panels().front()->objectName().toStdString(), "adjustments.temperature");
    EXPECT_EQ(view.panels().back()->objectName().toStdString(), "adjustments.sepiaTone");
    EXPECT_TRUE(view.sidebar().isAncestorOf(view.panels().front()));
    EXPECT_EQ(view.continueButton().accessibleName().toStdString(), "Continue");
    EXPECT_TRUE(processEventsUntil([&] { return panelsAtRest(); }));

    const PanelControls exposure(view, QStringLiteral("exposureAdjust"));
    const PanelControls temperature(view, QStringLiteral("temperature"));
    // Sets exposure keyframes at 1 and 4 and a temperature keyframe at 1, with the player moved
    // first each time because a switch acts on the current frame.
    fixture.player->setIndex(1);
    settle();
    QTest::mouseClick(exposure.keyframeSwitch, Qt::LeftButton);
    QTest::mouseClick(temperature.keyframeSwitch, Qt::LeftButton);
    settle();
    QTest::keyClick(exposure.slider(QStringLiteral("ev")), Qt::Key_PageUp);
    QTest::keyClick(temperature.slider(QStringLiteral("targetTemp")), Qt::Key_PageDown);
    settle();
    fixture.player->setIndex(4);
    settle();
    QTest::mouseClick(exposure.keyframeSwitch, Qt::LeftButton);
    settle();
    QTest::keyClick(exposure.slider(QStringLiteral("ev")), Qt::Key_PageDown);
    settle();
    fixture.player->setIndex(1);
    settle();
    EXPECT_TRUE(exposure.slider(QStringLiteral("ev"))->isEnabled());

    fixture.player->setIndex(2);
    settle();
    // Frame 2 has no keyframe of its own in either panel, so both sliders are closed, although
    // exposure has one on each side.
    EXPECT_FALSE(exposure.slider(QStringLiteral("ev"))->isEnabled());
    EXPECT_FALSE(temperature.slider(QStringLiteral("targetTemp"))->isEnabled());
}

} // namespace
