/*
 * Tests the adjustment panels through their real widgets: clicks and keys go in, and the results
 * are read from the time-lapse's colour adjustment, its undo manager and the player. A change made
 * in a panel goes to the time-lapse and comes back to the panels through posted notifications and
 * pending reloads, so the tests call settle() before they look at the controls again.
 * setAdjustment() seeds keyframes without leaving undo history, and showFrame() picks the frame
 * whose values the panels show.
 */
#include "Vellora/app/views/adjustments/AdjustmentPanelTable.h"
#include "Vellora/tests/app/views/adjustments/AdjustmentPanelFixture.h"

#include "testing/EventLoop.h"
#include "testing/WindowGrab.h"

#include <QtCore/QMetaObject>
#include <QtTest/QTest>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

#include <initializer_list>
#include <numbers>
#include <utility>
#include <set>

using namespace vellora;
using vellora_testing::PanelControls;
using vellora_testing::PlayerFixture;
using vellora_testing::processEventsUntil;
using Keys = ColorAdjustment::CodingKeys;

namespace {

// A filter record with some values set.
template <typename Filter>
Filter record(std::initializer_list<std::pair<double Filter::*, double>> values, bool hidden = false)
{
    // Members that are not listed keep the filter's defaults.
    Filter filter;
    for (const auto& [member, value] : values)
        filter.*member = value;
    filter.isHidden = hidden;
    return filter;
}

// The nine panels over a player, stacked in a window of their own.
class AdjustmentPanelTest : public testing::Test {
protected:
    AdjustmentPanelTest()
    {
        panels = makeAdjustmentPanels(fixture.player, &host);
        auto* layout = new QVBoxLayout(&host);
        for (auto* panel : panels)
            layout->addWidget(panel);
        layout->addStretch();
        host.resize(380, 1600);
    }

    void show()
    {
        host.show();
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        settle();
    }
    void settle() { PlayerFixture::settle(panels); }
    PanelControls controls(const char* role) { return PanelControls(host, QString::fromLatin1(role)); }
    ColorAdjustment adjustment() const { return fixture.timelapse->colorAdjustment(); }
    void setAdjustment(const ColorAdjustment& value)
    {
        fixture.timelapse->setColorAdjustment(value);
        // The events run before the history is cleared, so an undo step that is completed by them
        // is dropped too and a test counts only its own steps. Panel reloads may still be pending
        // afterwards; settle() or showFrame() runs them.
        QCoreApplication::processEvents();
        fixture.timelapse->undoManager().removeAllActions();
    }
    void showFrame(std::int64_t index)
    {
        fixture.player->setIndex(index);
        settle();
    }
    void invoke(AdjustmentPanel* panel, const char* action)
    {
        // The slot is looked up by name, and the call returns false if no slot matches, so a
        // misspelt name fails here instead of doing nothing.
        ASSERT_TRUE(QMetaObject::invokeMethod(panel, action, Q_ARG(QObject*, nullptr)));
        settle();
    }
    // Returns false on an empty history instead of failing, so a test can also use it to prove
    // that no further step exists.
    bool undo()
    {
        auto& undoManager = fixture.timelapse->undoManager();
        if (!undoManager.canUndo())
            return false;
        undoManager.undo();
        settle();
        return true;
    }

