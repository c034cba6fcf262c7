/*
 * Drives the send-message window from typing to sending, and checks its alerts, its information
 * sheet and the draft it keeps. A send passes two stages that the tests control: the host check,
 * answered with kit.reachability->answer(), and then the upload, which ends with
 * kit.service.outcome, where no error means success. A successful send closes the window and sets
 * the kit's controller pointer to null, so a reference to that window must not be used afterwards.
 * Each test calls finishGathering() before it sends, reads the gathered facts or dismisses the
 * window.
 */
#include "Platform/appkit/AlertPresenter.h"
#include "Platform/appkit/ModalResponse.h"
#include "Platform/foundation/PropertyListValue.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/UserDefaultsFile.h"
#include "Quillory/feedback/FeedbackKeys.h"
#include "Quillory/tests/support/FeedbackTestKit.h"
#include "Quillory/tests/support/FinishGathering.h"
#include "testing/EventLoop.h"
#include "testing/ScriptedAlertPresenter.h"
#include "testing/WindowGrab.h"

#include <gtest/gtest.h>

#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace quillory;
using quillory_testing::FeedbackTestKit;
using quillory_testing::finishGathering;
using Kind = FeedbackUploader::UploadError::Kind;

namespace {

// The send-message window of a kit, shown for `kind`.
DesktopSendMessageWindowController& shownSendMessageWindow(FeedbackTestKit& kit, FeedbackContent::Kind kind = FeedbackContent::Kind::suggestion)
{
    kit.reporter().showFeedbackControl(kind);
    return *kit.windows().sendMessageWindowController();
}

// Types key by key, so the window reacts to each edit as it does for a user. Nothing is cleared
// first: text already in a field stays and is added to.
void fill(DesktopSendMessageWindowController& window, const QString& name, const QString& email, const QString& message)
{
    QTest::keyClicks(window.nameTextField, name);
    QTest::keyClicks(window.emailTextField, email);
    window.messageTextView->setFocus();
    QTest::keyClicks(window.messageTextView, message);
}

// Keeps each sheet alert open until the test ends it, while it lives.
class HeldAlerts {
public:
    // replace() hands back the presenter that was in use, kept here for the destructor. The vector
    // is declared ahead of `previous`, so it already exists when the Holder takes a reference to
    // it.
    HeldAlerts() : previous(platform::AlertPresenter::replace(std::make_unique<Holder>(open))) {}
    // Putting the old presenter back returns the Holder, which is destroyed in this statement,
    // before the vector it refers to.
    ~HeldAlerts() { platform::AlertPresenter::replace(std::move(previous)); }
    // The installed Holder refers to this very object's vector, so a copy would have no presenter
    // of its own.
    HeldAlerts(const HeldAlerts&) = delete;
    HeldAlerts& operator=(const HeldAlerts&) = delete;

    // One completion for each sheet begun, in order; calling one with a response ends that sheet.
    // Entries are not removed, so the size counts the sheets so far.
    std::vector<std::function<void(int)>> open;

private:
    class Holder : public platform::AlertPresenter {
    public:
        explicit Holder(std::vector<std::function<void(int)>>& openSheets) : sheets(openSheets) {}
        void beginSheet(const platform::Alert&, QWidget*, std::function<void(int)> completion) override
        {
            // Stored and not called, which is what leaves the sheet open.
            sheets.push_back(std::move(completion));
        }
        // A modal alert has to return a response to its caller, so it cannot be held and takes the
        // first button at once.
        int runModal(const platform::Alert&) override { return platform::ModalResponse::alertFirstButton; }

    private:
        std::vector<std::function<void(int)>>& sheets;
    };

    std::unique_ptr<platform::AlertPresenter> previous;
};

} // namespace

TEST(SendMessageWindowTests, RestoredSenderLeavesOnlyTheMessageMissing)
{
    FeedbackTestKit kit;
    // The sender is stored before the window opens, because the window fills its fields from the
    // defaults as it is shown.
    platform::UserDefaults::standard().setObject(QYUserNameKey, QStringLiteral("Ada Lindqvist"));
    platform::UserDefaults::standard().setObject(QYUserEmailKey, QStringLiteral("ada@orvalent.example"));
    DesktopSendMessageWindowController& window = shownSendMessageWindow(kit);
    EXPECT_EQ(window.nameTextField->text(), QStringLiteral("Ada Lindqvist"));
    EXPECT_TRUE(window.emailTextField->isValidText);
    EXPECT_FALSE(window.sendFeedbackButton->isEnabled());
    window.messageTextView->setFocus();
    // A single character is enough to count as a message.
    QTest::keyClicks(window.messageTextView, QStringLiteral("H"));
    EXPECT_TRUE(window.sendFeedbackButton->isEnabled());
    finishGathering();
    window.dismissWindow();
}

