/*
 * Drives the newsletter window with key events and checks what the user sees, what is uploaded and
 * what stays in the user defaults. A test builds a FeedbackTestKit, opens the window through the
 * kit's reporter and starts a send, which for a valid address waits until the test calls
 * kit.reachability->answer(). A true answer lets the upload go on to kit.service, which records it
 * in received and ends it with the outcome set beforehand; a false one brings up an alert instead.
 * Alerts land in a ScriptedAlertPresenter, which has to exist before the answer that raises them.
 */
#include "Platform/appkit/ModalResponse.h"
#include "Platform/foundation/UserDefaults.h"
#include "Quillory/tests/support/FeedbackTestKit.h"
#include "testing/EventLoop.h"
#include "testing/ScriptedAlertPresenter.h"
#include "testing/WindowGrab.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QAccessible>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

using namespace quillory;
using quillory_testing::FeedbackTestKit;

namespace {

// The reference does not follow a reopened window: once the window closes, the kit's pointer is
// null, and a new call is needed to reach the next controller.
DesktopJoinNewsletterWindowController& shownNewsletterWindow(FeedbackTestKit& kit)
{
    kit.reporter().showNewsletterControl(false);
    return *kit.windows().joinNewsletterWindowController();
}

// Builds the bar's second item (index 1) and reads the text of its button. Empty when there is no
// such item or its view is not a QToolButton, so a missing button fails a title comparison instead
// of crashing.
QString touchBarTitle(DesktopJoinNewsletterWindowController& window)
{
    // The title changes with the window's state, so the items are reloaded before one is read.
    window.dynamicTouchBar.reloadDisplayedItems();
    const QStringList identifiers = window.dynamicTouchBar.touchBar().defaultItemIdentifiers();
    const auto item = window.dynamicTouchBar.makeItem(identifiers.value(1));
    const auto* button = item ? qobject_cast<const QToolButton*>(item->view()) : nullptr;
    return button ? button->text() : QString();
}

// Shows `widget`'s window as the active one, so that keys sent to it go where
// the system would send them; none when it does not become active.
QWindow* activated(QWidget* widget)
{
    // Activation is only a request to the window system, hence the wait for it on the next line.
    widget->activateWindow();
    return QTest::qWaitForWindowActive(widget) ? widget->windowHandle() : nullptr;
}

// Types `text` into the window as its keyboard does.
void type(QWindow* window, const QString& text)
{
    // Plain ASCII only: each character is narrowed to one byte, and one outside Latin-1 would
    // become 0. The keys go to the window and not to a widget, so the focus decides who gets them.
    for (const QChar character : text)
        QTest::keyClick(window, character.toLatin1());
}

// Types an address and sends it through a reachable host; gives what was printed.
std::string sendValidAddress(FeedbackTestKit& kit, DesktopJoinNewsletterWindowController& window)
{
    // Sent straight to the field, so this works without an active window or keyboard focus.
    QTest::keyClicks(window.emailTextField, QStringLiteral("ada@orvalent.example"));
    // The capture starts before the send, so a line printed at any point up to its end is
    // included.
    testing::internal::CaptureStdout();
    window.sendFeedback();
    kit.reachability->answer(true);
    vellora_testing::processEventsUntil([&] { return !window.isSending; });
    return testing::internal::GetCapturedStdout();
}

} // namespace

// Goes through the whole correction by keyboard alone: a refused address, the message beside it,
// and the way back to the field to mend it.
TEST(NewsletterWindowTests, AnInvalidAddressIsToldInTheWindowWhileTheKeyboardStaysWithTheUser)
{
    FeedbackTestKit kit;
    DesktopJoinNewsletterWindowController& window = shownNewsletterWindow(kit);
    QWindow* shown = activated(window.window());
    ASSERT_NE(shown, nullptr);
    vellora_testing::saveWindowGrab(window.window(), QStringLiteral("normal"));
    window.emailTextField->setFocus();
    // Has an @ but no top-level domain, which is enough for the address to be refused.
    type(shown, QStringLiteral("a@b"));
    QTest::keyClick(shown, Qt::Key_Tab);
    // Space presses whichever button has the focus, so the next key counts as a send only if Tab
    // led here.
    ASSERT_EQ(QApplication::focusWidget(), window.sendNewsletterButton);
    QTest::keyClick(shown, Qt::Key_Space);
    // The address is checked before the host is: a refused one never starts a reachability check.
    EXPECT_TRUE(kit.reachability->askedHosts.empty());
    const QString told = QStringLiteral("Please enter a valid e-mail address, such as name@example.com.");
    EXPECT_TRUE(window.validationMessageTextField->isVisible());
    EXPECT_EQ(window.validationMessageTextField->text(), told);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.emailTextField)->text(QAccessible::Description), told) << "read with the field";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "nothing takes the keyboard and mouse";
    vellora_testing::saveWindowGrab(window.window(), QStringLiteral("error"));

    // The keys reach the window at once: back to the field, and mend the address.
    QTest::keyClick(shown, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), window.emailTextField);
    QTest::keyClick(shown, Qt::Key_End);
    QTest::keyClick(shown, Qt::Key_Backspace);
    type(shown, QStringLiteral("orvalent.example"));
    EXPECT_EQ(window.emailTextField->text(), QStringLiteral("a@orvalent.example"));
    EXPECT_FALSE(window.validationMessageTextField->isVisible()) << "gone once the address passes";
    EXPECT_TRUE(window.emailTextField->accessibleDescription().isEmpty());
    window.dismissWindow();
}

