/*
 * Drives the profiles sheet as a user does, with clicks, keys, menu items and file panels, then
 * checks the list ProfileManager holds, the list read back from the settings, and what the widgets
 * and the accessibility tree show. The fixture empties the process-wide manager before and after a
 * test and fixes the locale and time zone. Reads and writes run on a worker pool, so results are
 * checked after settle(), storedNames() or a wait that serves events. The closing tests store
 * damaged lists and follow what the user is told and which bytes survive.
 */
#include "Vellora/app/Document.h"
#include "Vellora/app/DocumentWindowController.h"
#include "Vellora/app/profiles/MediumDateTimeText.h"
#include "Vellora/app/profiles/ProfileHeaderTableCellView.h"
#include "Vellora/app/profiles/ProfileNameTableCellView.h"
#include "Vellora/app/profiles/ProfilePropertyTableCellView.h"
#include "Vellora/app/profiles/ProfileTableView.h"
#include "Vellora/app/profiles/ProfileWindowController.h"
#include "Vellora/model/SettingsKeys.h"
#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"
#include "Vellora/profiles/ProfileFile.h"
#include "Vellora/profiles/ProfileManager.h"
#include "Vellora/tests/app/common/PicturesFolder.h"

#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Platform/appkit/RoutedAction.h"
#include "Platform/foundation/BackgroundWork.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/URLPath.h"
#include "Platform/foundation/UserDefaults.h"
#include "testing/AccessibleShowMenu.h"
#include "testing/EventLoop.h"
#include "testing/FileSizeLimit.h"
#include "testing/ScriptedAlertPresenter.h"
#include "testing/TemporaryFolder.h"
#include "testing/WindowGrab.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QMimeData>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimeZone>
#include <QtGui/QDropEvent>
#include <QtCore/QPointer>
#include <QtCore/QThreadPool>
#include <QtGui/QAccessible>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using vellora::Profile;
using vellora::ProfileManager;
using vellora::ProfileWindowController;

namespace {

// The list that sheets made by openSheet() show. Changes made here reach an open sheet through
// notifications, so a test may fill the list before or after it opens one.
ProfileManager& manager()
{
    return ProfileManager::shared();
}

// Gives a profile a name and a frame rate, the rate being what tells in a time-lapse which profile
// was used. The encoding is a copy, so it has to be set back on the profile for the new rate to
// count.
std::shared_ptr<Profile> named(const QString& name, double fps = 30)
{
    auto profile = std::make_shared<Profile>();
    profile->setName(name);
    auto encoding = profile->contentEncoding();
    encoding.fps = fps;
    profile->setContentEncoding(encoding);
    return profile;
}

// Serves the main loop until the profiles' reads and writes have ended and
// handed their results over.
void settle()
{
    // A failed ASSERT leaves only this helper: after 20 seconds without an end the test is marked
    // failed, but the caller goes on with its next line.
    ASSERT_TRUE(platform::finishBackgroundWork(std::chrono::seconds(20)));
}

// The names stored once the writes asked so far have ended; no event is
// served meanwhile, so an editor the test holds stays open.
QStringList storedNames()
{
    // Waiting on the pool alone, unlike settle(), leaves results for the main loop undelivered.
    // That is enough here, because the names are read from storage and not from the manager.
    platform::workPool().waitForDone();
    QStringList names;
    // Reads the stored list afresh, so a change that reached manager().profiles() but was never
    // saved shows up as a difference.
    for (const auto& profile : ProfileManager::loadProfiles())
        names << profile->name();
    return names;
}

// The sheet's menu items are found by object name, "profiles." followed by the action's name. An
// unknown action gives nullptr, which chooseMenuItem does not expect.
QAction* menuItem(const ProfileWindowController& controller, const char* action)
{
    return controller.window()->findChild<QAction*>(QStringLiteral("profiles.") + QString::fromLatin1(action));
}

// Triggers an item of the edit menu as a user does: the menu validates its items as it opens.
void chooseMenuItem(const ProfileWindowController& controller, const char* action)
{
    auto* edit = controller.window()->findChild<QPushButton*>(QStringLiteral("profiles.edit"));
    // Emitting the signal runs the validation without a popup on the screen. Without it
    // isEnabled() would tell the state of an earlier selection.
    Q_EMIT edit->menu()->aboutToShow();
    QAction* item = menuItem(controller, action);
    // Checked first because a disabled action ignores trigger(), and the test would then fail
    // later for a less obvious reason. As in settle(), a failure here does not stop the caller.
    ASSERT_TRUE(item->isEnabled()) << action;
    item->trigger();
}

// Picks `path` in the import panel as a user does.
void importThroughPanel(const ProfileWindowController& controller, const QString& path)
{
    chooseMenuItem(controller, ProfileWindowController::Actions::importProfiles);
    auto* panel = controller.window()->findChild<QFileDialog*>(QStringLiteral("profiles.importPanel"));
    ASSERT_NE(panel, nullptr);
    // A native panel would be out of reach of selectFile() and accept() as they are used here, so
    // the Qt one is a precondition of this helper.
    EXPECT_TRUE(panel->testOption(QFileDialog::DontUseNativeDialog));
    panel->selectFile(path);
    // QFileDialog makes accept() protected while QDialog has it public. The call through the base
    // is virtual and still runs the file dialog's own version, which takes the selected path.
    static_cast<QDialog*>(panel)->accept();
}

// Names `path` in the export panel as a user does.
void exportThroughPanel(const ProfileWindowController& controller, const QString& path)
{
    chooseMenuItem(controller, ProfileWindowController::Actions::exportProfiles);
    auto* panel = controller.window()->findChild<QFileDialog*>(QStringLiteral("profiles.exportPanel"));
    ASSERT_NE(panel, nullptr);
    panel->selectFile(path);
    // Goes through the base class for access, as in importThroughPanel. On return the export has
    // been asked for, but its file may not be written yet, so callers settle or wait for an alert.
    static_cast<QDialog*>(panel)->accept();
}

// The alert over the sheet once it shows, or none when it does not within `timeoutMs`.
// Most alerts follow work on the pool (a 32 MB encoding among them), which a
// loaded, sanitized run makes many times slower.
QMessageBox* shownAlert(const ProfileWindowController& controller, int timeoutMs = 60000)
{
    // Looked up anew on each turn, since the box may not exist yet, or may exist but still be
    // hidden. Callers have to check for nullptr, which means the time ran out.
    QMessageBox* alert = nullptr;
    vellora_testing::processEventsUntil([&] {
        alert = controller.window()->findChild<QMessageBox*>();
        return alert && alert->isVisible();
    }, timeoutMs);
    return alert && alert->isVisible() ? alert : nullptr;
}

// Gives a test an empty stored list, a shown window to hang sheets on, and a time-lapse for the
// sheet to act on. The manager and ICU's defaults belong to the process, so what SetUp changes in
// them TearDown has to put back.
class ProfileWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dates show in the user's locale and time zone: fixed here.
        UErrorCode status = U_ZERO_ERROR;
        // The expected texts depend on this pair: en_GB gives the form "5 Mar 2024, 07:08:09", and
        // the Berlin zone shifts the hour from UTC.
        icu::Locale::setDefault(icu::Locale("en_GB"), status);
        ASSERT_TRUE(U_SUCCESS(status));
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Berlin"));
        // The shared list is read before it is emptied.
        manager();
        // The read has to be over before the list is emptied: stored profiles that arrive later
        // would join the emptied list and turn up in the test.
        settle();
        manager().removeAllProfiles();
        // Written before the test's own writers start, which it would otherwise race.
        manager().save();
        settle();
        parent.setObjectName(QStringLiteral("DocumentWindow"));
        parent.resize(900, 600);
        parent.show();
    }
    void TearDown() override
    {
        // Emptied and saved here too, so that neither the shared list nor the settings carry this
        // test's profiles into the next one. settle() waits for that write before the locale is
        // put back.
        manager().removeAllProfiles();
        manager().save();
        settle();
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(previousLocale, status);
        // adoptDefault takes ownership, so the pointer is released to it; keeping it in the
        // unique_ptr as well would delete the zone twice.
        icu::TimeZone::adoptDefault(previousZone.release());
    }

    // A sheet over the stand-in document window, ended codes recorded.
    std::unique_ptr<ProfileWindowController> openSheet()
    {
        // The caller owns the controller and so decides how long the sheet lives. The end callback
        // refers to the fixture, which outlives a controller held in a test body.
        auto controller = std::make_unique<ProfileWindowController>();
        controller->timelapse = timelapse;
        controller->beginSheet(&parent, [this](int code) { endCodes.push_back(code); });
        return controller;
    }

    // visualRect gives viewport coordinates, and an item view takes its mouse events there, so the
    // click goes to the viewport and not to the table. A real click also moves the focus, which
    // selecting through the model would not.
    static void selectRow(QAbstractItemView& table, int row)
    {
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(table.model()->index(row, 0)).center());
    }

    static void selectRow(ProfileWindowController& controller, int row) { selectRow(*controller.profileTableView(), row); }

    // Opens the document window's profiles sheet by its command and clicks
    // the profile at `row`; nullptr when no sheet with a list showed.
    static QDialog* openDocumentSheetAtRow(vellora::DocumentWindowController& window, int row)
    {
        // Goes through the window's own command, so the document's time-lapse is the one handed to
        // the sheet and not the fixture's. The sheet belongs to the window; callers get a plain
        // pointer that is good while the sheet is open.
        window.showProfileWindow(nullptr);
        QDialog* sheet = window.sheetWindowController();
        auto* table = sheet ? sheet->findChild<vellora::ProfileTableView*>() : nullptr;
        if (!table)
            return nullptr;
        selectRow(*table, row);
        return sheet;
    }

    // Taken as the fixture is constructed, before SetUp replaces both defaults. createDefault
    // gives a copy the caller owns, hence the unique_ptr.
    const icu::Locale previousLocale = icu::Locale::getDefault();
    std::unique_ptr<icu::TimeZone> previousZone{icu::TimeZone::createDefault()};
    QMainWindow parent;
    std::shared_ptr<vellora::Timelapse> timelapse = std::make_shared<vellora::Timelapse>();
    // Codes in the order the sheets ended: 1 after Use, 0 after Close. Sheets opened one after
    // another in a test add to the same list.
    std::vector<int> endCodes;
};

