/*
 * Opens the preferences window through its controller and checks that the two check boxes of its
 * single panel and the stored settings agree in both directions. The first test clicks the boxes
 * and reads the defaults; the second writes the defaults and reads the boxes. Both go through
 * SettingsKeys::standardDefaults(), which outlives a test, so each puts the two keys in a known
 * state before it checks a box.
 */
#include "Vellora/app/preferences/GeneralPreferencesViewController.h"
#include "Vellora/app/preferences/PreferencesController.h"
#include "Vellora/model/SettingsKeys.h"

#include "Corvane/controls/UserEdits.h"
#include "testing/WindowGrab.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

using vellora::GeneralPreferencesViewController;
using vellora::PreferencesController;
using vellora::SettingsKeys;

namespace {

class PreferencesWindowTest : public ::testing::Test {
protected:
    PreferencesWindowTest() : controller(tolvane::PreferencePanelController::make<PreferencesController>()) {}

    // Both steps throw rather than return null: at(0) when there is no panel, the reference cast
    // when the panel is of another type.
    GeneralPreferencesViewController& general() { return dynamic_cast<GeneralPreferencesViewController&>(*controller->panels.at(0)); }

    std::unique_ptr<PreferencesController> controller;
};

TEST_F(PreferencesWindowTest, OneGeneralPanelWithoutAToolbarEditsTheTwoSettings)
{
    ASSERT_EQ(controller->panels.size(), 1u);
    EXPECT_EQ(general().preferenceIdentifier(), QStringLiteral("GeneralPreferencesPanelID"));
    const auto defaults = SettingsKeys::standardDefaults();
    // With both stored values cleared, the boxes have to show the keys' defaults: off for
    // overwriting, on for the sound.
    defaults.setOpt(SettingsKeys::prefersOverwriteFiles(), std::nullopt);
    defaults.setOpt(SettingsKeys::prefersPlaySoundEffect(), std::nullopt);
    EXPECT_FALSE(general().overwriteFilesRadioButton()->isChecked()) << "files are not replaced unless asked";
    EXPECT_TRUE(general().playSoundEffectRadioButton()->isChecked());

    controller->showWindow();
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller->window(), QStringLiteral("preferences-window")).isEmpty());
    for (const QToolBar* bar : controller->window()->findChildren<QToolBar*>())
        EXPECT_FALSE(bar->isVisible()) << "one panel needs no toolbar";
    // The clicks start from those defaults, so overwriting goes from false to true and the sound
    // from true to false.
    QTest::mouseClick(general().overwriteFilesRadioButton(), Qt::LeftButton);
    EXPECT_TRUE(defaults[SettingsKeys::prefersOverwriteFiles()]);
    QTest::mouseClick(general().playSoundEffectRadioButton(), Qt::LeftButton);
    EXPECT_FALSE(defaults[SettingsKeys::prefersPlaySoundEffect()]);

    for (auto* control : {general().overwriteFilesRadioButton(), general().playSoundEffectRadioButton()})
        EXPECT_EQ(control->accessibleName(), control->text());
    controller->close();
}

TEST_F(PreferencesWindowTest, ThePanelFollowsWritesOfItsOwnKeysMadeElsewhere)
{
    const auto defaults = SettingsKeys::standardDefaults();
    defaults.set(SettingsKeys::prefersOverwriteFiles(), false);
    defaults.set(SettingsKeys::prefersPlaySoundEffect(), true);
    auto* overwrite = general().overwriteFilesRadioButton();
    auto* sound = general().playSoundEffectRadioButton();

    // Out of step on purpose: a write of another key leaves both boxes as they are.
    corvane::showChecked(*overwrite, true);
    corvane::showChecked(*sound, false);
    defaults.set(SettingsKeys::prefersUseRecursiveImports(), true);
    EXPECT_TRUE(overwrite->isChecked());
    EXPECT_FALSE(sound->isChecked());

    // The stored value is already false here, so the box can follow only if the write itself is
    // announced, not just a change of value.
    defaults.set(SettingsKeys::prefersOverwriteFiles(), false);
    EXPECT_FALSE(overwrite->isChecked());
    EXPECT_FALSE(sound->isChecked()) << "only the box of the key written follows";
    defaults.set(SettingsKeys::prefersPlaySoundEffect(), true);
    EXPECT_TRUE(sound->isChecked());
}

} // namespace
