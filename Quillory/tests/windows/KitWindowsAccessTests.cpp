/*
 * Opens the kit's send-message and newsletter windows and checks what the keyboard does in them
 * and how their controls are announced. Each entry of inputWindows describes a window by functions
 * that show it, find its default button and fill it, so one test can run over both while the
 * others pick an entry by its index. Whether the default button was pressed is read from the kit's
 * reachability object, which lists the hosts it was asked about. Windows are closed through
 * closeWindow(), which first lets the gathering finish.
 */
#include "Quillory/tests/support/FeedbackTestKit.h"
#include "Quillory/tests/support/FinishGathering.h"
#include "Quillory/windows/DesktopJoinNewsletterWindowController.h"
#include "Quillory/windows/DesktopPopUpWindowController.h"
#include "Quillory/windows/DesktopSendMessageWindowController.h"
#include "Quillory/windows/DesktopSystemInfoWindowController.h"
#include "testing/EventLoop.h"
#include "testing/ScriptedAlertPresenter.h"
#include "testing/WindowGrab.h"

#include <gtest/gtest.h>

#include <QtGui/QAccessible>
#include <QtGui/QKeySequence>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

#include <functional>
#include <map>
#include <vector>

using namespace quillory;
using quillory_testing::FeedbackTestKit;
using quillory_testing::finishGathering;

namespace {

// One of the kit's two input windows, shown, with its default button.
struct InputWindow {
    const char* name;
    // Returns the common base so that both windows fit one signature; the helpers below turn it
    // back into the real type.
    std::function<DesktopPopUpWindowController&(FeedbackTestKit&)> show;
    std::function<QPushButton*(DesktopPopUpWindowController&)> defaultButton;
    // Fills the window so that its default button is enabled; gives the field to press Return in.
    std::function<QWidget*(DesktopPopUpWindowController&)> fill;
};

// An unchecked cast, valid only for a window shown by the first entry of inputWindows; with the
// other window the behaviour would be undefined.
DesktopSendMessageWindowController& sendMessage(DesktopPopUpWindowController& window)
{
    return static_cast<DesktopSendMessageWindowController&>(window);
}

// The same unchecked cast for the second entry.
DesktopJoinNewsletterWindowController& newsletter(DesktopPopUpWindowController& window)
{
    return static_cast<DesktopJoinNewsletterWindowController&>(window);
}

// The order matters: tests use index 0 for the send-message window and 1 for the newsletter, so a
// new entry belongs at the end.
const InputWindow inputWindows[] = {
    {"send message",
        [](FeedbackTestKit& kit) -> DesktopPopUpWindowController& {
            // The control has to be shown first, because the next line dereferences the window
            // controller without a check.
            kit.reporter().showFeedbackControl(FeedbackContent::Kind::suggestion);
            return *kit.windows().sendMessageWindowController();
        },
        [](DesktopPopUpWindowController& window) { return sendMessage(window).sendFeedbackButton; },
        [](DesktopPopUpWindowController& window) -> QWidget* {
            DesktopSendMessageWindowController& form = sendMessage(window);
            form.messageTextView->setFocus();
            QTest::keyClicks(form.messageTextView, QStringLiteral("Hello"));
            form.nameTextField->setFocus();
            QTest::keyClicks(form.nameTextField, QStringLiteral("Ada"));
            // The e-mail field is filled last so that it still has the focus when it is returned;
            // the Return test asserts exactly that.
            form.emailTextField->setFocus();
            QTest::keyClicks(form.emailTextField, QStringLiteral("ada@orvalent.example"));
            return form.emailTextField;
        }},
    {"newsletter",
        [](FeedbackTestKit& kit) -> DesktopPopUpWindowController& {
            kit.reporter().showNewsletterControl(false);
            return *kit.windows().joinNewsletterWindowController();
        },
        [](DesktopPopUpWindowController& window) { return newsletter(window).sendNewsletterButton; },
        [](DesktopPopUpWindowController& window) -> QWidget* {
            DesktopJoinNewsletterWindowController& form = newsletter(window);
            // This form needs only an address for its button to become enabled.
            form.emailTextField->setFocus();
            QTest::keyClicks(form.emailTextField, QStringLiteral("ada@orvalent.example"));
            return form.emailTextField;
        }},
};

// Once the send-message window's gathering is over.
void closeWindow(DesktopPopUpWindowController& window)
{
    // Called for the newsletter window as well, so a test over both windows need not tell them
    // apart.
    finishGathering();
    window.dismissWindow();
}

// Every interface under `root`, depth first.
void collect(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& found)
{
    // Each child is added before its own children, and the root itself is left out, so the window
    // does not appear in its own list.
    for (int index = 0; index < root->childCount(); ++index) {
        // child() may give null for an index; such a child is passed over.
        if (QAccessibleInterface* child = root->child(index)) {
            found.push_back(child);
            collect(child, found);
        }
    }
}

// Only these roles are counted, so labels and containers stay out of the name lists. A control
// with another role goes unchecked until its role is added here.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::ProgressBar:
        return true;
    default:
        return false;
    }
}