TEST_F(ProfileWindowTest, TheMediumDateIsTheLocalesInItsTimeZone)
{
    // Berlin is one hour ahead of UTC on 5 March, before summer time begins, so 06:08:09 UTC has
    // to read 07:08:09.
    EXPECT_EQ(vellora::mediumDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(6, 8, 9), QTimeZone::utc())), QStringLiteral("5 Mar 2024, 07:08:09"));
}

TEST_F(ProfileWindowTest, SaveNamesTheProfileWithTheDateAndSelectsIt)
{
    // The list is empty at this point, so the saved profile has to land at index 0 and become the
    // selected one.
    auto controller = openSheet();
    std::vector<std::string> posted;
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        ProfileManager::didChangeProfilesNotification(), &manager(), [&](const platform::Notification& note) {
            // Keeps the description of each edit in the order posted. The comparison below
            // therefore also fails on an extra notification, or when the selection is announced
            // before the row exists.
            posted.push_back(ProfileManager::edition(note)->description());
        });
    // The name carries whole seconds, and the clock may tick during the save. Taking the time on
    // both sides lets the name match either second.
    const QDateTime before = QDateTime::currentDateTime();
    chooseMenuItem(*controller, ProfileWindowController::Actions::saveCurrentProfile);
    const QDateTime after = QDateTime::currentDateTime();
    // The observer refers to the local vector, so it is removed before later changes, those of
    // TearDown among them, could call it.
    platform::NotificationCenter::defaultCenter().removeObserver(token);

    EXPECT_EQ(posted, (std::vector<std::string>{"insert(count: 1, at: 0)", "select(selection: {0})"}));
    ASSERT_EQ(manager().profiles().size(), 1u);
    const QString name = manager().profiles()[0]->name();
    // The moment of the save, in the medium style of the locale set up above.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2} [A-Z][a-z]{2,3} \\d{4}, \\d{2}:\\d{2}:\\d{2}$")).match(name).hasMatch()) << name.toStdString();
    const auto clock = [](const QDateTime& moment) { return moment.toTimeZone(QTimeZone("Europe/Berlin")).toString(QStringLiteral("HH:mm:ss")); };
    EXPECT_TRUE(name.endsWith(clock(before)) || name.endsWith(clock(after))) << name.toStdString();
    EXPECT_EQ(storedNames(), QStringList{name}) << "saving a profile stores the list";
    EXPECT_EQ(controller->profileTableView()->selectionModel()->selectedRows().size(), 1);

    auto* content = controller->contentTableView();
    ASSERT_GT(content->rowCount(), 0);
    EXPECT_EQ(content->rowHeight(0), 28);
    EXPECT_EQ(controller->profileTableView()->rowHeight(0), 24);
    // Use is enabled without a click in the list, because saving has already selected the new
    // profile.
    EXPECT_TRUE(controller->window()->findChild<QPushButton*>(QStringLiteral("profiles.use"))->isEnabled());
}

// Follows one editor through three commits: a typed name, no typing, and a blank name. Spaces
// around a name are kept, while a name of nothing but spaces is stored as empty and shown as the
// localized placeholder.
TEST_F(ProfileWindowTest, RenameCommitsOncePerEditAndABlankNameShowsUntitled)
{
    manager().append({named("Dawn"), named("Dusk")});
    auto controller = openSheet();
    selectRow(*controller, 1);
    int nameChanges = 0;
    // With no sender given, the observer hears name changes of any profile, so a rename that hit
    // the wrong one would be counted as well.
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        Profile::didChangeNameNotification(), nullptr, [&](const platform::Notification&) { ++nameChanges; });

    // Rename works on the selected row, so the editor that opens has to hold "Dusk", the name of
    // row 1.
    chooseMenuItem(*controller, ProfileWindowController::Actions::renameSelectedProfile);
    auto* cell = controller->profileTableView()->findChild<vellora::ProfileNameTableCellView*>();
    ASSERT_NE(cell, nullptr) << "rename starts editing the selected name";
    EXPECT_EQ(cell->window()->focusWidget(), cell);
    EXPECT_EQ(cell->text(), QStringLiteral("Dusk"));
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("  Blue hour "));
    QTest::keyClick(cell, Qt::Key_Return);
    EXPECT_EQ(manager().profiles()[1]->name(), QStringLiteral("  Blue hour ")) << "kept as typed";
    EXPECT_EQ(nameChanges, 1);
    // The editor is used again below, after Return has ended the edit. storedNames serves no
    // events, so the widget is still there for those calls.
    EXPECT_EQ(storedNames(), (QStringList{"Dawn", "  Blue hour "}));

    cell->commitNameChange();
    EXPECT_EQ(nameChanges, 1) << "a commit without typing does nothing";

    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("   "));
    cell->commitNameChange();
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    // Three typed spaces become an empty name in the model; the placeholder is never stored and
    // appears only when updateContent() fills the field.
    EXPECT_EQ(manager().profiles()[1]->name(), QString());
    cell->updateContent();
    EXPECT_EQ(cell->text(), vellora::TextLocalizer::localize(QStringLiteral("ProfileUntitled")));
}

// Opens the editor of `row`'s name by a double-click, with the sheet active as the user's is.
vellora::ProfileNameTableCellView* startRenaming(ProfileWindowController& controller, int row)
{
    // Activation is not immediate, and an editor takes the keyboard focus only in the active
    // window, so the wait has to come before the clicks.
    controller.window()->activateWindow();
    vellora_testing::processEventsUntil([&] { return QApplication::activeWindow() == controller.window(); });
    auto* table = controller.profileTableView();
    const QPoint place = table->visualRect(table->model()->index(row, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, place);
    // The single click has already made the row current, so the double-click acts on a selected
    // row. When no editor opens, the lookup below gives nullptr.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, place);
    return table->findChild<vellora::ProfileNameTableCellView*>();
}

// Runs the same typing with four ways to end it. Each case starts from a fresh list and a fresh
// sheet, so a name kept by one case cannot pass for the result of the next.
TEST_F(ProfileWindowTest, ARenameIsKeptByReturnTabAndAClickElsewhereAndDroppedByEscape)
{
    const struct {
        const char* ending;
        std::function<void(QWidget& cell, ProfileWindowController&)> end;
        bool keepsTheTypedName;
    } cases[] = {
        {"Escape", [](QWidget& cell, ProfileWindowController&) { QTest::keyClick(&cell, Qt::Key_Escape); }, false},
        {"Return", [](QWidget& cell, ProfileWindowController&) { QTest::keyClick(&cell, Qt::Key_Return); }, true},
        {"Tab", [](QWidget& cell, ProfileWindowController&) { QTest::keyClick(&cell, Qt::Key_Tab); }, true},
        {"a click on another profile",
         [](QWidget&, ProfileWindowController& controller) {
             auto* table = controller.profileTableView();
             // Row 0 is "Dawn" while the edit is on row 1, so this click takes the focus from the
             // editor without touching its row.
             QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
         },
         true},
    };
    for (const auto& [ending, end, keepsTheTypedName] : cases) {
        SCOPED_TRACE(ending);
        manager().setProfiles({named("Dawn"), named("Dusk")});
        manager().save();
        auto controller = openSheet();
        auto* cell = startRenaming(*controller, 1);
        ASSERT_NE(cell, nullptr);
        // Selects the old name first, so that the typed text replaces "Dusk" and is not added to
        // it.
        QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cell, QStringLiteral("Blue hour"));
        end(*cell, *controller);
        // Return commits once the editor has taken the key.
        vellora_testing::processEventsUntil([&] { return !controller->profileTableView()->findChild<vellora::ProfileNameTableCellView*>(); }, 1000);

        const QString expected = keepsTheTypedName ? QStringLiteral("Blue hour") : QStringLiteral("Dusk");
        // The name is checked in the manager, in storage and in the row, because an ending could
        // update one of them and miss another. For Escape all three have to remain "Dusk".
        EXPECT_EQ(manager().profiles()[1]->name(), expected);
        EXPECT_EQ(storedNames(), (QStringList{"Dawn", expected}));
        EXPECT_EQ(controller->profileTableView()->model()->index(1, 0).data().toString(), expected) << "the row shows the stored name";
        controller->closeSheet();
    }
}