TEST(SendMessageWindowTests, TheFieldsThatHoldSendBackAreMarkedAsTheWindowOpens)
{
    FeedbackTestKit kit;
    // Without a stored name the field opens empty, while the stored address opens valid, so the
    // marks can be told apart field by field.
    platform::UserDefaults::standard().removeObjectForKey(QYUserNameKey);
    platform::UserDefaults::standard().setObject(QYUserEmailKey, QStringLiteral("ada@orvalent.example"));
    DesktopSendMessageWindowController& window = shownSendMessageWindow(kit);
    EXPECT_FALSE(window.nameTextField->isValidField) << "the empty name is marked at once";
    EXPECT_TRUE(window.emailTextField->isValidField);
    EXPECT_FALSE(window.messageTextView->isValidField);

    window.messageTextView->setFocus();
    QTest::keyClicks(window.messageTextView, QStringLiteral("Hello"));
    EXPECT_TRUE(window.messageTextView->isValidField);
    // The message is valid by now, so the missing name is the one thing left that keeps Send off.
    EXPECT_FALSE(window.sendFeedbackButton->isEnabled());
    EXPECT_FALSE(window.nameTextField->isValidField) << "the name still holds Send back";
    vellora_testing::saveWindowGrab(window.window(), QStringLiteral("name-missing"));

    // Typing shows the field as valid at once, and a name lets Send on.
    window.nameTextField->setFocus();
    QTest::keyClicks(window.nameTextField, QStringLiteral("A"));
    EXPECT_TRUE(window.nameTextField->isValidField);
    EXPECT_TRUE(window.sendFeedbackButton->isEnabled());
    finishGathering();
    window.dismissWindow();
}

TEST(SendMessageWindowTests, AnAddressWithoutTopLevelDomainKeepsSendOff)
{
    FeedbackTestKit kit;
    DesktopSendMessageWindowController& window = shownSendMessageWindow(kit);
    fill(window, QStringLiteral("Ada"), QStringLiteral("ada@orvalent"), QStringLiteral("Hello"));
    EXPECT_FALSE(window.sendFeedbackButton->isEnabled());
    QTest::keyClicks(window.emailTextField, QStringLiteral(".example"));
    EXPECT_TRUE(window.sendFeedbackButton->isEnabled());
    finishGathering();
    window.dismissWindow();
}

TEST(SendMessageWindowTests, ContentFollowsKindAndIncludeChoice)
{
    FeedbackTestKit kit;
    DesktopSendMessageWindowController& window = shownSendMessageWindow(kit);
    // The spaces around the name are there to show that it is not trimmed on its way into the
    // content.
    fill(window, QStringLiteral(" Ada "), QStringLiteral("ada@orvalent.example"), QStringLiteral("Export stops at frame 12."));
    finishGathering();

    // An index this high still gives a usable kind: the content is a bug report, the kind that a
    // restored draft shows at index 2.
    window.setFeedbackKindIndex(7);
    FeedbackContent content = window.makeFeedbackContent();
    EXPECT_EQ(content.kind, FeedbackContent::Kind::bugReport);
    EXPECT_EQ(content.userName, QStringLiteral(" Ada ")) << "taken as typed";
    // The three parts are optionals and stay unset, not empty, while the choice is off.
    EXPECT_FALSE(content.system || content.console || content.preferences) << "include is off by default";

    window.setFeedbackKindIndex(1);
    window.includeInformationButton->setChecked(true);
    content = window.makeFeedbackContent();
    EXPECT_EQ(content.kind, FeedbackContent::Kind::supportRequest);
    // One choice governs all three parts together.
    ASSERT_TRUE(content.system && content.console && content.preferences);
    EXPECT_EQ(content.system->size(), 13u);
    // The include choice's title turns it over.
    QTest::mouseClick(window.includeInformationButton, Qt::LeftButton, {},
        QPoint(window.includeInformationButton->width() - 4, window.includeInformationButton->height() / 2));
    // The click was 4 pixels in from the right edge at half height, on the title and away from the
    // box, so the whole width has to respond.
    EXPECT_FALSE(window.includeInformationButton->isChecked());
    window.dismissWindow();
}

