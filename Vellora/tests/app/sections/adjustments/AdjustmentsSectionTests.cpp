/*
 * Runs the adjustments section inside a real document window, with its panels, frame player and
 * keyboard handling working together. The tests change the timelapse or operate switches and
 * sliders with simulated input, let panels and renders come to rest, then check widget state,
 * model values and saved window pictures. The player's index is shared state that decides whether
 * a slider can be edited, so each test moves it on purpose before touching a control. Renders run
 * on a queue, and both the picture grabs and the end of a test wait for it to be idle.
 */
#include "../../DocumentWindowFixture.h"

#include "Vellora/app/sections/adjustments/AdjustmentsSection.h"
#include "Vellora/app/sections/adjustments/AdjustmentsView.h"
#include "Vellora/app/views/adjustments/AdjustmentPanel.h"
#include "Vellora/app/views/adjustments/AdjustmentSlider.h"
#include "Vellora/app/views/player/FramePlayerControlsView.h"
#include "Vellora/app/views/player/FramePlayerControlsViewController.h"
#include "Vellora/app/views/player/FramePlayerEditorView.h"
#include "Vellora/output/FramePlayer.h"
#include "Vellora/tests/app/KeyPress.h"
#include "Vellora/tests/app/PhotoFrames.h"
#include "Vellora/tests/app/views/adjustments/AdjustmentPanelFixture.h"

#include "testing/WindowGrab.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

using namespace vellora;
using vellora_testing::DocumentWindowFixture;
using vellora_testing::processEventsUntil;

namespace {

class AdjustmentsSectionTest : public DocumentWindowFixture {
protected:
    // Runs before the base fixture is torn down, while the document is still there to be asked
    // about its queue.
    ~AdjustmentsSectionTest() override
    {
        // A render that ends after the application is gone could not hand its frame over.
        document->framePlayer().pause();
        // Pausing comes first, since a player still running could keep giving the queue new work
        // and the wait might not end before its timeout.
        processEventsUntil([&] { return !document->framePlayerQueue().isProcessing(); });
    }

    // The section on screen in a window of its usual size, over six photos; null when it does not show.
    AdjustmentsSection* showSectionOverPhotos()
    {
        // The window is shown and sized and the section chosen before the frames arrive, so the
        // section comes up at its final size once there is something to show. Callers must check
        // for null, as both waits can time out.
        controller().showWindow();
        controller().window()->resize(1280, 820);
        controller().setSection(DocumentContentSection::adjustments);
        timelapse().setFrames(vellora_testing::writePhotoFrames(files, 6));
        if (!waitForContent(DocumentContentSection::adjustments))
            return nullptr;
        auto* section = qobject_cast<AdjustmentsSection*>(content());
        return section && processEventsUntil([&] { return section->isOnScreen(); }) ? section : nullptr;
    }
};

TEST_F(AdjustmentsSectionTest, ShowsThePanelsBesideThePlayerRenderingUpToTheAdjustments)
{
    controller().showWindow();
    controller().setSection(DocumentContentSection::adjustments);
    giveFrames(4);
    ASSERT_TRUE(waitForContent(DocumentContentSection::adjustments));
    auto* section = qobject_cast<AdjustmentsSection*>(content());
    ASSERT_NE(section, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return section->isOnScreen(); }));
    // The player's steps are those for color adjustment, so the frame shown here leaves out what
    // comes later in the rendering.
    EXPECT_EQ(document->framePlayer().steps(), RenderingSteps::forColorAdjustment());
    EXPECT_EQ(section->navigablePlayerItem(), &document->framePlayer());

    // A reload of the section refreshes every panel at once, before any notification arrives.
    ColorAdjustment keyed;
    // Writing to entry 0 adds a keyframe at the first frame, which is where the player still
    // stands, so the gamma switch has to read as on.
    keyed.gammaAdjust.filters[0] = GammaAdjustFilter();
    timelapse().setColorAdjustment(keyed);
    section->stateDidChange();
    auto* gammaSwitch = controller().window()->findChild<QCheckBox*>(QStringLiteral("adjustments.gammaAdjust.keyframe"));
    ASSERT_NE(gammaSwitch, nullptr);
    EXPECT_TRUE(gammaSwitch->isChecked());
    // The button is compared with the section's own answer, and that answer is checked separately
    // below, so a failure tells which of the two is wrong.
    EXPECT_EQ(section->adjustmentsView()->continueButton().isEnabled(), section->canContinueToNextStep());
    EXPECT_TRUE(section->canContinueToNextStep());

    // This time the section is not reloaded by hand: the switch and the panel height must follow
    // from the change itself, hence the wait.
    timelapse().setColorAdjustment(ColorAdjustment());
    ASSERT_TRUE(processEventsUntil([&] {
        return !gammaSwitch->isChecked() && section->adjustmentsView()->panels().at(6)->settingsContainer().height() == 0;
    }));
    // A second direct child means that the outgoing content is still fading, and it would show in
    // the saved picture.
    ASSERT_TRUE(processEventsUntil([&] { return controller().opaqueContentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1; }))
        << "the welcome view goes once the fade is over";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("adjustments-section")).isEmpty());
    // A render that ends after the application is gone could not hand its frame over.
    EXPECT_TRUE(processEventsUntil([&] { return !document->framePlayerQueue().isProcessing(); }));
}