TEST_F(ProfileWindowTest, ARenameKeepsEveryCharacterOfALongName)
{
    // A QLineEdit takes 32,767 characters unless its limit is raised, so a name of 200,000 shows
    // whether opening the editor alone would cut it.
    const QString longName(200000, QLatin1Char('n'));
    manager().setProfiles({named(longName)});
    manager().save();
    auto controller = openSheet();
    auto* cell = startRenaming(*controller, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text().size(), longName.size()) << "the field shows the whole name";
    // The edit touches only the last character: 199,999 letters stay and "!" takes the place of
    // the last one. Had the field held a shortened name, the stored one would be far shorter.
    QTest::keyClick(cell, Qt::Key_End);
    QTest::keyClick(cell, Qt::Key_Backspace);
    QTest::keyClicks(cell, QStringLiteral("!"));
    QTest::keyClick(cell, Qt::Key_Return);
    EXPECT_EQ(manager().profiles()[0]->name(), longName.chopped(1) + QStringLiteral("!"));
}

// A long name is shortened where it is shown or read aloud, but not where it is edited or kept.
// The short name checks that nothing is cut or marked without need.
TEST_F(ProfileWindowTest, ALongNameIsShownAndReadCutAndKeptWhole)
{
    // U+1F305 (sunrise) is two UTF-16 units: a cut never splits one.
    const QString sunrises = QString::fromUtf8("\xF0\x9F\x8C\x85").repeated(100000);
    const struct {
        const char* kind;
        QString name;
        bool cut;
    } cases[] = {
        {"a short name", QStringLiteral("Dawn"), false},
        {"200,000 letters", QString(200000, QLatin1Char('n')), true},
        {"100,000 characters of two units each", sunrises, true},
    };
    for (const auto& [kind, name, cut] : cases) {
        SCOPED_TRACE(kind);
        manager().setProfiles({named(name)});
        auto controller = openSheet();
        const QModelIndex row = controller->profileTableView()->model()->index(0, 0);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(controller->profileTableView());
        // The display text is the measure for the two accessible readings that follow; the edit
        // role alone has to give the name in full.
        const QString shown = row.data(Qt::DisplayRole).toString();
        EXPECT_EQ(row.data(Qt::AccessibleTextRole).toString(), shown);
        EXPECT_EQ(list->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), shown) << "a screen reader reads what the row shows";
        EXPECT_EQ(row.data(Qt::EditRole).toString(), name) << "the rename starts from the whole name";
        if (!cut) {
            EXPECT_EQ(shown, name);
        } else {
            // At most 1,000 units of the name plus the ellipsis, U+2026, which is one unit itself.
            EXPECT_LE(shown.size(), 1001);
            ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
            const QString kept = shown.chopped(1);
            EXPECT_TRUE(name.startsWith(kept));
            // A sunrise is a high surrogate followed by a low one. A cut after an odd number of
            // units, say 999, would leave a high surrogate at the end, which is no character by
            // itself.
            EXPECT_FALSE(kept.back().isHighSurrogate());
        }
        // Of the two cut names, only the one made of letters is grabbed as a picture.
        if (cut && name.front() == QLatin1Char('n')) {
            EXPECT_FALSE(vellora_testing::saveWindowGrab(controller->window(), QStringLiteral("long-name")).isEmpty());
        }
        controller->closeSheet();
    }
    EXPECT_EQ(manager().profiles()[0]->name(), sunrises) << "the list keeps the whole name";
}

TEST_F(ProfileWindowTest, TabMovesBetweenTheListAndTheButtonsAndTheArrowsBetweenRows)
{
    manager().setProfiles({named("Dawn"), named("Dusk"), named("Noon")});
    auto controller = openSheet();
    controller->window()->activateWindow();
    vellora_testing::processEventsUntil([&] { return QApplication::activeWindow() == controller->window(); });
    auto* list = controller->profileTableView();
    // The click gives the list the focus as well as a current row, and both are the starting point
    // for the keys below.
    selectRow(*controller, 0);
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex().row(), 1) << "Down moves to the next row";

    const auto focused = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string(); };
    std::vector<std::string> forward;
    // Four presses make one full round, from the list through the three buttons and back. Each
    // press goes to whatever holds the focus then, so a widget that keeps Tab to itself shows as a
    // repeated name.
    for (int press = 0; press < 4; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward.push_back(focused());
        if (press == 0) {
            EXPECT_FALSE(vellora_testing::saveWindowGrab(controller->window(), QStringLiteral("tab-to-edit")).isEmpty());
        }
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"profiles.edit", "profiles.close", "profiles.use", "profiles.list"}));
    EXPECT_EQ(list->currentIndex().row(), 1) << "Tab leaves the current row where it was";
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
    QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "profiles.use") << "Shift+Tab leaves the list backwards";
}

// Two sheets over separate windows show the one shared list. A rename in one of them has to reach
// both models as a change of row 1, or the other sheet would go on showing and reading out "Dusk".
TEST_F(ProfileWindowTest, ARenameIsAnnouncedByItsRowInEverySheet)
{
    manager().setProfiles({named("Dawn"), named("Dusk")});
    manager().save();
    QMainWindow secondParent;
    secondParent.show();
    auto other = std::make_unique<ProfileWindowController>();
    other->beginSheet(&secondParent);
    auto controller = openSheet();
    const ProfileWindowController* sheets[] = {controller.get(), other.get()};
    // A QSignalSpy can be neither copied nor moved, so the vector holds pointers. The spies start
    // once both sheets are open, which keeps signals from filling the lists out of the count.
    std::vector<std::unique_ptr<QSignalSpy>> rowChanges;
    for (const auto* sheet : sheets)
        rowChanges.push_back(std::make_unique<QSignalSpy>(sheet->profileTableView()->model(), &QAbstractItemModel::dataChanged));

    auto* cell = startRenaming(*controller, 1);
    ASSERT_NE(cell, nullptr);
    QTest::keyClick(cell, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(cell, QStringLiteral("Blue hour"));
    QTest::keyClick(cell, Qt::Key_Return);
    ASSERT_EQ(manager().profiles()[1]->name(), QStringLiteral("Blue hour"));

    for (std::size_t index = 0; index < std::size(sheets); ++index) {
        SCOPED_TRACE(index == 0 ? "the renaming sheet" : "another sheet");
        auto* list = sheets[index]->profileTableView();
        // Exactly one signal is expected: none would leave the view stale, and a second would
        // announce the same rename twice.
        ASSERT_EQ(rowChanges[index]->size(), 1);
        // The first index is the signal, the second its argument; dataChanged carries the top left
        // cell first.
        EXPECT_EQ(rowChanges[index]->at(0).at(0).toModelIndex().row(), 1);
        // The row's change is what tells the view, and through it a screen reader, the new name.
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(list)->tableInterface()->cellAt(1, 0);
        EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("Blue hour"));
    }
}