// A successful send stores the name and address in the same user defaults that the preferences
// text is made from. The second window must therefore leave them out while it still lists other
// entries.
TEST(SendMessageWindowTests, ThePreferencesTextNeverHoldsTheSavedSender)
{
    FeedbackTestKit kit;
    const QString name = QStringLiteral("Ada Lindqvist");
    const QString address = QStringLiteral("ada@orvalent.example");
    {
        DesktopSendMessageWindowController& first = shownSendMessageWindow(kit);
        fill(first, name, address, QStringLiteral("Hello"));
        finishGathering();
        first.sendFeedback();
        kit.reachability->answer(true);
        // Success closes the window, so `first` must not be used past this wait.
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return kit.windows().sendMessageWindowController() == nullptr; }))
            << "sent";
    }
    // A harmless entry to look for, so the checks below cannot pass just because the preferences
    // text is empty.
    platform::UserDefaults::standard().setObject("VelloraLastFolder", QStringLiteral("frames"));
    // Without a stored sender, its absence from the text would prove nothing.
    ASSERT_EQ(platform::UserDefaults::standard().stringForKey(QYUserEmailKey), address) << "the sender is saved after a send";

    DesktopSendMessageWindowController& second = shownSendMessageWindow(kit);
    finishGathering();
    second.includeInformationButton->setChecked(true);
    const FeedbackContent content = second.makeFeedbackContent();
    ASSERT_TRUE(content.preferences.has_value());
    EXPECT_TRUE(content.preferences->contains(QStringLiteral("VelloraLastFolder"))) << "the other preferences are there";
    EXPECT_FALSE(content.preferences->contains(address));
    EXPECT_FALSE(content.preferences->contains(name));
    second.dismissWindow();
}

TEST(SendMessageWindowTests, UnreachableHostAsksWhetherToSendAnyway)
{
    FeedbackTestKit kit;
    DesktopSendMessageWindowController& window = shownSendMessageWindow(kit);
    fill(window, QStringLiteral("Ada"), QStringLiteral("ada@orvalent.example"), QStringLiteral("Hello"));
    finishGathering();

    // Cancel goes first because it leaves the window open and filled for the second attempt, and
    // "Try Anyway" ends in a send that closes it.
    for (const int response : {platform::ModalResponse::alertFirstButton, platform::ModalResponse::alertSecondButton}) {
        // A new presenter for each round, so the count of shown alerts starts again at 0.
        vellora_testing::ScriptedAlertPresenter alerts;
        alerts.answer(response);
        window.sendFeedback();
        // The host has not answered yet, so the window is still locked for the check.
        EXPECT_TRUE(window.isSending);
        EXPECT_FALSE(window.nameTextField->isEnabled()) << "locked while the host is checked";
        kit.reachability->answer(false);
        ASSERT_EQ(alerts.shown().size(), 1u);
        EXPECT_TRUE(alerts.shown()[0].asSheet);
        EXPECT_EQ(alerts.shown()[0].alert.buttonTitles, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Try Anyway")}));
        if (response == platform::ModalResponse::alertFirstButton) {
            EXPECT_TRUE(kit.service.received.empty());
            EXPECT_FALSE(window.isSending);
            EXPECT_TRUE(window.nameTextField->isEnabled());
            EXPECT_TRUE(window.sendFeedbackButton->isEnabled());
        } else {
            // Counts the uploads of both rounds: none from the cancelled one and one from this.
            EXPECT_EQ(kit.service.received.size(), 1u);
        }
    }
    // Each attempt checks the host anew, which makes two questions for two sends.
    EXPECT_EQ(kit.reachability->askedHosts, (std::vector<QString>(2, QStringLiteral("feedback.orvalent.example"))));
    // Lets the second round's send run to its end and close the window before the kit is
    // destroyed.
    vellora_testing::processEventsUntil([&] { return kit.windows().sendMessageWindowController() == nullptr; });
}

// Holds the send first at the host check and then at the upload, and tries to close the window in
// both.
TEST(SendMessageWindowTests, StaysResponsiveAndRefusesToCloseWhileSending)
{
    FeedbackTestKit kit;
    DesktopSendMessageWindowController& window = shownSendMessageWindow(kit);
    fill(window, QStringLiteral("Ada"), QStringLiteral("ada@orvalent.example"), QStringLiteral("Hello"));
    finishGathering();

    window.sendFeedback();
    // The host check has not answered: the window still runs its events.
    bool timerRan = false;
    // A zero timer fires on the next turn of the event loop, so it runs only if sendFeedback() has
    // returned without blocking.
    QTimer::singleShot(0, [&] { timerRan = true; });
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return timerRan; }, 1000));
    EXPECT_TRUE(window.sendProgressIndicator->isVisible());
    window.sendFeedback();
    EXPECT_EQ(kit.reachability->askedHosts.size(), 1u) << "a second press does nothing";
    // The window system's close and the controller's closeWindow() are separate ways in, and both
    // have to be refused.
    EXPECT_FALSE(window.window()->close());
    window.closeWindow();
    EXPECT_TRUE(window.isPopUp);

    // The service now holds its answer back, so that the upload stage lasts until answerWaiting()
    // is called.
    kit.service.answersAtOnce = false;
    kit.reachability->answer(true);
    // The upload starts directly from the host's answer, with no event processing needed in
    // between.
    EXPECT_EQ(kit.service.received.size(), 1u);
    EXPECT_FALSE(window.window()->close()) << "still sending";
    kit.service.answerWaiting();
    // From here on `window` refers to a controller the kit has let go, so only the kit and the
    // defaults are read.
    EXPECT_EQ(kit.windows().sendMessageWindowController(), nullptr) << "success closes the window and the reporter forgets it";
    // The sender is stored by the send, ready to fill the next window.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QYUserNameKey), QStringLiteral("Ada"));
}