// The names of the window's controls, with how often each is announced.
std::map<QString, int> controlNames(QWidget* window)
{
    std::vector<QAccessibleInterface*> found;
    collect(QAccessible::queryAccessibleInterface(window), found);
    std::map<QString, int> names;
    // A control without a name is counted under the empty string, so it shows up as an unexpected
    // entry in the comparison instead of vanishing.
    for (QAccessibleInterface* accessible : found) {
        if (isControl(accessible->role()))
            ++names[accessible->text(QAccessible::Name)];
    }
    return names;
}

// The text of the label that names `field`, read through its accessibility relations.
QString labelOf(QWidget* field)
{
    // Anything but exactly one label gives an empty string, so a field with no label fails the
    // comparison just like a field with two.
    const auto relations = QAccessible::queryAccessibleInterface(field)->relations(QAccessible::Label);
    return relations.size() == 1 ? relations.front().first->text(QAccessible::Name) : QString();
}

} // namespace

TEST(KitWindowsAccessTests, ReturnInAFieldPressesTheDefaultButton)
{
    for (const InputWindow& entry : inputWindows) {
        FeedbackTestKit kit;
        DesktopPopUpWindowController& window = entry.show(kit);
        QWidget* shown = window.window();
        shown->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown)) << entry.name;
        QPushButton* button = entry.defaultButton(window);
        ASSERT_TRUE(button->isDefault()) << entry.name;
        QWidget* field = entry.fill(window);
        ASSERT_TRUE(button->isEnabled()) << entry.name;
        // The key below goes to the window, which passes it to the focused widget, so the focus
        // must be in the field for this to test Return in a field.
        ASSERT_EQ(QApplication::focusWidget(), field) << entry.name;
        QTest::keyClick(shown->windowHandle(), Qt::Key_Return);
        // Pressing the button asks about one host before anything is sent, so a size of 1 also
        // rules out a double press.
        EXPECT_EQ(kit.reachability->askedHosts.size(), 1u) << entry.name << ": Return pressed the default button";
        // Unreachable, and not sent after all.
        vellora_testing::ScriptedAlertPresenter alerts;
        // Settles the open question before the window closes, with the presenter already in place
        // to take any alert that follows.
        kit.reachability->answer(false);
        closeWindow(window);
    }
}

