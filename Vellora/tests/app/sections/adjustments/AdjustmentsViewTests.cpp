#include "Vellora/app/sections/adjustments/AdjustmentsView.h"
#include "Vellora/tests/app/views/adjustments/AdjustmentPanelFixture.h"

#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <gtest/gtest.h>

using namespace vellora;
using vellora_testing::PlayerFixture;
using vellora_testing::processEventsUntil;

namespace {

class AdjustmentsViewTest : public testing::Test {
protected:
    AdjustmentsViewTest() { view.resize(1000, 720); }

    void settle() { PlayerFixture::settle(view.panels()); }
    bool panelsAtRest()
    {
        for (auto* panel : view.panels()) {
            if (panel->settingsContainer().height() != panel->settingsHeight())
                return false;
        }
        return true;
    }

    PlayerFixture fixture{6};
    AdjustmentsView view{fixture.player};
};

TEST_F(AdjustmentsViewTest, StacksTheNinePanelsCollapsedInTheSidebarAboveTheContinueButton)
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
}

} // namespace