TEST(SendMessageWindowTests, FailureShowsTheSheetAndKeepsTheMessage)
{
    FeedbackTestKit kit;
    DesktopSendMessageWindowController& window = shownSendMessageWindow(kit);
    fill(window, QStringLiteral("Ada"), QStringLiteral("ada@orvalent.example"), QStringLiteral("Export stops at frame 12."));
    finishGathering();
    vellora_testing::saveWindowGrab(window.window(), QStringLiteral("normal"));

    // No text is given with this error, so the alert falls back on the sentence for its kind.
    kit.service.outcome = FeedbackUploader::UploadError(Kind::dataSendingFailed);
    vellora_testing::ScriptedAlertPresenter alerts;
    window.sendFeedback();
    // Locked: the message can be neither edited nor selected.
    EXPECT_EQ(window.messageTextView->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_FALSE(window.includeInformationButton->isEnabled());
    kit.reachability->answer(true);
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !window.isSending; }));
    // Unlocking has to give back full editing, not just selection.
    EXPECT_EQ(window.messageTextView->textInteractionFlags(), Qt::TextEditorInteraction);
    EXPECT_TRUE(window.includeInformationButton->isEnabled());
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_TRUE(alerts.shown()[0].asSheet);
    EXPECT_EQ(alerts.shown()[0].alert.messageText, QStringLiteral("The message could not be sent"));
    EXPECT_TRUE(alerts.shown()[0].alert.informativeText.startsWith(QStringLiteral("The message could not be sent. Check your internet")));
    EXPECT_EQ(window.messageTextView->text(), QStringLiteral("Export stops at frame 12."));
    EXPECT_TRUE(window.sendFeedbackButton->isEnabled());
    // The sender is stored even though the send failed.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QYUserEmailKey), QStringLiteral("ada@orvalent.example"));
    EXPECT_EQ(kit.windows().sendMessageWindowController(), &window);

    // The error look: a faulty address turns red once its edit ends.
    window.emailTextField->setFocus();
    QTest::keyClick(window.emailTextField, Qt::Key_Backspace);
    QTest::keyClicks(window.emailTextField, QStringLiteral("@"));
    QTest::keyClick(window.emailTextField, Qt::Key_Return);
    EXPECT_FALSE(window.emailTextField->isValidField);
    vellora_testing::saveWindowGrab(window.window(), QStringLiteral("error"));
    window.dismissWindow();
}