TEST(NewsletterWindowTests, SuccessThanksTheUserAndEndsTheInvitations)
{
    FeedbackTestKit kit;
    DesktopJoinNewsletterWindowController& window = shownNewsletterWindow(kit);
    EXPECT_EQ(touchBarTitle(window), QStringLiteral("Subscribe"));
    QTest::keyClicks(window.emailTextField, QStringLiteral("ada@orvalent.example"));
    // The host check is still unanswered after this call, so the next three lines see the window
    // in the middle of a send.
    window.sendFeedback();
    EXPECT_TRUE(window.emailTextField->isHidden());
    EXPECT_FALSE(window.window()->close()) << "no closing while subscribing";
    // A second send during the first has no effect: just one upload is counted below.
    window.sendFeedback();
    kit.reachability->answer(true);
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !window.isSending; }));
    ASSERT_EQ(kit.service.received.size(), 1u);
    EXPECT_EQ(kit.service.received[0].kind, FeedbackContent::Kind::newsletter);
    EXPECT_EQ(kit.service.received[0].userEmail, QStringLiteral("ada@orvalent.example"));
    // A subscription carries the address without the system facts.
    EXPECT_FALSE(kit.service.received[0].system);
    EXPECT_FALSE(window.succeedUploadTextField->isHidden());
    EXPECT_TRUE(window.sendNewsletterButton->isHidden());
    EXPECT_EQ(touchBarTitle(window), QStringLiteral("Close"));
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey(QYHasRegisteredEmailKey));
    vellora_testing::saveWindowGrab(window.window(), QStringLiteral("subscribed"));

    window.closeWindow();
    EXPECT_EQ(kit.windows().joinNewsletterWindowController(), nullptr);
    // Read through the old reference after the kit has let go of the controller, with no event
    // processing in between.
    EXPECT_TRUE(window.emailTextField->text().isEmpty()) << "closing resets the window";
}

TEST(NewsletterWindowTests, TheFailureAlertReadsAsWholeSentencesThatSayThingsOnce)
{
    using ErrorKind = FeedbackUploader::UploadError::Kind;
    // Each row pairs an upload error with the full text the alert must show. The first has its own
    // text without a full stop, so one is added before the next sentence; the second has no text,
    // so the sentence for its kind is used.
    const struct {
        const char* name;
        FeedbackUploader::UploadError outcome;
        const char* told;
    } cases[] = {
        {"transport text without a full stop",
            FeedbackUploader::UploadError(ErrorKind::dataSendingFailed, QStringLiteral("The certificate is self-signed, and untrusted")),
            "The certificate is self-signed, and untrusted. Nothing you entered was lost; you can try again later."},
        {"the server's refusal in our words", FeedbackUploader::UploadError(ErrorKind::serverHandlingFailed),
            "The server could not handle the message. Nothing you entered was lost; you can try again later."},
    };
    for (const auto& entry : cases) {
        // A new kit for each row keeps the uploads and the window of one row out of the next.
        FeedbackTestKit kit;
        DesktopJoinNewsletterWindowController& window = shownNewsletterWindow(kit);
        kit.service.outcome = entry.outcome;
        vellora_testing::ScriptedAlertPresenter alerts;
        sendValidAddress(kit, window);
        // A failed ASSERT leaves the whole test, so later rows are not run after it.
        ASSERT_EQ(alerts.shown().size(), 1u) << entry.name;
        EXPECT_EQ(alerts.shown()[0].alert.informativeText, QString::fromUtf8(entry.told)) << entry.name;
    }
}

