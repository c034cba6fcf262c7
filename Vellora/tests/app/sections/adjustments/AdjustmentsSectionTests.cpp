#include "../../DocumentWindowFixture.h"

#include "Vellora/app/sections/adjustments/AdjustmentsSection.h"
#include "Vellora/app/sections/adjustments/AdjustmentsView.h"
#include "Vellora/app/views/adjustments/AdjustmentPanel.h"
#include "Vellora/output/FramePlayer.h"

#include "testing/WindowGrab.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

using namespace vellora;
using vellora_testing::DocumentWindowFixture;
using vellora_testing::processEventsUntil;

namespace {

class AdjustmentsSectionTest : public DocumentWindowFixture {};

TEST_F(AdjustmentsSectionTest, ShowsThePanelsBesideThePlayerRenderingUpToTheAdjustments)
{
    controller().showWindow();
    controller().setSection(DocumentContentSection::adjustments);
    giveFrames(4);
    ASSERT_TRUE(waitForContent(DocumentContentSection::adjustments));
    auto* section = qobject_cast<AdjustmentsSection*>(content());
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return section->isOnScreen(); }));
    EXPECT_EQ(document->framePlayer().steps(), RenderingSteps::forColorAdjustment());
    EXPECT_EQ(section->navigablePlayerItem(), &document->framePlayer());

    // A reload of the section refreshes every panel at once, before any notification arrives.
    ColorAdjustment keyed;
    keyed.gammaAdjust.filters[0] = GammaAdjustFilter();
    timelapse().setColorAdjustment(keyed);
    section->stateDidChange();
    auto* gammaSwitch = controller().window()->findChild<QCheckBox*>(QStringLiteral("adjustments.gammaAdjust.keyframe"));
    ASSERT_NE(gammaSwitch, nullptr);
    EXPECT_TRUE(gammaSwitch->isChecked());
    EXPECT_EQ(section->adjustmentsView()->continueButton().isEnabled(), section->canContinueToNextStep());
    EXPECT_TRUE(section->canContinueToNextStep());

    timelapse().setColorAdjustment(ColorAdjustment());
    ASSERT_TRUE(processEventsUntil([&] {
        return !gammaSwitch->isChecked() && section->adjustmentsView()->panels().at(6)->settingsContainer().height() == 0;
    }));
    ASSERT_TRUE(processEventsUntil([&] { return controller().opaqueContentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1; }))
        << "the welcome view goes once the fade is over";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("adjustments-section")).isEmpty());
    // A render that ends after the application is gone could not hand its frame over.
    EXPECT_TRUE(processEventsUntil([&] { return !document->framePlayerQueue().isProcessing(); }));
}

} // namespace