TEST_F(AdjustmentsSectionTest, ShowsTheFrameWithoutAToolBesideThePanelsCollapsedOpenAndBetweenKeyframes)
{
    AdjustmentsSection* section = showSectionOverPhotos();
    ASSERT_NE(section, nullptr);

    FramePlayerControlsViewController& controls = section->framePlayerControlsViewController();
    FramePlayerEditorView& editor = controls.controlsView().editorView();
    EXPECT_TRUE(section->adjustmentsView()->contentContainer().isAncestorOf(&controls.controlsView()));
    EXPECT_EQ(controls.framePlayer().get(), &document->framePlayer());
    EXPECT_EQ(controls.editorTool(), FramePlayerEditorTool::none) << "no editing tool over the frame here";
    EXPECT_EQ(editor.toolView(), nullptr);

    const std::vector<AdjustmentPanel*>& panels = section->adjustmentsView()->panels();
    auto settle = [&] { vellora_testing::PlayerFixture::settle(panels); };
    // The assertion inside returns from this lambda alone, so a wait that fails marks the test as
    // failed but lets it go on to the next state.
    auto grab = [&](const char* state) {
        ASSERT_TRUE(processEventsUntil([&] {
            // A panel is at rest when its container has reached the height it is heading for: zero
            // when collapsed, its full height when open. A grab in between would catch a moving
            // panel.
            for (auto* panel : panels) {
                if (panel->settingsContainer().height() != panel->settingsHeight())
                    return false;
            }
            // The picture also needs a rendered frame and an empty queue. Rendering real photos is
            // slow, which is why this wait has a longer limit than the others.
            return editor.shownImage().has_value() && !document->framePlayerQueue().isProcessing();
        }, 20000));
        EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QString::fromLatin1(state)).isEmpty());
    };
    ASSERT_TRUE(processEventsUntil([&] { return controller().opaqueContentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() == 1; }));
    settle();
    grab("adjustments-collapsed");

    const vellora_testing::PanelControls exposure(*section->adjustmentsView(), QStringLiteral("exposureAdjust"));
    const vellora_testing::PanelControls temperature(*section->adjustmentsView(), QStringLiteral("temperature"));
    // From here exposure gets keyframes at 1 and 4, and temperature a single one at 1. Each move
    // of the player and each switch is followed by a settle, so that the next input reaches panels
    // that show the new frame.
    document->framePlayer().setIndex(1);
    settle();
    QTest::mouseClick(exposure.keyframeSwitch, Qt::LeftButton);
    QTest::mouseClick(temperature.keyframeSwitch, Qt::LeftButton);
    settle();
    // The two sliders are moved in opposite directions by key, so both keyframes hold values other
    // than the starting ones.
    QTest::keyClick(exposure.slider(QStringLiteral("ev")), Qt::Key_PageUp);
    QTest::keyClick(temperature.slider(QStringLiteral("targetTemp")), Qt::Key_PageDown);
    settle();
    document->framePlayer().setIndex(4);
    settle();
    // The switch acts on the player's current frame, so this click adds a second exposure keyframe
    // at 4 and leaves the one at 1 alone.
    QTest::mouseClick(exposure.keyframeSwitch, Qt::LeftButton);
    settle();
    QTest::keyClick(exposure.slider(QStringLiteral("ev")), Qt::Key_PageDown);
    settle();
    document->framePlayer().setIndex(1);
    settle();
    EXPECT_TRUE(exposure.slider(QStringLiteral("ev"))->isEnabled());
    grab("adjustments-keyframe");

    document->framePlayer().setIndex(2);
    settle();
    // Frame 2 lies between the exposure keyframes at 1 and 4, and after the only temperature
    // keyframe at 1. Neither panel has a keyframe on this very frame, so neither slider can be
    // edited.
    EXPECT_FALSE(exposure.slider(QStringLiteral("ev"))->isEnabled());
    EXPECT_FALSE(temperature.slider(QStringLiteral("targetTemp"))->isEnabled());
    grab("adjustments-between-keyframes");
}