// Holding the sheets open lets the test change a condition while one is up, and see that Send is
// judged again when it ends and not only when the user types.
TEST(SendMessageWindowTests, SendIsCheckedAgainWhenEachAlertSheetEnds)
{
    FeedbackTestKit kit;
    DesktopSendMessageWindowController& window = shownSendMessageWindow(kit);
    fill(window, QStringLiteral("Ada"), QStringLiteral("ada@orvalent.example"), QStringLiteral("Export stops."));
    finishGathering();
    // Installed before the first send, so both sheets of this test stay open until their
    // completions are called.
    HeldAlerts alerts;

    // The unreachable host's alert, then the failure's: Send follows what changed while each was up.
    kit.service.outcome = FeedbackUploader::UploadError(Kind::dataSendingFailed);
    window.sendFeedback();
    kit.reachability->answer(false);
    ASSERT_EQ(alerts.open.size(), 1u);
    // The second button is "Try Anyway": the upload starts despite the unreachable host, and fails
    // with the outcome set above.
    alerts.open[0](platform::ModalResponse::alertSecondButton);
    // The first completion stays in the vector, so the failure's sheet makes the size 2.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !window.isSending && alerts.open.size() == 2; }));
    EXPECT_TRUE(window.sendFeedbackButton->isEnabled());
    // Takes away something Send depends on without touching a field, so the button can turn off
    // only through the check made when the sheet ends.
    window.interfaceController = nullptr;
    alerts.open[1](platform::ModalResponse::alertFirstButton);
    // Waited for, so the check may come in a later event than the completion itself.
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return !window.sendFeedbackButton->isEnabled(); }));

    window.dismissWindow();
}

TEST(SendMessageWindowTests, InformationSheetShowsTheGatheredFactsAndIsReused)
{
    FeedbackTestKit kit;
    DesktopSendMessageWindowController& window = shownSendMessageWindow(kit);
    finishGathering();
    window.showInformation();
    // A bare pointer to what the window owns, kept to show further down that a second
    // showInformation() brings back the same sheet.
    DesktopSystemInfoWindowController* sheet = window.infoWindowController.get();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->window()->isVisible());
    // One row for each of the 13 facts that a report carries when information is included.
    EXPECT_EQ(sheet->infoTableView->rowCount(), 13);
    EXPECT_EQ(sheet->systemInformation(), window.systemInformation());
    vellora_testing::saveWindowGrab(sheet->window(), QStringLiteral("normal"));
    sheet->dynamicTouchBar.reloadDisplayedItems();
    sheet->closeButton->click();
    EXPECT_FALSE(sheet->window()->isVisible());

    window.showInformation();
    EXPECT_EQ(window.infoWindowController.get(), sheet);
    // The texts take no typing unless the sheet is made editable.
    const auto texts = sheet->window()->findChildren<QPlainTextEdit*>();
    // Both text views go through the typing check below, so a third one added to the sheet has to
    // be counted here.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_FALSE(sheet->isEditable());
    for (const bool editable : {false, true}) {
        sheet->setIsEditable(editable);
        for (QPlainTextEdit* text : texts) {
            // Read anew in each round, since the editable round changes the text.
            const QString before = text->toPlainText();
            text->setFocus();
            QTest::keyClicks(text, QStringLiteral("typed"));
            // The text must change exactly when the sheet is editable: the comparison covers both
            // rounds in one line.
            EXPECT_EQ(text->toPlainText() != before, editable);
        }
    }
    sheet->setIsEditable(false);
    sheet->setSystemInformation({});
    sheet->setConsoleInformation({});
    vellora_testing::saveWindowGrab(sheet->window(), QStringLiteral("empty"));

    // Without a journal the console text is empty: the Recent Log tab says no log could be read.
    auto* tabs = sheet->window()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // Clicks the tab itself, since the rectangle of tab 1 is in the tab bar's own coordinates.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    // Confirms the switch, because the widget looked at next is whichever page is current.
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("Recent Log"));
    auto* console = qobject_cast<QPlainTextEdit*>(tabs->currentWidget());
    ASSERT_NE(console, nullptr);
    // A placeholder is drawn in an empty view and is no part of its text, so both checks can hold
    // together.
    EXPECT_TRUE(console->toPlainText().isEmpty());
    EXPECT_EQ(console->placeholderText(), QStringLiteral("No recent log could be read."));
    vellora_testing::saveWindowGrab(sheet->window(), QStringLiteral("no-recent-log"));
    // Ends the sheet by its own method; the first time it went through the close button.
    sheet->closeSheet();
    EXPECT_FALSE(sheet->window()->isVisible());
    window.dismissWindow();
}