TEST_F(ProfileWindowTest, ANameSetThroughTheAccessibilityInterfaceIsStored)
{
    manager().setProfiles({named("Dawn"), named("Dusk")});
    manager().save();
    auto controller = openSheet();
    auto* cell = startRenaming(*controller, 1);
    ASSERT_NE(cell, nullptr);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(cell);
    ASSERT_NE(field->editableTextInterface(), nullptr);
    // Replaces the text from 0 to its full length, the four characters of "Dusk", the way
    // assistive software edits a field without key presses.
    field->editableTextInterface()->replaceText(0, static_cast<int>(cell->text().size()), QStringLiteral("Blue hour"));
    // A screen reader's user ends the edit as any other: by Return.
    QTest::keyClick(cell, Qt::Key_Return);
    EXPECT_EQ(manager().profiles()[1]->name(), QStringLiteral("Blue hour"));
    EXPECT_EQ(storedNames(), (QStringList{"Dawn", "Blue hour"}));

    // Set while the field has no focus, the name is stored at once.
    cell->clearFocus();
    // Without focus there is no later Return or loss of focus that could commit the text, so
    // setting the value has to do it.
    field->setText(QAccessible::Value, QStringLiteral("Golden hour"));
    EXPECT_EQ(manager().profiles()[1]->name(), QStringLiteral("Golden hour"));
    EXPECT_EQ(storedNames(), (QStringList{"Dawn", "Golden hour"}));
}

TEST_F(ProfileWindowTest, TheEditButtonsAccessibleActionOpensItsMenuInTheTreeWhoseItemsActByTheirOwn)
{
    manager().append({named("Dawn"), named("Dusk")});
    auto controller = openSheet();
    // Rename, Delete and Export need a selection. Without this click they would be disabled, and
    // the check of each item's state below would fail.
    selectRow(*controller, 1);
    auto* edit = controller->window()->findChild<QPushButton*>(QStringLiteral("profiles.edit"));
    ASSERT_NE(edit, nullptr);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(edit);
    EXPECT_EQ(button->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Edit"));
    EXPECT_TRUE(button->state().hasPopup);
    ASSERT_TRUE(vellora_testing::showsMenuByAccessibleAction(*edit, *edit->menu()));

    // The open menu is read from the button, as a screen reader walks the tree.
    QAccessibleInterface* menu = button->child(button->childCount() - 1);
    // The open menu joins the tree as the button's last child and leaves it once closed, which the
    // child count of 0 checks further down.
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    QStringList items;
    QAccessibleInterface* rename = nullptr;
    for (int index = 0; index < menu->childCount(); ++index) {
        QAccessibleInterface* item = menu->child(index);
        // A separator is a child of the menu too, but it has no place in the list of names a user
        // chooses from.
        if (item->role() == QAccessible::Separator)
            continue;
        items << item->text(QAccessible::Name);
        EXPECT_FALSE(item->state().disabled) << item->text(QAccessible::Name).toStdString();
        if (item->text(QAccessible::Name) == QStringLiteral("Rename Profile"))
            rename = item;
    }
    EXPECT_EQ(items, (QStringList{"Save Current Settings as Profile", "Rename Profile", "Delete Profile", "Import Profiles…", "Export Profiles…"}));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(edit->menu(), QStringLiteral("profiles-edit-menu")).isEmpty());
    ASSERT_NE(rename, nullptr);
    // Presses the item through its accessible action, not through the QAction, so the way a screen
    // reader takes is the one tested.
    rename->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(edit->menu()->isVisible());
    EXPECT_EQ(button->childCount(), 0) << "a closed menu leaves the tree";

    auto* cell = controller->profileTableView()->findChild<vellora::ProfileNameTableCellView*>();
    ASSERT_NE(cell, nullptr) << "Rename chosen in the menu edits the selected name";
    EXPECT_EQ(cell->text(), QStringLiteral("Dusk"));
}

// Compares the accessible text of each row with the labels of the widget drawn in it: a header by
// its text, a property as "key: value".
TEST_F(ProfileWindowTest, EachRowOfTheSelectedProfilesSettingsReadsAsItShows)
{
    manager().append({named("Dawn", 24)});
    auto controller = openSheet();
    selectRow(*controller, 0);
    QTableWidget* content = controller->contentTableView();
    ASSERT_GT(content->rowCount(), 0);
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(content)->tableInterface();
    ASSERT_NE(table, nullptr);
    QStringList read;
    for (int row = 0; row < content->rowCount(); ++row) {
        QWidget* shown = content->cellWidget(row, 0);
        QString expected;
        if (auto* header = qobject_cast<vellora::ProfileHeaderTableCellView*>(shown))
            expected = header->text();
        else if (auto* property = qobject_cast<vellora::ProfilePropertyTableCellView*>(shown))
            expected = property->keyTextField->text() + QStringLiteral(": ") + property->valueTextField->text();
        // A row whose widget is of neither kind leaves the expected text empty and fails here, so
        // a new kind of row cannot go unchecked.
        ASSERT_FALSE(expected.isEmpty()) << row;
        QAccessibleInterface* cell = table->cellAt(row, 0);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->text(QAccessible::Name), expected) << row;
        read << cell->text(QAccessible::Name);
    }
    // Guards against rows that agree with themselves but show the wrong profile: a rate of 24 has
    // to be read as "24.00".
    EXPECT_TRUE(read.contains(QStringLiteral("Frames per second: 24.00"))) << read.join(QStringLiteral(" | ")).toStdString();
}

TEST_F(ProfileWindowTest, DeleteSavesAndUseAppliesTheProfileAsOneUndoStep)
{
    manager().append({named("Dawn", 24), named("Noon", 25), named("Dusk", 12)});
    auto controller = openSheet();
    // Deleting row 0 leaves Noon and Dusk, so row 1, clicked next, is Dusk with its rate of 12.
    selectRow(*controller, 0);
    chooseMenuItem(*controller, ProfileWindowController::Actions::deleteSelectedProfile);
    EXPECT_EQ(storedNames(), (QStringList{"Noon", "Dusk"}));

    selectRow(*controller, 1);
    QTest::mouseClick(controller->window()->findChild<QPushButton*>(QStringLiteral("profiles.use")), Qt::LeftButton);
    EXPECT_EQ(timelapse->edition().contentEncoding.fps, 12);
    EXPECT_EQ(endCodes, std::vector<int>{1});
    // A single undo has to bring back the rate of a new time-lapse. If Use changed the settings in
    // several steps, part of the profile could remain.
    timelapse->undoManager().undo();
    EXPECT_EQ(timelapse->edition().contentEncoding.fps, vellora::TimelapseEdition().contentEncoding.fps);

    auto again = openSheet();
    QTest::mouseClick(again->window()->findChild<QPushButton*>(QStringLiteral("profiles.close")), Qt::LeftButton);
    // The first code is still there from the sheet closed by Use, so the list now shows both
    // endings in order.
    EXPECT_EQ(endCodes, (std::vector<int>{1, 0}));
}

// Uses a real document in place of the fixture's window and time-lapse, so the way from the
// command to the document's own settings is covered.
TEST_F(ProfileWindowTest, TheDocumentWindowsProfilesCommandOpensTheSheetOnItsTimelapse)
{
    manager().append({named("Dawn", 24), named("Noon", 25), named("Dusk", 12)});
    vellora::Document document;
    document.makeWindowControllers();
    auto& window = document.documentWindowController();
    window.showWindow();

    QDialog* sheet = openDocumentSheetAtRow(window, 2);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(sheet, QStringLiteral("profiles-sheet-of-a-document-window")).isEmpty());

    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("profiles.use")), Qt::LeftButton);
    // Row 2 is Dusk, whose rate of 12 is shared by neither of the other profiles.
    EXPECT_EQ(document.timelapse().edition().contentEncoding.fps, 12);
    // The sheet may go only once the main loop runs, so its end is waited for and not checked at
    // once.
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return !window.hasSheet(); }));
}

// The sheet keeps the document window's Undo and Redo keys: Use applied, then
// Ctrl+Z and Ctrl+Shift+Z in a sheet opened again act as the Edit menu does.
TEST_F(ProfileWindowTest, UndoAndRedoKeysInTheSheetActOnTheDocumentWindow)
{
    manager().append({named("Dawn", 24), named("Dusk", 12)});
    vellora::Document document;
    document.makeWindowControllers();
    auto& window = document.documentWindowController();
    window.showWindow();
    QDialog* sheet = openDocumentSheetAtRow(window, 1);
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("profiles.use")), Qt::LeftButton);
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !window.hasSheet(); }));
    const int used = document.timelapse().edition().contentEncoding.fps;
    // Asserted because the checks of undo and redo compare with this rate; if Use had done
    // nothing, they would prove nothing.
    ASSERT_EQ(used, 12);
    const int before = vellora::TimelapseEdition().contentEncoding.fps;

    window.showProfileWindow(nullptr);
    ASSERT_TRUE(window.hasSheet());
    sheet = window.sheetWindowController();
    // Keys reach the right window only once the new sheet is active. Its focus may still be on no
    // widget at that time, and the key then goes to the sheet itself.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return QApplication::activeWindow() == sheet; }));
    QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : sheet;
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier);
    // Undo has to change the document while the sheet stays open, which the last check confirms.
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return document.timelapse().edition().contentEncoding.fps == before; })) << "undone";
    QTest::keyClick(focused, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return document.timelapse().edition().contentEncoding.fps == used; })) << "redone";
    EXPECT_TRUE(window.hasSheet());
}

