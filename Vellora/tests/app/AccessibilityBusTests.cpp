/*
 * Drives real widgets through their accessibility interfaces and checks the model behind them. A
 * table row names a control, the route by which it is set and the value to send; send() passes the
 * value in, shownOnTheBus() reads back what the control then reports, and the model or the user
 * defaults are asked for what was stored. The fixture clears the settings involved and fixes the
 * locale, as stored and sent values are compared as they stand. Nearly all effects arrive through
 * the main loop, so the checks turn it until a condition holds or a time limit ends.
 */
#include "DocumentWindowFixture.h"

#include "Vellora/app/ImportAccessoryViewController.h"
#include "Vellora/app/preferences/GeneralPreferencesViewController.h"
#include "Vellora/model/ColorAdjustment.h"
#include "Vellora/model/ContentEncoding.h"
#include "Vellora/model/ExposureAdjustFilter.h"
#include "Vellora/model/FilenameFilterMethod.h"
#include "Vellora/model/ImageBlending.h"
#include "Vellora/model/ImageDeflickering.h"
#include "Vellora/model/MetadataInfo.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/model/TimelapseExport.h"

#include "Platform/foundation/UserDefaults.h"
#include "testing/WindowGrab.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtGui/QAccessible>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <string>

using vellora::DocumentContentSection;
using vellora::SettingsKeys;
using vellora_testing::processEventsUntil;

namespace {

// What a screen reader, switch access or voice control sends: a control's own
// action or interface, on the real widget, with no click and no typing.
class AccessibilityBusTest : public vellora_testing::DocumentWindowFixture {
protected:
    // With a fixed locale a number has one written form: the frame rate row compares the text 12
    // with the stored rate as QLocale() formats it.
    AccessibilityBusTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Settings are cleared on both sides of a test. A recursive-import flag left on, for instance,
    // would already equal the value sent and fail the test's check that the two differ beforehand.
    void SetUp() override { forgetSettings(); }
    void TearDown() override
    {
        forgetSettings();
        QLocale::setDefault(previousLocale);
    }

    static void forgetSettings()
    {
        auto& store = platform::UserDefaults::standard();
        for (const std::string& key : {SettingsKeys::prefersOverwriteFiles().name(), SettingsKeys::prefersPlaySoundEffect().name(),
                 SettingsKeys::prefersUseRecursiveImports().name(), SettingsKeys::preferredImportMatchingMethod().name(),
                 SettingsKeys::preferredImportMatchingPattern().name()})
            store.removeObjectForKey(key);
    }

    // Members are initialised before the constructor's body runs, so this default-built locale
    // still holds the default of before the test, which TearDown puts back.
    QLocale previousLocale;
};

enum class Route { toggle, editableText, value };

// What the control shows on the bus: its checked state, its text or its value.
QVariant shownOnTheBus(QWidget* widget, Route route)
{
    // A missing widget and a widget without an interface both end as a text that no row expects,
    // so a comparison fails with a readable value instead of following a null pointer.
    QAccessibleInterface* found = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!found)
        return QStringLiteral("no control");
    QAccessibleInterface& control = *found;
    switch (route) {
    case Route::toggle:
        // The state flag is a bit field; comparing it with 0 makes it a bool, which is the type
        // the toggle rows send.
        return control.state().checked != 0;
    case Route::editableText:
        // The route has to be one the control offers, here and in send(): the interface it asks
        // for is used without a null check.
        return control.textInterface()->text(0, control.textInterface()->characterCount());
    case Route::value:
        return control.valueInterface()->currentValue();
    }
    return {};
}

void send(QAccessibleInterface& control, Route route, const QVariant& value)
{
    switch (route) {
    case Route::toggle:
        // The action flips the control and `value` is not looked at, so a toggle row's value has
        // to be the opposite of what is stored beforehand.
        control.actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        return;
    case Route::editableText:
        // The range from 0 to the character count covers the whole text, so the new text replaces
        // the old one rather than being added to it.
        control.editableTextInterface()->replaceText(0, control.textInterface()->characterCount(), value.toString());
        return;
    case Route::value:
        control.valueInterface()->setCurrentValue(value);
        return;
    }
}