    // Declared before host and so destroyed after it: the panels are children of host and go while
    // the player and the time-lapse still exist. The five frames have the indices 0 to 4.
    PlayerFixture fixture{5};
    QWidget host;
    std::vector<AdjustmentPanel*> panels;
};

// What one slider row must show at a frame without any keyframe in the adjustment, and the filter
// that moving it may change. Rows of one panel name the same field, because their values live in
// one filter.
struct SliderCase {
    const char* panel;
    const char* row;
    Keys::Case field;
    double minimum;
    double maximum;
    int tickMarks;
    double shownWithoutKeyframe;
    double readout;
    const char* readoutText;
};

// The readout has a scale of its own. Gamma power at 1 in a range of 0 to 2 reads 0.5, contrast at
// 1 in 0.5 to 1.5 reads 0, and shadow at 0 in 0 to 1 reads -1.
const SliderCase sliderCases[] = {
    {"temperature", "neutralTint", Keys::temperature, -100, 100, 0, 0, 0, "0%"},
    {"temperature", "neutralTemp", Keys::temperature, 0, 13000, 0, 6500, 0, "0%"},
    {"temperature", "targetTint", Keys::temperature, -100, 100, 0, 0, 0, "0%"},
    {"temperature", "targetTemp", Keys::temperature, 0, 13000, 0, 6500, 0, "0%"},
    {"motion", "zoom", Keys::motion, 0.1, 1, 10, 1, 1, "100%"},
    {"motion", "shiftX", Keys::motion, -1, 1, 11, 0, 0, "0%"},
    {"motion", "shiftY", Keys::motion, -1, 1, 11, 0, 0, "0%"},
    {"noiseReduction", "level", Keys::noiseReduction, 0, 10, 0, 0, 0, "0%"},
    {"noiseReduction", "sharpness", Keys::noiseReduction, 0, 10, 0, 0, 0, "0%"},
    {"colorControls", "brightness", Keys::colorControls, -0.5, 0.5, 1, 0, 0, "0%"},
    {"colorControls", "contrast", Keys::colorControls, 0.5, 1.5, 1, 1, 0, "0%"},
    {"colorControls", "saturation", Keys::colorControls, 0, 1, 1, 1, 1, "+100%"},
    {"lightAdjust", "highlight", Keys::lightAdjust, 0, 1, 1, 1, 1, "+100%"},
    {"lightAdjust", "shadow", Keys::lightAdjust, 0, 1, 1, 0, -1, "-100%"},
    {"exposureAdjust", "ev", Keys::exposureAdjust, -1, 1, 1, 0, 0, "0%"},
    {"gammaAdjust", "power", Keys::gammaAdjust, 0, 2, 0, 1, 0.5, "50%"},
    {"hueAdjust", "angle", Keys::hueAdjust, -std::numbers::pi, std::numbers::pi, 1, 0, 0, "0%"},
    {"sepiaTone", "intensity", Keys::sepiaTone, 0, 1, 0, 0, 0, "0%"},
};

TEST_F(AdjustmentPanelTest, EachPanelShowsItsSlidersWithoutKeyframesAndWritesOnlyItsOwnFilter)
{
    show();
    const std::vector<std::string> sectionOrder{"temperature", "motion", "noiseReduction", "colorControls", "lightAdjust",
                                                "exposureAdjust", "gammaAdjust", "hueAdjust", "sepiaTone"};
    // The sizes must agree before the loop uses a panel's position as an index into sectionOrder.
    ASSERT_EQ(panels.size(), sectionOrder.size());
    for (std::size_t at = 0; at < panels.size(); ++at)
        EXPECT_EQ(panels[at]->objectName().toStdString(), "adjustments." + sectionOrder[at]);

    showFrame(2);
    for (const SliderCase& row : sliderCases) {
        SCOPED_TRACE(std::string(row.panel) + "." + row.row);
        const PanelControls panel = controls(row.panel);
        AdjustmentSlider* slider = panel.slider(QString::fromLatin1(row.row));
        ASSERT_NE(slider, nullptr);
        EXPECT_DOUBLE_EQ(slider->doubleMinimum(), row.minimum);
        EXPECT_DOUBLE_EQ(slider->doubleMaximum(), row.maximum);
        EXPECT_EQ(slider->tickMarkCount(), row.tickMarks);
        EXPECT_DOUBLE_EQ(slider->doubleValue(), row.shownWithoutKeyframe);
        EXPECT_FALSE(slider->isEnabled());
        // The small tolerance leaves room for rounding in the conversion to the readout's scale.
        EXPECT_NEAR(panel.readout(QString::fromLatin1(row.row))->doubleValue(), row.readout, 1e-12);
        EXPECT_EQ(panel.readout(QString::fromLatin1(row.row))->text().toStdString(), row.readoutText);
        EXPECT_FALSE(panel.keyframeSwitch->isChecked());
        EXPECT_EQ(panel.panel->settingsHeight(), 0);
        EXPECT_EQ(panel.panel->settingsContainer().height(), 0);
        for (QToolButton* button : {panel.restore, panel.showHide, panel.previous, panel.next})
            EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    }

    // Each panel, switched on and then moved, changes only its own filter.
    for (const SliderCase& row : sliderCases) {
        SCOPED_TRACE(std::string(row.panel) + "." + row.row);
        const PanelControls panel = controls(row.panel);
        const ColorAdjustment before = adjustment();
        // Rows of one panel share its switch, so only the first of them clicks it; a second click
        // would remove the keyframe again.
        if (!panel.keyframeSwitch->isChecked()) {
            QTest::mouseClick(panel.keyframeSwitch, Qt::LeftButton);
            settle();
        }
        AdjustmentSlider* slider = panel.slider(QString::fromLatin1(row.row));
        ASSERT_TRUE(slider->isEnabled());
        // A slider already at its maximum cannot move right. Saturation stands at 1 in a range of
        // 0 to 1, so it gets the left key, while brightness at 0 in -0.5 to 0.5 gets the right
        // one.
        QTest::keyClick(slider, slider->doubleValue() < row.maximum ? Qt::Key_Right : Qt::Key_Left);
        settle();
        // For a panel's first row the difference holds both the new keyframe and the moved value.
        // Both belong to the same filter, so the set still has one key.
        EXPECT_EQ(before.diff(adjustment()), std::set<Keys>{Keys(row.field)});
    }
}

TEST_F(AdjustmentPanelTest, SwitchingOnKeepsTheShownValuesAndExpandsAndUndoCollapses)
{
    show();
    const PanelControls exposure = controls("exposureAdjust");
    showFrame(2);
    QTest::mouseClick(exposure.keyframeSwitch, Qt::LeftButton);
    settle();
    ASSERT_TRUE(adjustment().exposureAdjust.isKey(2));
    // With no other keyframe the panel showed the defaults, so the new keyframe must equal a
    // default filter.
    EXPECT_EQ(*adjustment().exposureAdjust.filter(2), ExposureAdjustFilter());
    EXPECT_TRUE(exposure.keyframeSwitch->isChecked());
    EXPECT_TRUE(exposure.disclosure->isChecked());
    EXPECT_GT(exposure.panel->settingsHeight(), 0);
    // settingsHeight() gives the height to reach, while the container of a visible panel may still
    // be on its way there, hence the wait.
    EXPECT_TRUE(processEventsUntil([&] { return exposure.panel->settingsContainer().height() == exposure.panel->settingsHeight(); }));

    ASSERT_TRUE(undo());
    EXPECT_TRUE(adjustment().exposureAdjust.isIdentity());
    EXPECT_FALSE(exposure.keyframeSwitch->isChecked());
    EXPECT_EQ(exposure.panel->settingsHeight(), 0);
    EXPECT_FALSE(fixture.timelapse->undoManager().canUndo()) << "switching on was one undo step";

    // Between a visible and a hidden keyframe the panel shows (and the new
    // keyframe takes) the value the hidden one shapes, not the rendered one.
    ColorAdjustment keyed = adjustment();
    keyed.exposureAdjust.filters[0] = record<ExposureAdjustFilter>({{&ExposureAdjustFilter::ev, -0.5}});
    keyed.exposureAdjust.filters[4] = record<ExposureAdjustFilter>({{&ExposureAdjustFilter::ev, 0.5}}, true);
    setAdjustment(keyed);
    // A menu item or no sender flips the switch itself.
    invoke(exposure.panel, "toggleKeyframe");
    ASSERT_TRUE(adjustment().exposureAdjust.isKey(2));
    // Frame 2 lies halfway between the keys at 0 and 4, so the value is -0.5 + 2/4 * (0.5 - -0.5)
    // = 0.
    EXPECT_DOUBLE_EQ(adjustment().exposureAdjust.filter(2)->ev, 0);
    EXPECT_FALSE(adjustment().exposureAdjust.filter(2)->isHidden);

    // Off removes a keyframe, a hidden one too.
    showFrame(4);
    QTest::mouseClick(exposure.keyframeSwitch, Qt::LeftButton);
    settle();
    EXPECT_FALSE(adjustment().exposureAdjust.isKey(4));
    EXPECT_FALSE(exposure.keyframeSwitch->isChecked());
}

TEST_F(AdjustmentPanelTest, EveryHeaderControlThatLooksLikeItOpensThePanelSwitchesTheKeyframe)
{
    show();
    const PanelControls exposure = controls("exposureAdjust");
    ASSERT_TRUE(exposure.title && exposure.disclosure && exposure.keyframeSwitch);
    showFrame(2);
    const struct {
        const char* what;
        QWidget* control;
    } headerControls[] = {
        {"the title", exposure.title},
        {"the disclosure triangle", exposure.disclosure},
        {"the keyframe switch", exposure.keyframeSwitch},
    };
    // Each control opens the panel and closes it again, so the next one starts from an adjustment
    // without keyframes.
    for (const auto& [what, control] : headerControls) {
        SCOPED_TRACE(what);
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        settle();
        EXPECT_TRUE(adjustment().exposureAdjust.isKey(2));
        EXPECT_TRUE(exposure.keyframeSwitch->isChecked());
        EXPECT_TRUE(exposure.disclosure->isChecked());
        EXPECT_TRUE(processEventsUntil([&] { return exposure.panel->settingsContainer().height() == exposure.panel->settingsHeight(); }));
        EXPECT_GT(exposure.panel->settingsHeight(), 0);
        if (control == exposure.title) {
            EXPECT_FALSE(vellora_testing::saveWindowGrab(&host, QStringLiteral("exposure-opened-by-its-title")).isEmpty());
        }

        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        settle();
        EXPECT_TRUE(adjustment().exposureAdjust.isIdentity());
        EXPECT_FALSE(exposure.keyframeSwitch->isChecked());
        EXPECT_FALSE(exposure.disclosure->isChecked());
        EXPECT_EQ(exposure.panel->settingsHeight(), 0);
    }
}

TEST_F(AdjustmentPanelTest, APanelOutOfSightOpensAtOnce)
{
    const PanelControls gamma = controls("gammaAdjust");
    ColorAdjustment keyed;
    keyed.gammaAdjust.filters[0] = record<GammaAdjustFilter>({{&GammaAdjustFilter::power, 2}});
    setAdjustment(keyed);
    // The host is never shown in this test, so the header is reloaded by hand and does not depend
    // on the notifications a shown panel follows.
    gamma.panel->reloadHeader();
    EXPECT_GT(gamma.panel->settingsHeight(), 0);
    // The maximum height is compared because the layout of a window that was never shown need not
    // have given the container its real height.
    EXPECT_EQ(gamma.panel->settingsContainer().maximumHeight(), gamma.panel->settingsHeight());
    setAdjustment(ColorAdjustment());
    gamma.panel->reloadHeader();
    EXPECT_EQ(gamma.panel->settingsContainer().maximumHeight(), 0);
}

TEST_F(AdjustmentPanelTest, BetweenKeyframesTheSlidersShowTheInterpolationDisabledAndAtAKeyframeRewriteIt)
{
    ColorAdjustment keyed;
    keyed.motion.filters[0] = record<MotionFilter>({{&MotionFilter::zoom, 0.5}, {&MotionFilter::shiftX, -1}});
    keyed.motion.filters[4] = record<MotionFilter>({{&MotionFilter::zoom, 1}, {&MotionFilter::shiftX, 1}, {&MotionFilter::shiftY, 0.5}}, true);
    setAdjustment(keyed);
    show();
    const PanelControls motion = controls("motion");

    showFrame(1);
    // Frame 1 is a quarter of the way from key 0 to key 4. Zoom is 0.5 + 0.5/4 = 0.625, shiftX is
    // -1 + 2/4 = -0.5, and shiftY, which the first key leaves at its default of 0, is 0.5/4 =
    // 0.125. The key at 4 counts in full although it is hidden.
    const struct {
        const char* row;
        double value;
    } between[] = {{"zoom", 0.625}, {"shiftX", -0.5}, {"shiftY", 0.125}};
    for (const auto& row : between) {
        SCOPED_TRACE(row.row);
        EXPECT_DOUBLE_EQ(motion.slider(QString::fromLatin1(row.row))->doubleValue(), row.value);
        EXPECT_FALSE(motion.slider(QString::fromLatin1(row.row))->isEnabled());
    }
    EXPECT_FALSE(motion.keyframeSwitch->isChecked());
    EXPECT_TRUE(motion.disclosure->isChecked());
    EXPECT_TRUE(motion.previous->isEnabled());
    EXPECT_TRUE(motion.next->isEnabled());
    // Restore and show/hide need a keyframe at the frame itself, while previous and next only need
    // one on their side, here at 0 and 4.
    EXPECT_FALSE(motion.restore->isEnabled());
    EXPECT_FALSE(motion.showHide->isEnabled());

    showFrame(4);
    AdjustmentSlider* zoom = motion.slider(QStringLiteral("zoom"));
    ASSERT_TRUE(zoom->isEnabled());
    EXPECT_TRUE(motion.keyframeSwitch->isChecked());
    EXPECT_FALSE(motion.next->isEnabled());
    QTest::keyClick(zoom, Qt::Key_Left);
    settle();
    const MotionFilter rewritten = *adjustment().motion.filter(4);
    EXPECT_LT(rewritten.zoom, 1);
    EXPECT_DOUBLE_EQ(rewritten.shiftX, 1) << "the other values are written as they are, not rounded to a slider step";
    EXPECT_DOUBLE_EQ(rewritten.shiftY, 0.5);
    // Moving a slider keeps the hidden flag, unlike restoring, which makes the keyframe visible.
    EXPECT_TRUE(rewritten.isHidden);
    EXPECT_DOUBLE_EQ(motion.readout(QStringLiteral("zoom"))->doubleValue(), zoom->naturalPercentValue());
}

TEST_F(AdjustmentPanelTest, RestoreAndTheEyeChangeOnlyAKeyframeAtTheFrame)
{
    ColorAdjustment keyed;
    keyed.lightAdjust.filters[3] = record<LightAdjustFilter>({{&LightAdjustFilter::highlights, 0.25}, {&LightAdjustFilter::shadows, 0.75}}, true);
    setAdjustment(keyed);
    show();
    const PanelControls light = controls("lightAdjust");

    showFrame(1);
    // The only key is at frame 3, so neither action has anything to change here. The slots are
    // invoked directly because their buttons are disabled at a frame without a keyframe.
    invoke(light.panel, "restoreKeyframe");
    invoke(light.panel, "showHideKeyFrame");
    EXPECT_EQ(adjustment(), keyed);
    EXPECT_FALSE(fixture.timelapse->undoManager().canUndo()) << "a refused action records nothing";

    showFrame(3);
    // The tooltip names what a click will do, not the present state: a hidden keyframe offers to
    // show itself.
    EXPECT_EQ(light.showHide->toolTip().toStdString(), "Show the keyframe");
    QTest::mouseClick(light.showHide, Qt::LeftButton);
    settle();
    EXPECT_FALSE(adjustment().lightAdjust.filter(3)->isHidden);
    EXPECT_DOUBLE_EQ(adjustment().lightAdjust.filter(3)->highlights, 0.25);
    EXPECT_EQ(light.showHide->toolTip().toStdString(), "Hide the keyframe");
    // With the keyframe hidden again, the restore below has to clear the flag as well as reset the
    // values.
    QTest::mouseClick(light.showHide, Qt::LeftButton);
    settle();
    EXPECT_TRUE(adjustment().lightAdjust.filter(3)->isHidden);

    QTest::mouseClick(light.restore, Qt::LeftButton);
    settle();
    EXPECT_EQ(*adjustment().lightAdjust.filter(3), LightAdjustFilter()) << "the default values, visible";
    EXPECT_DOUBLE_EQ(light.readout(QStringLiteral("shadow"))->doubleValue(), -1);
}

TEST_F(AdjustmentPanelTest, PreviousAndNextKeyframeMoveThePlayerAndKeepItPlayingOrPaused)
{
    ColorAdjustment keyed;
    keyed.hueAdjust.filters[1] = record<HueAdjustFilter>({{&HueAdjustFilter::angle, 1}});
    keyed.hueAdjust.filters[3] = record<HueAdjustFilter>({{&HueAdjustFilter::angle, -1}}, true);
    setAdjustment(keyed);
    show();
    const PanelControls hue = controls("hueAdjust");

    showFrame(2);
    QTest::mouseClick(hue.next, Qt::LeftButton);
    settle();
    EXPECT_EQ(fixture.player->index(), 3) << "a hidden keyframe counts";
    EXPECT_FALSE(fixture.player->isPlaying());
    EXPECT_FALSE(hue.next->isEnabled());
    // No key follows frame 3, so the action must leave the player where it is. It is invoked
    // directly because the button is disabled.
    invoke(hue.panel, "goToNextKeyFrame");
    EXPECT_EQ(fixture.player->index(), 3);

    // While the renderer is held, no new frame can finish between reading the player's index and
    // clicking.
    fixture.renderer.hold();
    fixture.player->setClipStart(0);
    fixture.player->setClipEnd(4);
    fixture.player->play();
    settle();
    // The index after play() is not fixed by this test, so the target is worked out from it
    // instead of being written as a number.
    const auto previous = adjustment().hueAdjust.previousKeyIndex(fixture.player->index());
    ASSERT_TRUE(previous.has_value());
    QTest::mouseClick(hue.previous, Qt::LeftButton);
    EXPECT_EQ(fixture.player->index(), *previous);
    EXPECT_TRUE(fixture.player->isPlaying());
    // A lost clip end would become -1 and fail the comparison; the jump must leave the clip as it
    // was set.
    EXPECT_EQ(fixture.player->clipEnd().value_or(-1), 4);
    EXPECT_TRUE(fixture.timelapse->edition().colorAdjustment == keyed);
    // Paused before the release, so that the player does not play on once the held render ends.
    fixture.player->pause();
    fixture.renderer.release();
}

TEST_F(AdjustmentPanelTest, ADragIsOneUndoStepAndABusyRendererRendersOnlyTheLatestValueAfterIt)
{
    show();
    const PanelControls exposure = controls("exposureAdjust");
    showFrame(1);
    QTest::mouseClick(exposure.keyframeSwitch, Qt::LeftButton);
    settle();
    // The panel must have finished opening, or the slider could shift under the pointer during the
    // drag.
    ASSERT_TRUE(processEventsUntil([&] { return exposure.panel->settingsContainer().height() == exposure.panel->settingsHeight(); }));
    // A render left over from switching on would otherwise spoil the count taken below.
    ASSERT_TRUE(fixture.waitForRendering());
    const ColorAdjustment beforeDrag = adjustment();
    AdjustmentSlider* ev = exposure.slider(QStringLiteral("ev"));
    ASSERT_TRUE(ev->isEnabled());

    fixture.renderer.hold();
    const int rendersBefore = fixture.renderer.renderCount();
    // The value stands in the middle of the range, so the knob is under the slider's centre.
    QPoint at = ev->rect().center();
    QTest::mousePress(ev, Qt::LeftButton, {}, at);
    for (int step = 0; step < 50; ++step) {
        // 25 moves of 2 pixels to the right and 25 of 1 pixel back end 50 - 25 = 25 pixels right
        // of the start, so the drag turns round and still leaves a changed value.
        at += QPoint(step < 25 ? 2 : -1, 0);
        QTest::mouseMove(ev, at);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(ev, Qt::LeftButton, {}, at);
    settle();
    const ColorAdjustment afterDrag = adjustment();
    EXPECT_NE(afterDrag, beforeDrag);
    // The stored value is the one the knob ended on, so no late move was lost while the renderer
    // was held.
    EXPECT_DOUBLE_EQ(afterDrag.exposureAdjust.filter(1)->ev, ev->doubleValue());

    fixture.renderer.release();
    ASSERT_TRUE(fixture.waitForRendering());
    // One render can be blocked by the hold, and one more follows for the final value. If each of
    // the 50 moves were queued, the difference would be far greater than 2.
    EXPECT_LE(fixture.renderer.renderCount() - rendersBefore, 2) << "the render running and the latest value";
    EXPECT_EQ(fixture.player->displayedEdition().colorAdjustment, afterDrag);

    // The first undo takes back the whole drag, the second the keyframe made by the switch, and
    // the third finds nothing left.
    ASSERT_TRUE(undo());
    EXPECT_EQ(adjustment(), beforeDrag);
    ASSERT_TRUE(undo());
    EXPECT_TRUE(adjustment().exposureAdjust.isIdentity());
    EXPECT_FALSE(undo());
}

TEST_F(AdjustmentPanelTest, AppearingAndDisappearingKeepsOneSubscriptionPerNotification)
{
    // Repeating the cycle exposes subscriptions that pile up: if hiding kept them, the count after
    // the second show would be above 2.
    for (int cycle = 0; cycle < 3; ++cycle) {
        host.show();
        for (auto* panel : panels)
            EXPECT_EQ(panel->subscriptions().count(), 2u);
        host.hide();
        for (auto* panel : panels)
            EXPECT_EQ(panel->subscriptions().count(), 0u);
    }
    host.show();
    settle();
    const PanelControls sepia = controls("sepiaTone");
    ColorAdjustment keyed;
    keyed.sepiaTone.filters[0] = record<SepiaToneFilter>({{&SepiaToneFilter::intensity, 0.5}});
    // Nothing is called on the panel itself, so the switch and the slider follow only if the panel
    // listens to the time-lapse.
    fixture.timelapse->setColorAdjustment(keyed);
    settle();
    EXPECT_TRUE(sepia.keyframeSwitch->isChecked()) << "a shown panel follows the edition";
    EXPECT_DOUBLE_EQ(sepia.slider(QStringLiteral("intensity"))->doubleValue(), 0.5);
    // The only key is at frame 0, so moving to frame 3 must clear the switch although the
    // adjustment has not changed.
    fixture.player->setIndex(3);
    settle();
    EXPECT_FALSE(sepia.keyframeSwitch->isChecked()) << "and the player";
}

} // namespace