// The raw bytes of the settings file, for comparing before and after a failed write. A file that
// cannot be opened gives an empty array, so callers make sure that the first reading is not empty.
QByteArray storedSettings()
{
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vellora/")
        + QString::fromLatin1(platform::UserDefaults::standardSuiteName) + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(ProfileWindowTest, AListThatCannotBeWrittenIsToldWithTheReasonAndTheFileKeepsWhatItHeld)
{
    manager().append({named("Dawn")});
    manager().save();
    settle();
    // On disk whoever wrote it, so that only the failing save is looked at.
    ASSERT_TRUE(platform::UserDefaults::standard().synchronize());
    const QByteArray before = storedSettings();
    ASSERT_FALSE(before.isEmpty());
    auto controller = openSheet();
    vellora_testing::ScriptedAlertPresenter alerts;
    {
        // The limit is the file's present size, so the same list would still fit while one more
        // profile does not. Such a write fails with EFBIG, whose text the alert has to give as the
        // reason.
        const vellora_testing::FileSizeLimit full(before.size());
        chooseMenuItem(*controller, ProfileWindowController::Actions::saveCurrentProfile);
        // Inside the block on purpose: the write runs on the pool, and if the limit ended first it
        // could still succeed.
        settle();
    }
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_TRUE(alerts.shown()[0].asSheet);
    EXPECT_EQ(alerts.shown()[0].alert.messageText, QStringLiteral("The profiles could not be saved."));
    EXPECT_EQ(alerts.shown()[0].alert.informativeText, QString::fromLocal8Bit(std::strerror(EFBIG)));
    EXPECT_EQ(storedSettings(), before) << "the settings file keeps the list it held";
    EXPECT_EQ(manager().profiles().size(), 2u) << "the list keeps the new profile, for a later save";
    EXPECT_FALSE(vellora_testing::saveWindowGrab(controller->window(), QStringLiteral("profiles-save-failed")).isEmpty());

    // Saving selected the new profile even though its write failed, so Delete removes that one and
    // leaves "Dawn". The limit is gone by now, and this write goes through.
    chooseMenuItem(*controller, ProfileWindowController::Actions::deleteSelectedProfile);
    EXPECT_EQ(alerts.shown().size(), 1u) << "a save that is written says nothing";
    EXPECT_EQ(storedNames(), QStringList{"Dawn"});
}

// A cell may be handed a value of a type it does not show, or none. It then keeps its last text,
// and being prepared for reuse does not clear it either; the next fitting value replaces it.
TEST(ProfileTableCellsTest, ARowCellGivenNoTextKeepsTheTextItShows)
{
    vellora::ProfileHeaderTableCellView header;
    header.setObjectValue(QStringLiteral("Export"));
    header.setObjectValue(QVariant(42));
    EXPECT_EQ(header.text(), "Export");
    EXPECT_EQ(header.accessibleName(), "Export");
    // The title reports the last value given, which was no text, while the label goes on showing
    // "Export".
    EXPECT_FALSE(header.title().has_value());
    header.prepareForReuse();
    EXPECT_EQ(header.text(), "Export");
    header.setObjectValue(QStringLiteral("Frames"));
    EXPECT_EQ(header.text(), "Frames");

    vellora::ProfilePropertyTableCellView property;
    property.setObjectValue(std::pair{QStringLiteral("Rate"), QStringLiteral("24")});
    // Both halves of the pair stay, and so does the accessible name made from them, "Rate: 24".
    property.setObjectValue(std::nullopt);
    EXPECT_EQ(property.keyTextField->text(), "Rate");
    EXPECT_EQ(property.valueTextField->text(), "24");
    EXPECT_EQ(property.accessibleName(), "Rate: 24");
    property.setObjectValue(std::pair{QStringLiteral("Size"), QStringLiteral("1920 x 1080")});
    EXPECT_EQ(property.valueTextField->text(), "1920 x 1080");
}

// Checks seven actions in three states that build on each other: nothing, then a time-lapse, then
// a selected profile as well. No sheet is begun, since validation needs only the controller.
TEST_F(ProfileWindowTest, EnablingFollowsTheSelectionAndTheTimelapse)
{
    auto controller = std::make_unique<ProfileWindowController>();
    auto* other = new platform::RoutedAction(QStringLiteral("Other"), "performMiracle", controller->window());
    // An action the controller does not know has to be refused and not left enabled by default.
    EXPECT_FALSE(controller->validateUserInterfaceItem(other));
    struct Row {
        const char* action;
        bool withoutTimelapse;
        bool withTimelapse;
        bool withSelection;
    };
    using A = ProfileWindowController::Actions;
    // Import and close are allowed in each state, and saving needs a time-lapse. The other four
    // need a selection, so their middle column stays false.
    const Row rows[] = {
        {A::saveCurrentProfile, false, true, true},
        {A::renameSelectedProfile, false, false, true},
        {A::deleteSelectedProfile, false, false, true},
        {A::importProfiles, true, true, true},
        {A::exportProfiles, false, false, true},
        {A::useProfile, false, false, true},
        {A::closeSheet, true, true, true},
    };
    // The pointer to member picks the column, so one loop serves the three states and a new action
    // needs just one more row.
    const auto check = [&](bool Row::*column, const char* state) {
        for (const Row& row : rows) {
            platform::RoutedAction item(QStringLiteral("item"), row.action);
            EXPECT_EQ(controller->validateUserInterfaceItem(&item), row.*column) << row.action << " " << state;
        }
    };
    // The order of the calls matters: the time-lapse and the selection are added between the
    // checks and never taken away.
    check(&Row::withoutTimelapse, "without a time-lapse");
    EXPECT_TRUE(controller->window()->findChild<QLabel*>(QStringLiteral("profiles.noProfile"))->isVisibleTo(controller->window()));
    controller->timelapse = timelapse;
    check(&Row::withTimelapse, "with a time-lapse");
    manager().append({named("Dawn")});
    manager().selectFirstProfile();
    check(&Row::withSelection, "with a selection");
    EXPECT_FALSE(controller->window()->findChild<QLabel*>(QStringLiteral("profiles.noProfile"))->isVisibleTo(controller->window()));
}

TEST_F(ProfileWindowTest, ImportThroughThePanelAppendsAndABadFileAppendsNothing)
{
    const vellora_testing::TemporaryFolder folder;
    const QString good = QString::fromStdString((folder.path() / "good.json").string());
    vellora::ProfileFile{QString(), {named("Imported A"), named("Imported B")}}.write(good);
    const QString empty = QString::fromStdString((folder.path() / "empty.json").string());
    vellora::ProfileFile{}.write(empty);
    // Well-formed JSON whose profile lacks its "edition". The alert has to name that key, which
    // shows that the reason reaches the user.
    const auto bad = folder.write("bad.json", R"({"description": "", "profiles": [{"name": "X", "description": ""}]})");

    manager().append({named("Mine")});
    auto controller = openSheet();

    importThroughPanel(*controller, good);
    // The import ends on the main loop, so the test serves events until "Mine" and the two
    // imported profiles make three.
    ASSERT_TRUE(vellora_testing::processEventsUntil([] { return manager().profiles().size() == 3; }));
    EXPECT_EQ(storedNames(), (QStringList{"Mine", "Imported A", "Imported B"}));
    EXPECT_TRUE(manager().selection().isEmpty()) << "imported profiles are not selected";

    manager().removeAllProfiles();
    // With the key gone, finding it again proves that a save took place. Comparing lists could not
    // show that, because the list is empty before and after.
    platform::UserDefaults::standard().removeObjectForKey(ProfileManager::userDefaultsKey());
    importThroughPanel(*controller, empty);
    EXPECT_TRUE(vellora_testing::processEventsUntil([] { return platform::UserDefaults::standard().dataForKey(ProfileManager::userDefaultsKey()).has_value(); }))
        << "an import of no profiles still saves";

    // The real alert, so that it can be seen.
    importThroughPanel(*controller, QString::fromStdString(bad.string()));
    EXPECT_TRUE(manager().profiles().empty());
    QMessageBox* alert = shownAlert(*controller);
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("edition"))) << alert->informativeText().toStdString();
    EXPECT_FALSE(vellora_testing::saveWindowGrab(alert, QStringLiteral("import-error")).isEmpty());
    alert->buttons().first()->click();
    // Waits until the alert is gone, so that it is no longer over the sheet when the test tears
    // the sheet down.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !alert->isVisible(); }));
}