// The error's text already ends in a full stop and gets no second one. The printed line holds that
// text alone, while the sheet adds the sentence about trying again.
TEST(NewsletterWindowTests, FailurePrintsOneLineAndShowsTheSheet)
{
    FeedbackTestKit kit;
    DesktopJoinNewsletterWindowController& window = shownNewsletterWindow(kit);
    kit.service.outcome = FeedbackUploader::UploadError(FeedbackUploader::UploadError::Kind::serverHandlingFailed, QStringLiteral("Mailbox full."));
    vellora_testing::ScriptedAlertPresenter alerts;
    EXPECT_EQ(sendValidAddress(kit, window), "Mailbox full.\n");
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_TRUE(alerts.shown()[0].asSheet);
    EXPECT_EQ(alerts.shown()[0].alert.informativeText, QStringLiteral("Mailbox full. Nothing you entered was lost; you can try again later."));
    // The field was hidden for the send; a failure brings it back with the address still in it.
    EXPECT_FALSE(window.emailTextField->isHidden());
    EXPECT_EQ(window.emailTextField->text(), QStringLiteral("ada@orvalent.example"));
    EXPECT_FALSE(platform::UserDefaults::standard().boolForKey(QYHasRegisteredEmailKey));
    window.dismissWindow();
}

TEST(NewsletterWindowTests, AnAddressComesBackInTheNextWindowUntilItIsSubscribed)
{
    FeedbackTestKit kit;
    const QString address = QStringLiteral("ada@orvalent.example");
    // Closes the open window and opens the next, so a window must be up when it is called.
    // References to the earlier controller are dead afterwards.
    const auto reopened = [&kit]() -> DesktopJoinNewsletterWindowController& {
        kit.windows().joinNewsletterWindowController()->closeWindow();
        EXPECT_EQ(kit.windows().joinNewsletterWindowController(), nullptr);
        // Runs the pending deferred deletions now, so the old controller is gone before its
        // successor is made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return shownNewsletterWindow(kit);
    };
    {
        kit.service.outcome = FeedbackUploader::UploadError(FeedbackUploader::UploadError::Kind::serverHandlingFailed);
        vellora_testing::ScriptedAlertPresenter alerts;
        sendValidAddress(kit, shownNewsletterWindow(kit));
        ASSERT_EQ(alerts.shown().size(), 1u) << "the failure is told";
    }
    DesktopJoinNewsletterWindowController& afterFailure = reopened();
    EXPECT_EQ(afterFailure.emailTextField->text(), address);
    vellora_testing::saveWindowGrab(afterFailure.window(), QStringLiteral("address-kept"));

    // Kept without a close too, as a quit leaves it: a window made next shows it.
    QTest::keyClicks(afterFailure.emailTextField, QStringLiteral("m"));
    // A second controller is built for this one expression while the first is still open, so the
    // text it shows can only come from what was stored as the user typed.
    EXPECT_EQ(DesktopJoinNewsletterWindowController().emailTextField->text(), address + QStringLiteral("m"));
    // Takes the "m" off again, so that the send below goes out with the original address.
    QTest::keyClick(afterFailure.emailTextField, Qt::Key_Backspace);

    // The address put back subscribes as typed.
    kit.service.outcome.reset();
    afterFailure.sendFeedback();
    kit.reachability->answer(true);
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !afterFailure.isSending; }));
    // The failed upload was recorded too, so the retry is the second entry, at index 1.
    ASSERT_EQ(kit.service.received.size(), 2u);
    EXPECT_EQ(kit.service.received[1].userEmail, address);
    EXPECT_TRUE(reopened().emailTextField->text().isEmpty()) << "once subscribed, it is not kept";
    kit.windows().joinNewsletterWindowController()->dismissWindow();
}

TEST(NewsletterWindowTests, UnreachableHostAsksApplicationModally)
{
    FeedbackTestKit kit;
    DesktopJoinNewsletterWindowController& window = shownNewsletterWindow(kit);
    QTest::keyClicks(window.emailTextField, QStringLiteral("ada@orvalent.example"));
    vellora_testing::ScriptedAlertPresenter alerts;
    // The reply is queued first, because the alert is asked and answered inside
    // reachability->answer(false).
    alerts.answer(platform::ModalResponse::alertFirstButton);
    window.sendFeedback();
    kit.reachability->answer(false);
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_FALSE(alerts.shown()[0].asSheet);
    // The first button gives up the send: nothing reaches the service and the field is open for
    // editing again.
    EXPECT_TRUE(kit.service.received.empty());
    EXPECT_FALSE(window.isSending);
    EXPECT_FALSE(window.emailTextField->isHidden());
    window.dismissWindow();
}