TEST_F(AccessibilityBusTest, EachControlSetOnTheBusReachesItsModelAndShowsWhatItStores)
{
    controller().showWindow();
    giveFrames(4);
    // The fields that depend on a choice are open.
    auto edition = timelapse().edition();
    // With the method at none the deflickering and blending fields are disabled, as the next test
    // relies on, and the wait for an enabled control below would run out. The custom 640 by 480
    // gives both side fields a value that differs from the 800 and 600 sent.
    edition.imageDeflickering.method = vellora::ImageDeflickering::Method::luminance;
    edition.imageBlending.method = vellora::ImageBlending::Method::average;
    edition.contentEncoding.resolution = vellora::ContentEncoding::Resolution::custom(640, 480);
    timelapse().setEdition(edition);
    const auto defaults = SettingsKeys::standardDefaults();
    defaults.set(SettingsKeys::preferredImportMatchingMethod(), vellora::FilenameFilterMethod(vellora::FilenameFilterMethod::matchPrefix));
    vellora::GeneralPreferencesViewController preferences;
    preferences.view()->show();
    vellora::ImportAccessoryViewController accessory;
    accessory.view()->show();

    const auto colorAdjustment = [&] { return timelapse().colorAdjustment(); };
    const auto encoding = [&] { return timelapse().edition().contentEncoding; };
    const auto metadata = [&] { return timelapse().edition().metadataInfo; };
    // A resolution without dimensions gives an empty QVariant. A side is cast to int to compare
    // with the 800 sent by value; the height row turns it into text, as its value is sent as text.
    const auto side = [&](bool width) -> QVariant {
        const auto size = encoding().resolution.dimension();
        return size ? QVariant(static_cast<int>(width ? size->width : size->height)) : QVariant();
    };
    // `stored` reads the model anew at each call and gives its value in the same type as `sent`,
    // since the two are compared as QVariants. A passes count of 3 is therefore compared as the
    // text 3.
    const struct {
        const char* control;
        std::optional<DocumentContentSection> section; // none: a window of its own
        Route route;
        QVariant sent;
        std::function<QVariant()> stored;
    } table[] = {
        {"adjustments.gammaAdjust.keyframe", DocumentContentSection::adjustments, Route::toggle, true,
            [&] { return colorAdjustment().gammaAdjust.isKey(0); }},
        {"adjustments.exposureAdjust.disclosure", DocumentContentSection::adjustments, Route::toggle, true,
            [&] { return colorAdjustment().exposureAdjust.isKey(0); }},
        {"rate.fps", DocumentContentSection::preview, Route::editableText, QStringLiteral("12"),
            [&] { return QLocale().toString(encoding().fps); }},
        {"export.resolutionWidth", DocumentContentSection::export_, Route::value, 800, [&] { return side(true); }},
        {"export.resolutionHeight", DocumentContentSection::export_, Route::editableText, QStringLiteral("600"),
            [&] { return side(false).toString(); }},
        {"export.filename", DocumentContentSection::export_, Route::editableText, QStringLiteral("sunrise"),
            [&] { return timelapse().timelapseExport().filename.value_or(QString()); }},
        {"export.author", DocumentContentSection::export_, Route::editableText, QStringLiteral("Ada"), [&] { return metadata().author; }},
        {"export.title", DocumentContentSection::export_, Route::editableText, QStringLiteral("Dawn"), [&] { return metadata().title; }},
        {"export.description", DocumentContentSection::export_, Route::editableText, QStringLiteral("Over the hill"),
            [&] { return metadata().description; }},
        {"blending.deflickeringPasses", DocumentContentSection::blending, Route::editableText, QStringLiteral("3"),
            [&] { return QString::number(timelapse().edition().imageDeflickering.passes); }},
        {"blending.deflickeringWindow", DocumentContentSection::blending, Route::editableText, QStringLiteral("9"),
            [&] { return QString::number(timelapse().edition().imageDeflickering.window); }},
        {"blending.blendingWindow", DocumentContentSection::blending, Route::editableText, QStringLiteral("5"),
            [&] { return QString::number(timelapse().edition().imageBlending.window); }},
        {"preferences.overwriteFiles", std::nullopt, Route::toggle, true, [&] { return bool(defaults[SettingsKeys::prefersOverwriteFiles()]); }},
        {"preferences.playSoundEffect", std::nullopt, Route::toggle, false, [&] { return bool(defaults[SettingsKeys::prefersPlaySoundEffect()]); }},
        {"import.recursive", std::nullopt, Route::toggle, true, [&] { return bool(defaults[SettingsKeys::prefersUseRecursiveImports()]); }},
        {"import.matchingPattern", std::nullopt, Route::editableText, QStringLiteral("IMG_"),
            [&] { return QString(defaults[SettingsKeys::preferredImportMatchingPattern()]); }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.control);
        // Rows without a section belong to one of two separate views: the preferences by default,
        // the import accessory when the control's name starts with "import.".
        QWidget* scope = preferences.view();
        if (row.section) {
            controller().showSection(*row.section);
            ASSERT_TRUE(waitForContent(*row.section));
            scope = controller().window();
        } else if (QString::fromLatin1(row.control).startsWith(QStringLiteral("import."))) {
            scope = accessory.view();
        }
        // The main loop turns several times below and a reload may destroy the widget; the
        // QPointer then becomes null and shownOnTheBus() answers "no control".
        const QPointer<QWidget> widget = scope->findChild<QWidget*>(QString::fromLatin1(row.control));
        ASSERT_TRUE(widget);
        ASSERT_TRUE(processEventsUntil([&] { return widget->isVisible() && widget->isEnabled(); }));
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
        ASSERT_TRUE(control);
        // A control without a name would leave a screen reader nothing to announce, so the name is
        // checked along with the value.
        EXPECT_FALSE(control->text(QAccessible::Name).isEmpty());
        // Each main-loop turn is one undo step.
        QCoreApplication::processEvents();
        const QVariant shownBefore = shownOnTheBus(widget, row.route);
        // If the model already held the value, the row would pass without the control having done
        // anything, and a toggle would flip away from it.
        ASSERT_NE(row.stored(), row.sent);
        const auto edited = timelapse().edition();
        const auto exported = timelapse().timelapseExport();

        send(*control, row.route, row.sent);
        // The change may reach the model on a later turn of the loop, so it is waited for; the
        // result also decides whether there is an undo step to check.
        const bool reached = processEventsUntil([&] { return row.stored() == row.sent; });
        EXPECT_TRUE(reached) << row.stored().toString().toStdString();
        // The reloads the change brings leave the control showing what is stored (a panel opens meanwhile).
        processEventsUntil([] { return false; }, 250);
        EXPECT_EQ(shownOnTheBus(widget, row.route), row.sent);
        // The picture is named after the part before the first dot, so "export.author" and
        // "export.title" both give "bus-export".
        EXPECT_FALSE(vellora_testing::saveWindowGrab(scope->window(), QStringLiteral("bus-") + QString::fromLatin1(row.control).section(QLatin1Char('.'), 0, 0)).isEmpty());
        // The preferences and import rows write to the user defaults, which the document's undo
        // does not cover, and a change that never arrived has no step to take back.
        if (!row.section || !reached)
            continue;

        // One change, one undo step; the control then shows the value before.
        if (!timelapse().undoManager().canUndo()) {
            // Reported without leaving the test, so that the remaining rows still run.
            ADD_FAILURE() << "no undo step";
            continue;
        }
        // A single undo has to bring back both the edition and the export settings: the file name
        // lies in the latter, the other document rows in the former. A change recorded as two
        // steps would leave one of the comparisons unequal.
        timelapse().undoManager().undo();
        EXPECT_TRUE(timelapse().edition() == edited);
        EXPECT_TRUE(timelapse().timelapseExport() == exported);
        EXPECT_TRUE(processEventsUntil([&] { return shownOnTheBus(widget, row.route) == shownBefore; }))
            << shownOnTheBus(widget, row.route).toString().toStdString();
    }
}