TEST_F(ProfileWindowTest, AFileNestedBeyondAnyProfileFileIsRefusedInTheAlertAndTheWindowGoesOn)
{
    const vellora_testing::TemporaryFolder folder;
    const std::size_t depth = 120000;
    // The brackets are balanced and the two expected keys are there, so the depth of 120,000 is
    // what the parser has to object to. A parser that recursed without a bound could run out of
    // stack here and end the whole process.
    const auto deep = folder.write("deep.json", R"({"description":)" + std::string(depth, '[') + std::string(depth, ']') + R"(,"profiles":[]})");

    manager().append({named("Mine")});
    auto controller = openSheet();
    importThroughPanel(*controller, QString::fromStdString(deep.string()));

    QMessageBox* alert = shownAlert(*controller);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->informativeText(), QStringLiteral("The file is not a profile file: the given data is nested too deeply (more than 64 levels)."));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(alert, QStringLiteral("import-deep-file")).isEmpty());
    EXPECT_EQ(manager().profiles().size(), 1u) << "nothing appended";
    alert->buttons().first()->click();
}

// Opening a named pipe for reading blocks until something opens its other end. The path therefore
// has to be recognized as no regular file before it is opened in the usual way.
TEST_F(ProfileWindowTest, ANamedPipeTypedInTheImportPanelIsRefusedAndTheWindowGoesOn)
{
    const vellora_testing::TemporaryFolder folder;
    const auto pipe = folder.path() / "profiles.json";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Lets a reader stuck on the pipe go, so that the test ends either way.
    std::thread writer([pipe] {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        // O_NONBLOCK keeps this thread from waiting in turn: with no reader on the pipe, open
        // fails at once and there is nothing to close.
        const int end = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (end >= 0)
            close(end);
    });

    manager().append({named("Mine")});
    auto controller = openSheet();
    // Written out instead of calling importThroughPanel, so that the clock covers accept() alone
    // and not the opening of the panel.
    chooseMenuItem(*controller, ProfileWindowController::Actions::importProfiles);
    auto* panel = controller->window()->findChild<QFileDialog*>(QStringLiteral("profiles.importPanel"));
    ASSERT_NE(panel, nullptr);
    panel->selectFile(QString::fromStdString(pipe.string()));
    QElapsedTimer clock;
    clock.start();
    static_cast<QDialog*>(panel)->accept();
    // The bound lies well below the five seconds after which the writer would free a blocked
    // reader, so a main thread that did wait cannot pass.
    EXPECT_LT(clock.elapsed(), 2000) << "the main thread never waits for a writer";

    QMessageBox* alert = shownAlert(*controller, 2000);
    // Joined before the next ASSERT, which may leave the test: destroying a thread that is still
    // joinable ends the process.
    writer.join();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("not a file"))) << alert->informativeText().toStdString();
    EXPECT_FALSE(vellora_testing::saveWindowGrab(alert, QStringLiteral("import-named-pipe")).isEmpty());
    EXPECT_EQ(manager().profiles().size(), 1u);
    alert->buttons().first()->click();
}

// Work the sheet began may end after the user closed it: its failure is then
// told over the document window.
TEST_F(ProfileWindowTest, AFailureThatComesAfterTheSheetClosedIsToldOverTheDocumentWindow)
{
    manager().append({named("Dawn")});
    manager().save();
    settle();
    // The list is put on disk before a limit applies, so the failures below come from the work
    // each case begins.
    ASSERT_TRUE(platform::UserDefaults::standard().synchronize());
    const vellora_testing::TemporaryFolder folder;
    const QString notProfiles = QString::fromStdString((folder.path() / "notes.json").string());
    {
        QFile file(notProfiles);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not profiles");
    }
    const QString exported = QString::fromStdString((folder.path() / "shared.json").string());
    struct Case {
        const char* name;
        std::function<void(const ProfileWindowController&)> begin;
        QString told;
    };
    // Three kinds of work fail for two reasons. Save and export run into the size limit, while the
    // import fails on content that is no JSON.
    const std::vector<Case> cases{
        {"save", [](const ProfileWindowController& controller) { chooseMenuItem(controller, ProfileWindowController::Actions::saveCurrentProfile); },
         QStringLiteral("The profiles could not be saved.")},
        {"import", [&](const ProfileWindowController& controller) { importThroughPanel(controller, notProfiles); },
         QStringLiteral("The profiles could not be imported.")},
        {"export", [&](const ProfileWindowController& controller) { exportThroughPanel(controller, exported); },
         QStringLiteral("The profiles could not be exported.")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new presenter for each case, so the count of one alert belongs to that case alone.
        vellora_testing::ScriptedAlertPresenter alerts;
        auto controller = openSheet();
        {
            // Smaller than any list of profiles, stored or exported.
            const vellora_testing::FileSizeLimit full(16);
            test.begin(*controller);
            // Closed before the work can have ended: its end reaches the main loop only after this.
            QTest::mouseClick(controller->window()->findChild<QPushButton*>(QStringLiteral("profiles.close")), Qt::LeftButton);
            // Served while the limit still holds, so a write that starts late meets it too.
            settle();
        }
        ASSERT_EQ(alerts.shown().size(), 1u);
        EXPECT_TRUE(alerts.shown()[0].asSheet);
        // The sheet that began the work is closed, so the alert has to be attached to the window
        // the sheet was over.
        EXPECT_EQ(alerts.shown()[0].window, &parent);
        EXPECT_EQ(alerts.shown()[0].alert.messageText, test.told);
    }
}

TEST_F(ProfileWindowTest, ExportWritesEveryProfile)
{
    manager().append({named("A"), named("B"), named("C")});
    auto controller = openSheet();
    // Only "B" is selected, yet the file has to hold the three profiles. The selection merely
    // enables the command.
    selectRow(*controller, 1);
    const vellora_testing::TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.path() / "shared.json").string());
    exportThroughPanel(*controller, path);
    // The file is written on the pool, so reading it before this could find it absent or
    // incomplete.
    settle();
    const vellora::ProfileFile written = vellora::ProfileFile::read(path);
    EXPECT_EQ(written.description, QString());
    ASSERT_EQ(written.profiles.size(), 3u);
    EXPECT_EQ(written.profiles[2]->name(), "C");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the bytes as well as the profiles, so a change in layout or key order that still
    // reads back the same is noticed.
    EXPECT_EQ(file.readAll(), (vellora::ProfileFile{QString(), manager().profiles()}.encodedData())) << "the file as it was always written";
}

TEST_F(ProfileWindowTest, AnExportAskedBeforeTheStoredListIsReadWritesTheStoredProfilesToo)
{
    {
        // A manager of its own writes the list and is gone before the next one starts, so the
        // stored profiles can reach that one only by its read.
        ProfileManager saved;
        saved.setProfiles({named("Dawn"), named("Dusk")});
        saved.save();
        settle();
    }
    // Its stored list joins once the main loop serves the read, after the export is asked.
    ProfileManager starting;
    // Added while the read is still under way. The stored profiles go in front of it when they
    // arrive, which gives Dawn, Dusk, Noon in the file.
    starting.append({named("Noon")});
    // Export is enabled only with a selection, and the stored profiles cannot be selected yet.
    starting.selectLastProfile();
    ProfileWindowController controller(starting);
    controller.beginSheet(&parent);
    const vellora_testing::TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.path() / "early.json").string());
    exportThroughPanel(controller, path);
    // Serves the read first and then the export that depends on it. An export that took the list
    // as it was when asked would hold "Noon" alone.
    settle();
    QStringList names;
    for (const auto& profile : vellora::ProfileFile::read(path).profiles)
        names << profile->name();
    EXPECT_EQ(names, (QStringList{"Dawn", "Dusk", "Noon"}));
    controller.closeSheet();
}