// Follows a draft through a failed send, a close, the file on disk and a new window, up to the
// successful send that clears it.
TEST(SendMessageWindowTests, AMessageClosedUnsentComesBackWithItsKindAndChoiceUntilItIsSent)
{
    FeedbackTestKit kit;
    const QString message = QStringLiteral("Export stops at frame 12.");
    {
        DesktopSendMessageWindowController& window = shownSendMessageWindow(kit, FeedbackContent::Kind::bugReport);
        fill(window, QStringLiteral("Ada"), QStringLiteral("ada@orvalent.example"), message);
        // Turns the include choice on, away from its default, so that its return in the next
        // window can be noticed.
        QTest::mouseClick(window.includeInformationButton, Qt::LeftButton);
        finishGathering();
        kit.service.outcome = FeedbackUploader::UploadError(Kind::dataSendingFailed, QStringLiteral("Connection refused"));
        // Lives only in this block, so the presenter is gone before the later windows are opened.
        vellora_testing::ScriptedAlertPresenter alerts;
        window.sendFeedback();
        kit.reachability->answer(true);
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !window.isSending; }));
        ASSERT_EQ(alerts.shown().size(), 1u);
        EXPECT_TRUE(alerts.shown()[0].alert.informativeText.contains(QStringLiteral("Nothing you entered was lost")));
        // Closed by its close button, as Alt+F4 does: nothing is asked.
        EXPECT_TRUE(window.window()->close());
        // Still the failure's alert alone: closing with an unsent message raises no question.
        EXPECT_EQ(alerts.shown().size(), 1u);
    }
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return kit.windows().sendMessageWindowController() == nullptr; }));

    // Kept on disk for the next launch, and out of the preferences a report carries.
    ASSERT_TRUE(platform::UserDefaults::standard().synchronize());
    const std::filesystem::path stored = std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString())
        / "vellora" / (std::string(platform::UserDefaults::standardSuiteName) + ".json");
    // Loads the file through an object of its own, so the check does not rest on the values in
    // memory.
    const platform::PropertyListValue::Dictionary onDisk = platform::UserDefaultsFile(stored).load();
    const auto kept = onDisk.find(QString::fromLatin1(QYUnsentMessageKey));
    ASSERT_NE(kept, onDisk.end());
    // string() gives a pointer, which must be checked before the next line reads through it.
    ASSERT_NE(kept->second.string(), nullptr);
    EXPECT_EQ(*kept->second.string(), message);

    // A suggestion is asked for on purpose: the kind kept with the draft, index 2, has to win over
    // the kind requested.
    DesktopSendMessageWindowController& again = shownSendMessageWindow(kit, FeedbackContent::Kind::suggestion);
    EXPECT_EQ(again.messageTextView->text(), message);
    EXPECT_EQ(again.feedbackKindIndex(), 2) << "a bug report stays one";
    EXPECT_EQ(again.feedbackKindPopUp->currentIndex(), 2);
    EXPECT_TRUE(again.includeInformationButton->isChecked());
    EXPECT_TRUE(again.sendFeedbackButton->isEnabled()) << "the name and address came back too";
    finishGathering();
    // The include choice came back on, so this content carries the preferences, where the stored
    // draft would appear if it were not left out.
    const FeedbackContent content = again.makeFeedbackContent();
    ASSERT_TRUE(content.preferences.has_value());
    EXPECT_FALSE(content.preferences->contains(message));
    vellora_testing::saveWindowGrab(again.window(), QStringLiteral("unsent-message-back"));

    // Sent: nothing is kept, and the next window starts empty with the kind asked for.
    kit.service.outcome.reset();
    again.sendFeedback();
    kit.reachability->answer(true);
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return kit.windows().sendMessageWindowController() == nullptr; }));
    // Both keys are removed, not just emptied. A kind left behind would be able to override the
    // one asked for next.
    EXPECT_FALSE(platform::UserDefaults::standard().objectForKey(QYUnsentMessageKey));
    EXPECT_FALSE(platform::UserDefaults::standard().objectForKey(QYUnsentMessageKindKey));
    DesktopSendMessageWindowController& fresh = shownSendMessageWindow(kit, FeedbackContent::Kind::supportRequest);
    EXPECT_TRUE(fresh.messageTextView->text().isEmpty());
    // With no draft kept, the requested kind counts again: a support request is index 1.
    EXPECT_EQ(fresh.feedbackKindIndex(), 1);
    EXPECT_FALSE(fresh.includeInformationButton->isChecked());
    finishGathering();
    fresh.dismissWindow();
}