// A disabled control shows what the keyframes or the other settings give it:
// what the bus sets there is neither shown nor stored, and a keyframe made
// afterwards takes the values shown without it.
TEST_F(AccessibilityBusTest, DisabledControlsRefuseTheBus)
{
    controller().showWindow();
    giveFrames(4);
    // These two methods at none are what disables the first two controls of the table, so another
    // default would make the test meaningless.
    ASSERT_EQ(timelapse().edition().imageBlending.method, vellora::ImageBlending::Method::none);
    ASSERT_EQ(timelapse().edition().imageDeflickering.method, vellora::ImageDeflickering::Method::none);
    const auto edited = timelapse().edition();
    const struct {
        const char* control;
        DocumentContentSection section;
        Route route;
        QVariant sent;
    } table[] = {
        {"blending.blendingWindow", DocumentContentSection::blending, Route::editableText, QStringLiteral("5")},
        {"blending.deflickeringPasses", DocumentContentSection::blending, Route::editableText, QStringLiteral("3")},
        {"adjustments.exposureAdjust.ev.slider", DocumentContentSection::adjustments, Route::value, 9000},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.control);
        controller().showSection(row.section);
        ASSERT_TRUE(waitForContent(row.section));
        auto* widget = controller().window()->findChild<QWidget*>(QString::fromLatin1(row.control));
        ASSERT_TRUE(widget);
        // The section's content can still be settling after it appears; a value sent before the
        // control is disabled would be taken like any other edit.
        ASSERT_TRUE(processEventsUntil([&] { return !widget->isEnabled(); }));
        const QVariant shown = shownOnTheBus(widget, row.route);
        send(*QAccessible::queryAccessibleInterface(widget), row.route, row.sent);
        // A refusal gives no event to wait for, so the loop turns for the whole limit and a late
        // store or reload would show up in the two checks after it.
        processEventsUntil([] { return false; }, 250);
        EXPECT_EQ(shownOnTheBus(widget, row.route), shown);
        EXPECT_TRUE(timelapse().edition() == edited);
    }

    // With no filter to interpolate, the value shown is that of a default filter. It is read after
    // the refused 9000 was sent and is what the new keyframe must take.
    const double shownEV = timelapse().colorAdjustment().exposureAdjust.interpolate(0).filter.value_or(vellora::ExposureAdjustFilter()).ev;
    auto* keyframe = controller().window()->findChild<QWidget*>(QStringLiteral("adjustments.exposureAdjust.keyframe"));
    ASSERT_TRUE(keyframe);
    send(*QAccessible::queryAccessibleInterface(keyframe), Route::toggle, true);
    // The key must exist before filters.at(0) is read on the next line, hence an assertion that
    // ends the test here.
    ASSERT_TRUE(processEventsUntil([&] { return timelapse().colorAdjustment().exposureAdjust.isKey(0); }));
    EXPECT_EQ(timelapse().colorAdjustment().exposureAdjust.filters.at(0).ev, shownEV);
}