TEST_F(ProfileWindowTest, AnExportThatNoImportWouldTakeIsRefusedBeforeAnythingIsWritten)
{
    auto noted = named("Notes");
    // One byte for each "a" fills the whole allowance with the description alone. The names and
    // the JSON around them then push the file slightly past it, which is why the message still
    // rounds to 32.0 MB.
    noted->setDescription(QString(static_cast<qsizetype>(vellora::ProfileFile::maximumSize), u'a'));
    manager().append({named("A"), noted});
    auto controller = openSheet();
    selectRow(*controller, 0);
    const vellora_testing::TemporaryFolder folder;
    const QString path = QString::fromStdString((folder.path() / "all.json").string());
    exportThroughPanel(*controller, path);
    QMessageBox* alert = shownAlert(*controller);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("The profiles could not be exported."));
    EXPECT_EQ(alert->informativeText(),
        QStringLiteral("The profiles take 32.0 MB, more than the 32 MB a file of profiles may hold: such a file could not be imported."));
    EXPECT_FALSE(vellora_testing::saveWindowGrab(alert, QStringLiteral("export-past-the-import-bound")).isEmpty());
    alert->buttons().first()->click();
    // The size is judged on the encoded data before a file is opened, so not even an empty file
    // may be left behind.
    EXPECT_FALSE(QFile::exists(path));
}

// Each panel opens in the Pictures folder at first, then where the user last
// chose in it; import and export keep their own folders.
TEST_F(ProfileWindowTest, EachPanelOpensWhereTheUserLastChoseInItElseInPictures)
{
    const vellora_testing::PicturesFolder pictures;
    manager().append({named("A")});
    auto controller = openSheet();
    const struct {
        const char* action;
        const char* panelName;
        const char* folder;
    } panels[] = {
        {ProfileWindowController::Actions::importProfiles, "profiles.importPanel", "shared"},
        {ProfileWindowController::Actions::exportProfiles, "profiles.exportPanel", "backup"},
    };
    const auto open = [&](const char* action, const char* panelName) {
        // Export takes the selected profiles.
        selectRow(*controller, 0);
        chooseMenuItem(*controller, action);
        return controller->window()->findChild<QFileDialog*>(QLatin1String(panelName));
    };
    for (const auto& [action, panelName, folder] : panels) {
        SCOPED_TRACE(panelName);
        // Both keys are cleared for each outer case, so a folder chosen in the earlier case cannot
        // be taken for the starting folder of this one.
        vellora::SettingsKeys::standardDefaults().setOpt(vellora::SettingsKeys::lastProfileImportFolderURL(), std::nullopt);
        vellora::SettingsKeys::standardDefaults().setOpt(vellora::SettingsKeys::lastProfileExportFolderURL(), std::nullopt);
        QFileDialog* panel = open(action, panelName);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->directoryUrl(), pictures.url());
        // The folder has to exist before the panel can take a file in it. The two cases use
        // different folders, so a mix-up between the panels would be seen.
        std::filesystem::create_directories(pictures.path() / folder);
        const QString file = QString::fromStdString((pictures.path() / folder / "profiles.json").string());
        // The import reads the file; the export writes it (a file in the way would be asked about).
        if (action == ProfileWindowController::Actions::importProfiles)
            vellora::ProfileFile{QString(), {named("Shared")}}.write(file);
        panel->selectFile(file);
        static_cast<QDialog*>(panel)->accept();
        // The old panel has to be gone before the next is opened: the lookup goes by object name
        // and could otherwise return the one just accepted.
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !controller->window()->findChild<QFileDialog*>(QLatin1String(panelName)); }));

        for (const auto& [otherAction, otherName, otherFolder] : panels) {
            panel = open(otherAction, otherName);
            ASSERT_NE(panel, nullptr);
            // After a choice in the import panel, that panel opens in "shared" and the export
            // panel still in Pictures. In the second case the roles are swapped and the folder is
            // "backup".
            EXPECT_EQ(panel->directoryUrl(), otherAction == action ? platform::fileURL(pictures.path() / folder) : pictures.url())
                << otherName;
            panel->reject();
            ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !controller->window()->findChild<QFileDialog*>(QLatin1String(otherName)); }));
        }
    }
}

// One drop and the order it should leave. The payload is the JSON text a drag carries, a list of
// row indices. targetRow is the row under the pointer, and ontoRow tells whether the drop is on
// its middle or at its upper edge.
struct DropCase {
    const char* what;
    QByteArray payload;
    bool foreignType;
    int targetRow;
    bool ontoRow;
    QStringList namesAfter;
};