// A click on a keyframe switch or a drag of a slider leaves the keys with the
// player: Space plays instead of switching the new keyframe off again, and
// Right steps instead of moving the value.
TEST_F(AdjustmentsSectionTest, AfterAClickOnTheSwitchOrASliderDragTheKeysDriveThePlayer)
{
    AdjustmentsSection* section = showSectionOverPhotos();
    ASSERT_NE(section, nullptr);
    const std::vector<AdjustmentPanel*>& panels = section->adjustmentsView()->panels();
    auto settle = [&] { vellora_testing::PlayerFixture::settle(panels); };
    QWidget* window = controller().window();
    FramePlayer& player = document->framePlayer();
    const vellora_testing::PanelControls exposure(*section->adjustmentsView(), QStringLiteral("exposureAdjust"));
    AdjustmentSlider* slider = exposure.slider(QStringLiteral("ev"));
    player.setIndex(1);
    settle();

    QTest::mouseClick(exposure.keyframeSwitch, Qt::LeftButton);
    settle();
    ASSERT_TRUE(exposure.keyframeSwitch->isChecked());
    // The key is given to the window, not to the switch or the player, so it ends up wherever the
    // click has left the keys.
    ASSERT_TRUE(vellora_testing::pressKey(window, Qt::Key_Space));
    EXPECT_TRUE(player.isPlaying());
    // Had Space reached the switch, it would have removed the keyframe and left the map empty.
    EXPECT_EQ(timelapse().colorAdjustment().exposureAdjust.filters.size(), 1u) << "the keyframe stays";
    ASSERT_TRUE(vellora_testing::pressKey(window, Qt::Key_Space));
    EXPECT_FALSE(player.isPlaying());

    // Playing may have moved the player on, so it returns to the keyframe at 1, where the slider
    // is enabled.
    player.setIndex(1);
    settle();
    // The drag points are worked out from the slider's size, so the panel has to be fully open
    // before they are taken.
    ASSERT_TRUE(processEventsUntil([&] { return exposure.panel->settingsContainer().height() == exposure.panel->settingsHeight(); }));
    ASSERT_TRUE(slider->isEnabled());
    const double before = slider->doubleValue();
    const int middle = slider->height() / 2;
    // The drag goes from a quarter of the width to the middle, at half the height throughout.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 4, middle));
    QTest::mouseMove(slider, QPoint(slider->width() / 2, middle));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, middle));
    settle();
    // A drag that changed nothing would make the later comparison pass without proving anything,
    // so the test stops here in that case.
    ASSERT_NE(slider->doubleValue(), before);
    const ColorAdjustment dragged = timelapse().colorAdjustment();
    ASSERT_TRUE(vellora_testing::pressKey(window, Qt::Key_Right));
    // One step on from 1. Together with the unchanged adjustment below, this shows that Right went
    // to the player and not to the slider.
    EXPECT_EQ(player.index(), 2);
    settle();
    EXPECT_EQ(timelapse().colorAdjustment(), dragged) << "the keys change no value";
    EXPECT_TRUE(processEventsUntil([&] { return !document->framePlayerQueue().isProcessing(); }));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window, QStringLiteral("adjustments-keys-after-drag")).isEmpty());
}

} // namespace