// The Save in field shows where the export goes and takes no text: what a
// screen reader sets there neither shows nor moves the export.
TEST_F(AccessibilityBusTest, TheSaveInFieldRefusesTextFromTheBus)
{
    controller().showWindow();
    giveFrames(3);
    vellora::TimelapseExport exportSettings = timelapse().timelapseExport();
    exportSettings.destinationURL = QUrl::fromLocalFile(QString::fromStdString(files.path().string()));
    timelapse().setExport(exportSettings);
    controller().showSection(DocumentContentSection::export_);
    ASSERT_TRUE(waitForContent(DocumentContentSection::export_));
    auto* field = controller().window()->findChild<QWidget*>(QStringLiteral("export.destination"));
    ASSERT_TRUE(field);
    const QString folderName = QString::fromStdString(files.path().filename().string());
    // The text is compared by its end, the folder's own name, so the form in which the field
    // writes the rest of the path does not matter.
    ASSERT_TRUE(processEventsUntil([&] { return field->isVisible() && shownOnTheBus(field, Route::editableText).toString().endsWith(folderName); }));
    const QVariant shown = shownOnTheBus(field, Route::editableText);
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(control);
    // The control itself has to say that it is read-only, so that a screen reader can tell the
    // user before anything is tried.
    EXPECT_TRUE(control->state().readOnly);

    // Once the reloads the window's opening brings have run.
    processEventsUntil([] { return false; }, 250);

    send(*control, Route::editableText, QStringLiteral("/tmp/elsewhere"));
    processEventsUntil([] { return false; }, 250);
    EXPECT_EQ(shownOnTheBus(field, Route::editableText), shown);
    // The text and the model are checked apart: a field could go back to its old text and still
    // have moved the export.
    EXPECT_EQ(timelapse().timelapseExport().destinationURL, exportSettings.destinationURL);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller().window(), QStringLiteral("bus-save-in-refused")).isEmpty());
}

} // namespace