TEST_F(ProfileWindowTest, ADropBetweenRowsReordersAndSavesAndEveryOtherDropIsRefused)
{
    const QStringList original{"A", "B", "C", "D"};
    const std::vector<DropCase> cases{
        {"the first row before the last", "[0]", false, 3, false, {"B", "C", "A", "D"}},
        {"onto a row", "[0]", false, 2, true, original},
        {"another window's rows", "[0]", true, 3, false, original},
        {"a row that does not exist", "[9]", false, 3, false, original},
        {"a row twice", "[0,0]", false, 3, false, original},
        {"no rows", "[]", false, 3, false, original},
        {"not a list", "{\"rows\": 1}", false, 3, false, original},
    };
    for (const auto& dropCase : cases) {
        manager().setProfiles({named("A"), named("B"), named("C"), named("D")});
        manager().save();
        auto controller = openSheet();
        auto* table = controller->profileTableView();
        controller->window()->resize(680, 420);
        // Serves events for 20 milliseconds with a condition that is never met, so that the new
        // size is laid out before row positions are read.
        vellora_testing::processEventsUntil([] { return false; }, 20);
        QMimeData data;
        // The foreign type differs from the table's own while the payload stays valid, so that
        // case is refused for its type alone.
        data.setData(dropCase.foreignType ? QStringLiteral("com.orvalent.vellora.manager.profiles.table.other") : table->draggedRowType(),
            dropCase.payload);
        const QRect row = table->visualRect(table->model()->index(dropCase.targetRow, 0));
        // One pixel below the row's top counts as the gap above it, while the centre counts as the
        // row itself.
        const QPoint position = dropCase.ontoRow ? row.center() : QPoint(row.center().x(), row.top() + 1);
        // The events a drag delivers as it enters, moves over the list and is let go.
        QDragEnterEvent enter(position, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(table->viewport(), &enter);
        QDragMoveEvent move(position, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(table->viewport(), &move);
        QDropEvent drop(position, Qt::MoveAction, &data, Qt::LeftButton, {});
        // The drop is sent even when the move before it was refused, so the drop handler has to
        // check the data for itself.
        QApplication::sendEvent(table->viewport(), &drop);
        QStringList names;
        for (const auto& profile : manager().profiles())
            names << profile->name();
        EXPECT_EQ(names, dropCase.namesAfter) << dropCase.what;
        // For a refused drop this shows that the stored list was left alone as well.
        EXPECT_EQ(storedNames(), dropCase.namesAfter) << dropCase.what << ": a reorder is saved";
        controller->closeSheet();
    }
}

TEST_F(ProfileWindowTest, TwoSheetsFollowTheOneList)
{
    QMainWindow secondParent;
    secondParent.show();
    auto first = openSheet();
    auto second = std::make_unique<ProfileWindowController>();
    second->beginSheet(&secondParent);
    // Changed while both sheets are open, so their models have to follow the notifications;
    // reading the list at opening would not be enough.
    manager().append({named("Dawn"), named("Dusk")});
    manager().selectLastProfile();
    for (auto* controller : {first.get(), second.get()}) {
        EXPECT_EQ(controller->profileTableView()->model()->rowCount(), 2);
        // The selection belongs to the manager and not to a sheet, so both report the same last
        // profile.
        EXPECT_EQ(controller->selectedProfile(), manager().profiles()[1]);
    }
    // The profile saved from the first sheet becomes the third and is selected, and the second
    // sheet has to show both facts without being told directly.
    first->saveCurrentProfile();
    EXPECT_EQ(second->profileTableView()->model()->rowCount(), 3);
    EXPECT_EQ(second->selectedProfile(), manager().profiles()[2]);

    EXPECT_FALSE(vellora_testing::saveWindowGrab(first->window(), QStringLiteral("three-profiles")).isEmpty());
}

} // namespace

namespace {

// The file named in a damaged-list alert.
QString keptFile(const QString& informative)
{
    // Adding 1 steps past the opening quote mark. With no marks in the text start is 0 and the
    // length -1, for which mid() gives the whole text; opening that as a file then fails and the
    // test prints it.
    const auto start = informative.indexOf(QStringLiteral("“")) + 1;
    return informative.mid(start, informative.indexOf(QStringLiteral("”")) - start);
}

// The shared list is read when it is first used, which here is the window's
// profiles command: these tests need a process of their own.
TEST(ProfileWindowDamagedListOwnProcessTest, TheWindowsProfilesCommandNamesTheFileADamagedListWasKeptIn)
{
    const QByteArray damaged = QByteArrayLiteral(R"([{"name": "Lost?"}])");
    // Stored before anything touches the shared manager, because its one read of the list is what
    // has to find the damage.
    platform::UserDefaults::standard().setObject(ProfileManager::userDefaultsKey(), platform::PropertyListValue(damaged));
    vellora_testing::ScriptedAlertPresenter alerts;
    vellora::Document document;
    document.makeWindowControllers();
    auto& window = document.documentWindowController();
    window.showWindow();
    window.window()->activateWindow();
    // The shortcut is delivered only to an active window, so the key press has to wait for this.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return QApplication::activeWindow() == window.window(); }));

    QTest::keyClick(window.window(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(window.hasSheet());
    // The sheet opens without waiting for the list to be read. The damage is known, and told, only
    // once the main loop has served that read.
    settle();
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_TRUE(alerts.shown()[0].asSheet);
    EXPECT_EQ(alerts.shown()[0].alert.messageText, QStringLiteral("Some of your saved profiles could not be read."));
    QFile file(keptFile(alerts.shown()[0].alert.informativeText));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << alerts.shown()[0].alert.informativeText.toStdString();
    // The copy has to match byte for byte, so that nothing in the entries that could not be read
    // is lost.
    EXPECT_EQ(file.readAll(), damaged);
    EXPECT_FALSE(vellora_testing::saveWindowGrab(window.sheetWindowController(), QStringLiteral("profiles-sheet-after-a-damaged-list")).isEmpty());

    QTest::mouseClick(window.sheetWindowController()->findChild<QPushButton*>(QStringLiteral("profiles.close")), Qt::LeftButton);
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !window.hasSheet(); }));
    // The same manager serves this second sheet, so it has to remember that the damage was already
    // told.
    window.showProfileWindow(nullptr);
    ASSERT_TRUE(window.hasSheet());
    EXPECT_EQ(alerts.shown().size(), 1u) << "the user is told once";
}

TEST(ProfileWindowDamagedListOwnProcessTest, TheFirstSheetNamesTheFileADamagedListWasKeptIn)
{
    const QByteArray damaged = QByteArrayLiteral(R"([{"name": "Lost?"}])");
    platform::UserDefaults::standard().setObject(ProfileManager::userDefaultsKey(), platform::PropertyListValue(damaged));
    ProfileManager damagedManager;
    settle();
    // With the stored value gone, the alert can come only from what the manager remembers of its
    // read.
    platform::UserDefaults::standard().removeObjectForKey(ProfileManager::userDefaultsKey());
    vellora_testing::ScriptedAlertPresenter alerts;
    QMainWindow parent;
    parent.show();

    ProfileWindowController first(damagedManager);
    first.beginSheet(&parent);
    // No settle() is needed before this check: the read ended before the sheet was begun, so the
    // alert comes with beginSheet itself.
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_TRUE(alerts.shown()[0].asSheet);
    const QString informative = alerts.shown()[0].alert.informativeText;
    QFile file(keptFile(informative));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << informative.toStdString();
    EXPECT_EQ(file.readAll(), damaged);
    first.closeSheet();

    // A new controller over the same manager. That the alert was given is remembered by the
    // manager, or this sheet would repeat it.
    ProfileWindowController second(damagedManager);
    second.beginSheet(&parent);
    EXPECT_EQ(alerts.shown().size(), 1u) << "the user is told once";
}

// Stores "Dawn" and "Noon" with the second's rate no number; gives the stored value.
QByteArray storeADamagedList()
{
    {
        // A healthy list is written by a manager first and then damaged in one place, so the rest
        // of its form is what the program itself stores.
        ProfileManager saved;
        saved.setProfiles({named("Dawn"), named("Noon")});
        saved.save();
        settle();
    }
    corvane::Json list = corvane::JSONDecoder::parse(*platform::UserDefaults::standard().dataForKey(ProfileManager::userDefaultsKey()));
    // Index 1 is "Noon". A text where a number belongs makes that profile unreadable and leaves
    // "Dawn" readable, so the list is damaged only in part.
    list[1]["edition"]["content_encoding"]["fps"] = "fast";
    const QByteArray damaged = QByteArray::fromStdString(list.dump());
    platform::UserDefaults::standard().setObject(ProfileManager::userDefaultsKey(), platform::PropertyListValue(damaged));
    return damaged;
}

// A manager that read the stored list while no file could grow past `room` bytes.
std::unique_ptr<ProfileManager> startedWithRoomFor(qint64 room)
{
    // Lives until the function returns, so it covers the read, the copying aside and the storing
    // of the readable profiles, which settle() waits for. Once the manager is handed back, files
    // may grow again.
    const vellora_testing::FileSizeLimit full(room);
    auto started = std::make_unique<ProfileManager>();
    settle();
    return started;
}

// The profiles sheet over a window of its own, begun as the user opens it.
struct SheetOverAWindow {
    explicit SheetOverAWindow(ProfileManager& manager) : controller(manager)
    {
        parent.show();
        controller.beginSheet(&parent);
    }
    // Declared before the controller, so the window exists when the sheet is begun and is
    // destroyed after the controller that hangs over it.
    QMainWindow parent;
    ProfileWindowController controller;
};

TEST(ProfileWindowDamagedListOwnProcessTest, AListCopiedAsideWhoseReadableProfilesCannotBeStoredInItsPlaceIsToldSo)
{
    const QByteArray damaged = storeADamagedList();
    // Room for the copy, not for the settings file, which holds the readable profiles and more.
    const std::unique_ptr<ProfileManager> damagedManager = startedWithRoomFor(damaged.size());
    SheetOverAWindow sheet(*damagedManager);
    ProfileWindowController& controller = sheet.controller;
    QMessageBox* alert = shownAlert(controller);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Some of your saved profiles could not be read."));
    const QString informative = alert->informativeText();
    QFile kept(keptFile(informative));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << informative.toStdString();
    EXPECT_EQ(kept.readAll(), damaged);
    // Two things have to be told in one alert: where the copy is, and that the readable profiles
    // did not take the list's place, with the system's reason.
    EXPECT_TRUE(informative.contains(QStringLiteral("could not be stored in its place (") + QString::fromLocal8Bit(std::strerror(EFBIG))))
        << informative.toStdString();
    EXPECT_FALSE(vellora_testing::saveWindowGrab(alert, QStringLiteral("profiles-readable-profiles-not-stored")).isEmpty());
    alert->buttons().first()->click();
    // The copy would otherwise stay on disk after the test.
    kept.remove();
}

TEST(ProfileWindowDamagedListOwnProcessTest, AListThatCannotBeSetAsideIsToldAndNoChangeIsStoredOverIt)
{
    const QByteArray damaged = storeADamagedList();
    // Started while no file may grow past a few bytes, as on a full disk.
    const std::unique_ptr<ProfileManager> damagedManager = startedWithRoomFor(64);
    SheetOverAWindow sheet(*damagedManager);
    ProfileWindowController& controller = sheet.controller;
    QMessageBox* alert = shownAlert(controller);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Some of your saved profiles could not be read, and could not be set aside."));
    EXPECT_TRUE(alert->informativeText().contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << alert->informativeText().toStdString();
    EXPECT_FALSE(vellora_testing::saveWindowGrab(alert, QStringLiteral("profiles-list-that-cannot-be-set-aside")).isEmpty());
    alert->buttons().first()->click();

    // Still full: deleting a profile saves nothing over the list, and says why.
    vellora_testing::ScriptedAlertPresenter alerts;
    auto* table = controller.profileTableView();
    // Row 0 is "Dawn", the one profile that could be read, so deleting it empties the list.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    {
        // The limit is set again because the one in startedWithRoomFor ended with that call.
        // Without it the copy could now be made and the save would go through.
        const vellora_testing::FileSizeLimit full(64);
        chooseMenuItem(controller, ProfileWindowController::Actions::deleteSelectedProfile);
        settle();
    }
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].alert.messageText, QStringLiteral("The profiles could not be saved."));
    EXPECT_TRUE(alerts.shown()[0].alert.informativeText.contains(QStringLiteral("could not be set aside")))
        << alerts.shown()[0].alert.informativeText.toStdString();
    // The stored value is still the damaged one, byte for byte, although the manager's own list
    // has changed.
    EXPECT_EQ(platform::UserDefaults::standard().dataForKey(ProfileManager::userDefaultsKey()), damaged);
    EXPECT_TRUE(damagedManager->profiles().empty()) << "the list keeps the change, for a later save";
}

} // namespace