TEST(SendMessageWindowTests, AMessageTheUserEmptiesIsNotKept)
{
    FeedbackTestKit kit;
    DesktopSendMessageWindowController& window = shownSendMessageWindow(kit, FeedbackContent::Kind::bugReport);
    window.messageTextView->setFocus();
    QTest::keyClicks(window.messageTextView, QStringLiteral("Draft"));
    // The draft is stored while the user types, with no need for a close or a send.
    EXPECT_EQ(platform::UserDefaults::standard().stringForKey(QYUnsentMessageKey), QStringLiteral("Draft"));
    // Selects the whole text, so that one Delete empties the message.
    QTest::keyClick(window.messageTextView, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window.messageTextView, Qt::Key_Delete);
    // An emptied message removes the entry instead of storing an empty string.
    EXPECT_FALSE(platform::UserDefaults::standard().objectForKey(QYUnsentMessageKey));
    finishGathering();
    window.dismissWindow();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return kit.windows().sendMessageWindowController() == nullptr; }));
    EXPECT_TRUE(shownSendMessageWindow(kit).messageTextView->text().isEmpty());
    finishGathering();
    kit.windows().sendMessageWindowController()->dismissWindow();
}

// The limit has to hold for every way in that is tried here: paste, accessibility and a last
// character that would not fit whole.
TEST(SendMessageWindowTests, AMessagePastItsLengthKeepsWhatFitsAndSaysSo)
{
    FeedbackTestKit kit;
    DesktopSendMessageWindowController& window = shownSendMessageWindow(kit);
    // These 7 characters leave room for 9,993 of the pasted ones under a limit of 10,000.
    fill(window, QStringLiteral("Ada"), QStringLiteral("ada@orvalent.example"), QStringLiteral("Start. "));
    EXPECT_FALSE(window.messageLimitTextField->isVisible());
    const int limit = DesktopSendMessageWindowController::maximumMessageLength;

    // 300,000 characters without a line break, pasted as Ctrl+V does.
    QGuiApplication::clipboard()->setText(QString(300000, QLatin1Char('a')));
    QTest::keyClick(window.messageTextView, Qt::Key_V, Qt::ControlModifier);
    // The paste is cut and not refused: the text ends exactly at the limit with the typed start
    // still in front.
    EXPECT_EQ(window.messageTextView->text().size(), limit);
    EXPECT_TRUE(window.messageTextView->text().startsWith(QStringLiteral("Start. aaa")));
    EXPECT_TRUE(window.messageLimitTextField->isVisible());
    EXPECT_EQ(window.messageLimitTextField->text(), QStringLiteral("Your message has reached the longest length we can receive: 10,000 characters."));
    EXPECT_TRUE(window.sendFeedbackButton->isEnabled()) << "what fits is sent";
    vellora_testing::saveWindowGrab(window.window(), QStringLiteral("message-at-its-limit"));

    // 5,000,000 set as the whole text through the accessibility interface.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.messageTextView);
    // Replaces everything from 0 to the current count without a key press or a paste, so a limit
    // kept only in those handlers would be passed by.
    accessible->editableTextInterface()->replaceText(0, accessible->textInterface()->characterCount(), QString(5000000, QLatin1Char('b')));
    EXPECT_EQ(window.messageTextView->text(), QString(limit, QLatin1Char('b')));

    // One character fewer than the limit, 9,999, both hides the notice and sets up the case below.
    QTest::keyClick(window.messageTextView, Qt::Key_Backspace);
    EXPECT_FALSE(window.messageLimitTextField->isVisible()) << "below the limit again";

    // A character that does not fit whole is not kept, and that is told too.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("\xF0\x9F\x98\x80"));
    QTest::keyClick(window.messageTextView, Qt::Key_V, Qt::ControlModifier);
    // The four bytes make one character, which a QString holds as two units. 9,999 + 2 would be
    // 10,001, and half a pair is no character, so the text stays at 9,999.
    EXPECT_EQ(window.messageTextView->text(), QString(limit - 1, QLatin1Char('b')));
    // The notice therefore follows whether something was cut, and not only whether the length
    // equals the limit.
    EXPECT_TRUE(window.messageLimitTextField->isVisible()) << "a cut one short of the limit";
    QTest::keyClick(window.messageTextView, Qt::Key_Backspace);
    // An edit that cuts nothing and stays below the limit clears the notice.
    EXPECT_FALSE(window.messageLimitTextField->isVisible());
    finishGathering();
    window.dismissWindow();
}
