/*
 * Checks that the import options' three controls, the subfolder button, the matching method and
 * the pattern, stay in step with the stored settings. The tests work the controls as a user would
 * and read the settings back, or store a value first and look at what the controls show. The
 * settings outlive each accessory and are shared between them, so the fixture removes the three
 * keys around every test.
 */
#include "Vellora/app/ImportAccessoryViewController.h"
#include "Vellora/model/FilenameFilterMethod.h"
#include "Vellora/model/SettingsKeys.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <memory>

using vellora::FilenameFilterMethod;
using vellora::ImportAccessoryViewController;
using vellora::SettingsKeys;

namespace {

class ImportAccessoryTest : public ::testing::Test {
protected:
    // Also cleared beforehand, since a run that was cut short may have left its choices in the
    // store.
    void SetUp() override { forgetOptions(); }
    void TearDown() override { forgetOptions(); }

    static void forgetOptions()
    {
        auto& store = platform::UserDefaults::standard();
        store.removeObjectForKey(SettingsKeys::prefersUseRecursiveImports().name());
        store.removeObjectForKey(SettingsKeys::preferredImportMatchingMethod().name());
        store.removeObjectForKey(SettingsKeys::preferredImportMatchingPattern().name());
    }

    // Reads the store and not the accessory, so a control that changes only its own display fails
    // the test.
    static FilenameFilterMethod storedMethod() { return SettingsKeys::standardDefaults()[SettingsKeys::preferredImportMatchingMethod()]; }
    static QString storedPattern() { return SettingsKeys::standardDefaults()[SettingsKeys::preferredImportMatchingPattern()]; }

    // Chooses the method's item as a user does: opens the pop-up and picks it.
    static void choose(ImportAccessoryViewController& accessory, FilenameFilterMethod method)
    {
        QComboBox* popUp = accessory.matchingMethodPopUpButton();
        // The items carry the method's case as a plain integer, so the search must use the same
        // type.
        const int item = popUp->findData(static_cast<int>(static_cast<FilenameFilterMethod::Case>(method)));
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_GE(item, 0);
        popUp->setCurrentIndex(item);
        // Qt emits this signal only for a user's choice, not when the index is set from code, so
        // it is sent by hand.
        Q_EMIT popUp->activated(item);
    }

    static void type(ImportAccessoryViewController& accessory, const QString& text)
    {
        QLineEdit* field = accessory.matchingPatternTextField();
        field->setFocus();
        // Sends one key press per character, so the field reports an edit for each of them.
        QTest::keyClicks(field, text);
    }
};

TEST_F(ImportAccessoryTest, FirstUseFiltersNothingAndSearchesNoSubfolders)
{
    ImportAccessoryViewController accessory;
    EXPECT_FALSE(accessory.useRecursiveRadioButton()->isChecked());
    EXPECT_EQ(accessory.matchingMethodPopUpButton()->count(), 4);
    EXPECT_EQ(accessory.matchingMethodPopUpButton()->currentData().toInt(), 0);
    EXPECT_EQ(accessory.matchingPatternTextField()->text(), QString());
    // With no filtering there is nothing to match against, so the pattern cannot be edited.
    EXPECT_FALSE(accessory.matchingPatternTextField()->isEnabled());
}

TEST_F(ImportAccessoryTest, EachControlStoresAllThreeOptions)
{
    ImportAccessoryViewController accessory;
    accessory.view()->show();
    int changes = 0;
    // Set once the accessory is built, so that only the changes made below are counted.
    accessory.onChange = [&] { ++changes; };

    choose(accessory, FilenameFilterMethod::matchSuffix);
    EXPECT_EQ(storedMethod(), FilenameFilterMethod::matchSuffix);
    EXPECT_EQ(storedPattern(), QString());
    EXPECT_TRUE(accessory.matchingPatternTextField()->isEnabled());

    type(accessory, QStringLiteral("_raw"));
    EXPECT_EQ(storedPattern(), QStringLiteral("_raw"));
    EXPECT_EQ(accessory.matchingPatternTextField()->text(), QStringLiteral("_raw")) << "the field keeps what is typed";

    QTest::mouseClick(accessory.useRecursiveRadioButton(), Qt::LeftButton);
    EXPECT_TRUE(SettingsKeys::standardDefaults()[SettingsKeys::prefersUseRecursiveImports()]);
    // One for the method, four for the characters of "_raw" and one for the button.
    EXPECT_EQ(changes, 6);
}

TEST_F(ImportAccessoryTest, NoFilteringHidesThePatternAndTheNextMethodStartsEmpty)
{
    ImportAccessoryViewController accessory;
    // A method has to be chosen before typing, because the pattern field is disabled until then.
    choose(accessory, FilenameFilterMethod::matchPrefix);
    type(accessory, QStringLiteral("IMG"));

    choose(accessory, FilenameFilterMethod::noFiltering);
    EXPECT_EQ(storedPattern(), QStringLiteral("IMG")) << "the stored pattern stays";
    EXPECT_EQ(accessory.matchingPatternTextField()->text(), QString());
    EXPECT_FALSE(accessory.matchingPatternTextField()->isEnabled());

    // Choosing a method stores all the controls together, so the field emptied by the previous
    // choice now overwrites "IMG".
    choose(accessory, FilenameFilterMethod::matchRegex);
    EXPECT_EQ(storedPattern(), QString()) << "the empty field is what is stored";
    EXPECT_EQ(storedMethod(), FilenameFilterMethod::matchRegex);
}

TEST_F(ImportAccessoryTest, TwoOpenAccessoriesShowEachOthersChanges)
{
    ImportAccessoryViewController first;
    ImportAccessoryViewController second;
    // Only the first accessory is shown; the second has to follow even though its view never
    // appears.
    first.view()->show();
    choose(first, FilenameFilterMethod::matchPrefix);
    type(first, QStringLiteral("DSC"));
    QTest::mouseClick(first.useRecursiveRadioButton(), Qt::LeftButton);

    // Checked without waiting: the second accessory must be up to date as soon as the first has
    // stored its change.
    EXPECT_EQ(second.matchingMethodPopUpButton()->currentData().toInt(), static_cast<int>(FilenameFilterMethod::matchPrefix));
    EXPECT_EQ(second.matchingPatternTextField()->text(), QStringLiteral("DSC"));
    EXPECT_TRUE(second.matchingPatternTextField()->isEnabled());
    EXPECT_TRUE(second.useRecursiveRadioButton()->isChecked());
}

TEST_F(ImportAccessoryTest, AStoredMethodThatIsNoneOfOursReadsAsNoFiltering)
{
    // Written under the key's raw name, as the typed key takes only the known methods, and before
    // the accessory is built, so that it meets the odd value at its first reading.
    platform::UserDefaults::standard().setObject(SettingsKeys::preferredImportMatchingMethod().name(), QStringLiteral("match_everything"));
    ImportAccessoryViewController accessory;
    EXPECT_EQ(accessory.matchingMethodPopUpButton()->currentData().toInt(), 0);
    EXPECT_FALSE(accessory.matchingPatternTextField()->isEnabled());
}

} // namespace