TEST(KitWindowsAccessTests, ReturnLeavesADisabledSendANewLineInTheMessageAndAFocusedButtonItsOwnPress)
{
    FeedbackTestKit kit;
    DesktopPopUpWindowController& window = inputWindows[0].show(kit);
    DesktopSendMessageWindowController& form = sendMessage(window);
    QWidget* shown = window.window();
    shown->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    // The form is still empty, so Send is disabled and Return in a plain field must do nothing.
    form.nameTextField->setFocus();
    ASSERT_FALSE(form.sendFeedbackButton->isEnabled());
    QTest::keyClick(shown->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(kit.reachability->askedHosts.empty()) << "Send is not ready";
    inputWindows[0].fill(window);

    // fill() left the focus in the e-mail field, so it is moved back. Send is enabled from here
    // on, which makes the next two presses meaningful.
    form.messageTextView->setFocus();
    QTest::keyClick(shown->windowHandle(), Qt::Key_Return);
    // The cursor still stands after the typed text, so Return turns "Hello" into "Hello\n" and the
    // message box keeps the key for itself.
    EXPECT_EQ(form.messageTextView->text(), QStringLiteral("Hello\n"));
    form.showInformationButton->setFocus();
    QTest::keyClick(shown->windowHandle(), Qt::Key_Return);
    ASSERT_NE(form.infoWindowController, nullptr);
    EXPECT_TRUE(form.infoWindowController->window()->isVisible()) << "the focused button, not Send";
    // Covers both presses since the form was filled: neither the new line nor the focused button
    // may have set off Send.
    EXPECT_TRUE(kit.reachability->askedHosts.empty());
    form.infoWindowController->closeSheet();
    closeWindow(window);
}

// The keys that leave a list leave the facts table too: the arrow keys move
// between its cells, Tab between the sheet's controls, Ctrl+Tab between its pages.
TEST(KitWindowsAccessTests, TheKeysThatLeaveAListLeaveTheSystemInformationTable)
{
    FeedbackTestKit kit;
    DesktopPopUpWindowController& window = inputWindows[0].show(kit);
    DesktopSendMessageWindowController& form = sendMessage(window);
    // Finished before the sheet opens, so the row count checked below does not depend on how far
    // the gathering has got.
    finishGathering();
    form.showInformation();
    ASSERT_NE(form.infoWindowController, nullptr);
    DesktopSystemInfoWindowController& sheet = *form.infoWindowController;
    QTableWidget* table = sheet.infoTableView;
    auto* pages = sheet.window()->findChild<QTabWidget*>();
    ASSERT_NE(pages, nullptr);
    ASSERT_GT(table->rowCount(), 2);
    // The sheet becomes active through the event loop, and the focus checks mean nothing until it
    // is.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return QApplication::activeWindow() == sheet.window(); }));

    // Every press starts from page 0, row 0. Tab must land on the close button with page and row
    // unchanged, Ctrl+Tab on the second page itself, while Down stays in the table and moves to
    // row 1.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QWidget* focus;
        int page;
        int row;
    } presses[] = {
        {Qt::Key_Tab, Qt::NoModifier, sheet.closeButton, 0, 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, pages->tabBar(), 0, 0},
        {Qt::Key_Tab, Qt::ControlModifier, pages->widget(1), 1, 0},
        {Qt::Key_Down, Qt::NoModifier, table, 0, 1},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(QKeySequence(press.key | press.modifiers).toString().toStdString());
        // Ctrl+Tab leaves the second page open, so the first is brought back before each press.
        pages->setCurrentIndex(0);
        // The click gives the table the focus and resets the current cell to row 0. visualRect()
        // is in viewport coordinates, so the click goes to the viewport and not to the table.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
        ASSERT_EQ(QApplication::focusWidget(), table);
        QTest::keyClick(table, press.key, press.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), press.focus);
        EXPECT_EQ(pages->currentIndex(), press.page);
        // For the keys that leave the table the row has to stay 0: leaving must not move the
        // current cell on the way out.
        EXPECT_EQ(table->currentIndex().row(), press.row);
    }
    EXPECT_FALSE(vellora_testing::saveWindowGrab(sheet.window(), QStringLiteral("keys-left-the-table")).isEmpty());
    sheet.closeSheet();
    closeWindow(window);
}

TEST(KitWindowsAccessTests, EveryControlIsNamedOnceAndEachWindowIsAWindow)
{
    FeedbackTestKit kit;
    DesktopPopUpWindowController& shownSendMessage = inputWindows[0].show(kit);
    DesktopSendMessageWindowController& form = sendMessage(shownSendMessage);
    // The whole map is compared, so a missing control, an extra one or one announced twice each
    // fails.
    const std::map<QString, int> expected{
        // A pop-up button reads as its choice, and its label as the label it relates to.
        {QStringLiteral("Suggestion"), 1},
        {QStringLiteral("Name:"), 1},
        {QStringLiteral("E-mail:"), 1},
        {QStringLiteral("Message"), 1},
        {QStringLiteral("Include system information"), 1},
        {QStringLiteral("Show Information…"), 1},
        {QStringLiteral("Sending"), 1},
        {QStringLiteral("Send"), 1},
    };
    EXPECT_EQ(controlNames(form.window()), expected);
    // The pop-up's own name is its current choice, "Suggestion", so its label can only be found
    // through the relation.
    EXPECT_EQ(labelOf(form.feedbackKindPopUp), QStringLiteral("Kind:"));
    EXPECT_EQ(labelOf(form.nameTextField), QStringLiteral("Name:"));
    EXPECT_EQ(labelOf(form.emailTextField), QStringLiteral("E-mail:"));
    // The description adds to the name and must not replace it: the name stays "Name:" as checked
    // above.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.nameTextField)->text(QAccessible::Description), QStringLiteral("Your name"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.window())->role(), QAccessible::Window);
    vellora_testing::saveWindowGrab(form.window(), QStringLiteral("accessible"));

    // Opened while the send-message window is still up; each list is collected from its own
    // window, so the two do not mix.
    DesktopPopUpWindowController& shownNewsletter = inputWindows[1].show(kit);
    const std::map<QString, int> newsletterExpected{
        {QStringLiteral("E-mail address"), 1},
        {QStringLiteral("Subscribe"), 1},
        {QStringLiteral("Subscribing"), 1},
    };
    EXPECT_EQ(controlNames(shownNewsletter.window()), newsletterExpected);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(shownNewsletter.window())->role(), QAccessible::Window);
    closeWindow(shownNewsletter);
    closeWindow(shownSendMessage);
}
