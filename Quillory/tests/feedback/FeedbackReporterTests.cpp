/*
 * Exercises the feedback reporter through its public calls: when it invites to the newsletter,
 * what it offers, which windows it opens and what it asks before quitting. Most tests build a
 * FeedbackTestKit, then read the results from the reporter, the window controllers and the
 * standard user defaults, where the invitation rule keeps its count and date. Alerts are answered
 * by a scripted presenter in the order the answers were queued, so the number of alerts shown is
 * part of what is checked.
 */
#include "Corvane/foundation/dates/DateHelpers.h"
#include "Corvane/foundation/defaults/TypedUserDefaults.h"
#include "Platform/appkit/ModalResponse.h"
#include "Platform/foundation/UserDefaults.h"
#include "Quillory/tests/support/FeedbackTestKit.h"
#include "Quillory/tests/support/OpenedLinks.h"
#include "testing/EventLoop.h"
#include "testing/ScriptedAlertPresenter.h"
#include "Platform/foundation/WorkPool.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThreadPool>
#include <QtTest/QTest>

#include <cstdint>
#include <limits>

using namespace quillory;
using quillory_testing::FeedbackTestKit;
using platform::ModalResponse::alertFirstButton;
using platform::ModalResponse::alertSecondButton;

namespace {

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standard();
}

} // namespace

TEST(FeedbackReporterTests, InvitationRuleOnFreshDefaultsAsksOnTheFourthEvaluationOnly)
{
    FeedbackTestKit kit;
    std::vector<bool> answers;
    for (int evaluation = 0; evaluation < 5; ++evaluation)
        answers.push_back(kit.reporter().shouldShowNewsletterControl());
    // Each evaluation is counted, whether it invites or not, so five calls leave a count of 5.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(defaults().integerForKey(QYAskStayInTouchCountKey), 5);
}

TEST(FeedbackReporterTests, TheLargestStoredCountStaysAndStillInvites)
{
    FeedbackTestKit kit;
    // Adding one to this count would overflow a signed 64-bit integer, so it has to stay where it
    // is.
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    defaults().setInteger(QYAskStayInTouchCountKey, largest);
    EXPECT_TRUE(kit.reporter().shouldShowNewsletterControl());
    EXPECT_EQ(defaults().integerForKey(QYAskStayInTouchCountKey), largest);
    // One below the limit still takes the ordinary step and ends exactly on it.
    defaults().setInteger(QYAskStayInTouchCountKey, largest - 1);
    kit.reporter().shouldShowNewsletterControl();
    EXPECT_EQ(defaults().integerForKey(QYAskStayInTouchCountKey), largest);
}

TEST(FeedbackReporterTests, InvitationRuleStopsAfterSignUpAndWaitsTwentyOneDays)
{
    FeedbackTestKit kit;
    // A registered user is turned away before anything is counted, which is why the 9 is still
    // there afterwards.
    defaults().setBool(QYHasRegisteredEmailKey, true);
    defaults().setInteger(QYAskStayInTouchCountKey, 9);
    EXPECT_FALSE(kit.reporter().shouldShowNewsletterControl());
    EXPECT_EQ(defaults().integerForKey(QYAskStayInTouchCountKey), 9) << "a registered user's counters stay";
    defaults().setBool(QYHasRegisteredEmailKey, false);

    const corvane::TypedUserDefaults typed(defaults());
    // Both sides of the limit: 20 days is still too soon, 21 is enough. The stored date moves to
    // today after the refusal as well as after the invitation, so the loop has to write it afresh
    // on each turn.
    for (const auto& [daysAgo, expected] : std::vector<std::pair<int, bool>>{{20, false}, {21, true}}) {
        typed.set(*corvane::adding(corvane::now(), -daysAgo), QYAskStayInTouchDateKey);
        EXPECT_EQ(kit.reporter().shouldShowNewsletterControl(), expected) << daysAgo << " days ago";
        EXPECT_EQ(corvane::daysFromNow(*typed.date(QYAskStayInTouchDateKey)), 0) << "the period restarts";
    }
}

TEST(FeedbackReporterTests, NewsletterOnRequestIgnoresTheRule)
{
    FeedbackTestKit kit;
    // True puts the call under the invitation rule, and the first evaluation refuses. False, used
    // below, opens the window whatever the rule says.
    EXPECT_FALSE(kit.reporter().showNewsletterControl(true)) << "the first evaluation never invites";
    EXPECT_EQ(kit.windows().joinNewsletterWindowController(), nullptr);
    EXPECT_TRUE(kit.reporter().showNewsletterControl(false));
    // Still 1 after two calls: a window opened on request is not counted as an evaluation.
    EXPECT_EQ(defaults().integerForKey(QYAskStayInTouchCountKey), 1);
    EXPECT_TRUE(kit.reporter().isReporting());
    kit.windows().joinNewsletterWindowController()->dismissWindow();
}

TEST(FeedbackReporterTests, CapabilitiesFollowTheCatalogue)
{
    FeedbackTestKit withCatalogue({{QStringLiteral("Vellora")}});
    EXPECT_TRUE(withCatalogue.reporter().hasTwitterPage());
    EXPECT_TRUE(withCatalogue.reporter().hasSupportPage());
    EXPECT_FALSE(withCatalogue.reporter().hasYoutubePage());
    EXPECT_FALSE(withCatalogue.reporter().hasSupportForum());
    // Records the links that are opened. The list compared below holds the support address alone,
    // so the refused call for the other page opened nothing.
    quillory_testing::OpenedLinks opened;
    EXPECT_TRUE(withCatalogue.reporter().openSupportPage());
    EXPECT_FALSE(withCatalogue.reporter().openYoutubePage());
    EXPECT_EQ(opened.links, (std::vector<QUrl>{QUrl(QStringLiteral("https://orvalent.example/support/"))}));

    FeedbackTestKit withoutCatalogue;
    EXPECT_FALSE(withoutCatalogue.reporter().hasTwitterPage());
    EXPECT_FALSE(withoutCatalogue.reporter().hasSupportPage());
    // Feedback and newsletter do not depend on the catalogue, unlike the pages above.
    EXPECT_TRUE(withoutCatalogue.reporter().hasFeedbackControl());
    EXPECT_TRUE(withoutCatalogue.reporter().hasNewsletterControl());
}

TEST(FeedbackReporterTests, SendingAndSigningUpAreOfferedOnlyWithAFeedbackService)
{
    const std::optional<QString> server = QStringLiteral("https://feedback.orvalent.example/api/1.0/voxtrel.php");
    const std::optional<QString> key = QStringLiteral("0F6C1B5E-5D6A-4C1E-9A57-2E3D4B5C6A7F");
    // The first case never calls setup(), while the second calls it with both fields unset; a
    // controller has to cope with either. A host or a key alone is not enough, so only the last
    // case offers anything.
    const struct {
        const char* name;
        bool configured;
        std::optional<QString> server;
        std::optional<QString> key;
        bool offered;
    } cases[] = {
        {"no configuration", false, std::nullopt, std::nullopt, false},
        {"no host and no key", true, std::nullopt, std::nullopt, false},
        {"a host without a key", true, server, std::nullopt, false},
        {"a key without a host", true, std::nullopt, key, false},
        {"host and key", true, server, key, true},
    };
    for (const auto& entry : cases) {
        // Built directly instead of through the kit, so that each case starts without a
        // configuration.
        ReleaseController controller(ReleaseController::ServiceMakers::standard());
        if (entry.configured) {
            ReleaseConfiguration configuration;
            configuration.feedbackServer = entry.server;
            configuration.feedbackKey = entry.key;
            controller.setup(configuration);
        }
        EXPECT_EQ(controller.feedbackReporter().hasFeedbackControl(), entry.offered) << entry.name;
        EXPECT_EQ(controller.feedbackReporter().hasNewsletterControl(), entry.offered) << entry.name;
    }
}

TEST(FeedbackReporterTests, OneWindowOfEachKindAndAFreshOneAfterClosing)
{
    FeedbackTestKit kit;
    EXPECT_TRUE(kit.reporter().showFeedbackControl(FeedbackContent::Kind::bugReport));
    DesktopSendMessageWindowController* first = kit.windows().sendMessageWindowController();
    ASSERT_NE(first, nullptr);
    first->messageTextView->replaceText(QStringLiteral("Half a message"));
    EXPECT_TRUE(kit.reporter().showFeedbackControl(FeedbackContent::Kind::suggestion));
    // The second request brings back the window already open, and its kind does not change: index
    // 2 stands for the bug report it was opened with, whereas a suggestion has index 0, as the
    // fresh window shows at the end.
    EXPECT_EQ(kit.windows().sendMessageWindowController(), first);
    EXPECT_EQ(first->feedbackKindIndex(), 2) << "the open window keeps its kind";

    // Emptied before the close, so no unsent message comes back.
    first->messageTextView->replaceText(QString());
    first->window()->close();
    EXPECT_EQ(kit.windows().sendMessageWindowController(), nullptr);
    EXPECT_FALSE(kit.reporter().isReporting());
    // Carries out deletions postponed with deleteLater(), which would otherwise wait for an event
    // loop, so nothing of the old window lingers when the next one is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    kit.reporter().showFeedbackControl(FeedbackContent::Kind::suggestion);
    ASSERT_NE(kit.windows().sendMessageWindowController(), nullptr);
    EXPECT_TRUE(kit.windows().sendMessageWindowController()->messageTextView->text().isEmpty());
    EXPECT_EQ(kit.windows().sendMessageWindowController()->feedbackKindIndex(), 0);
    kit.windows().sendMessageWindowController()->dismissWindow();
}

TEST(FeedbackReporterTests, QuitAsksOncePerOpenWindowAndTwiceWhileSending)
{
    FeedbackTestKit kit;
    {
        // Each presenter lives in a block of its own, so the alerts shown are counted from zero
        // for every question.
        vellora_testing::ScriptedAlertPresenter alerts;
        EXPECT_TRUE(kit.reporter().askCanQuitApplication());
        EXPECT_TRUE(alerts.shown().empty()) << "nothing open, nothing asked";
    }

    kit.reporter().showFeedbackControl(FeedbackContent::Kind::suggestion);
    {
        vellora_testing::ScriptedAlertPresenter alerts;
        // The first button keeps the application running, the second lets it quit.
        alerts.answer(alertFirstButton);
        EXPECT_FALSE(kit.reporter().askCanQuitApplication());
        ASSERT_EQ(alerts.shown().size(), 1u);
        EXPECT_EQ(alerts.shown()[0].alert.messageText, QStringLiteral("A message window is still open"));
        EXPECT_EQ(alerts.shown()[0].alert.informativeText,
            QStringLiteral("If you quit now, a message or newsletter address you have not sent is kept and comes back the next time you open its window."));
        EXPECT_FALSE(alerts.shown()[0].asSheet);
    }

    DesktopSendMessageWindowController& window = *kit.windows().sendMessageWindowController();
    // Set by hand, so the sending state lasts as long as the test needs it and no upload has to
    // run.
    window.isSending = true;
    {
        vellora_testing::ScriptedAlertPresenter alerts;
        alerts.answer(alertSecondButton);
        // Two answers for two alerts: the one about sending comes first, then the one about the
        // open window. Quitting takes consent to both.
        alerts.answer(alertSecondButton);
        EXPECT_TRUE(kit.reporter().askCanQuitApplication());
        ASSERT_EQ(alerts.shown().size(), 2u);
        EXPECT_EQ(alerts.shown()[0].alert.messageText, QStringLiteral("A message is still being sent"));
        EXPECT_EQ(alerts.shown()[1].alert.messageText, QStringLiteral("A message window is still open"));
    }
    // Refuses at each alert in turn. At 0 the first alert is answered with the first button and no
    // second one follows; at 1 the first alert is passed and the second refuses, so two are shown.
    for (int keepRunningAt : {0, 1}) {
        vellora_testing::ScriptedAlertPresenter alerts;
        alerts.answer(keepRunningAt == 0 ? alertFirstButton : alertSecondButton);
        alerts.answer(alertFirstButton);
        EXPECT_FALSE(kit.reporter().askCanQuitApplication()) << "the first button of alert " << keepRunningAt;
        EXPECT_EQ(alerts.shown().size(), std::size_t(keepRunningAt + 1));
    }
    EXPECT_TRUE(kit.reporter().isProcessing());
    // Put back by hand, since no upload will end to clear it.
    window.isSending = false;
    window.dismissWindow();
}

TEST(FeedbackReporterTests, AMessageLeftByAQuitComesBackInTheNextWindow)
{
    FeedbackTestKit kit;
    kit.reporter().showFeedbackControl(FeedbackContent::Kind::bugReport);
    DesktopSendMessageWindowController& message = *kit.windows().sendMessageWindowController();
    message.messageTextView->setFocus();
    // Typed key by key, as a user would, which is why the view is given the focus first.
    QTest::keyClicks(message.messageTextView, QStringLiteral("The export stops at frame 12."));
    kit.reporter().showNewsletterControl(false);
    {
        vellora_testing::ScriptedAlertPresenter alerts;
        alerts.answer(alertSecondButton);
        // Agreeing to quit must not lose the unsent text: a controller made afterwards, with no
        // link to the open window, has to show it.
        EXPECT_TRUE(kit.reporter().askCanQuitApplication());
        EXPECT_EQ(alerts.shown().size(), 1u) << "both windows open, one alert";
    }
    // As the next launch makes it.
    EXPECT_EQ(DesktopSendMessageWindowController().messageTextView->text(), QStringLiteral("The export stops at frame 12."));
    // Lets work already handed to the pool finish before the windows are dismissed.
    platform::workPool().waitForDone();
    message.dismissWindow();
    kit.windows().joinNewsletterWindowController()->dismissWindow();
}

TEST(FeedbackReporterTests, NameLookupNeverAnswersOnTheCallersStack)
{
    const auto reachability = HostReachability::nameLookup();
    for (const auto& [host, expected] : std::vector<std::pair<QString, bool>>{{QString(), false}, {QStringLiteral("localhost"), true}}) {
        // The callback writes to this local by reference, so the test has to wait for the answer
        // before the turn of the loop ends.
        std::optional<bool> answer;
        reachability->check(host, [&](bool reachable) { answer = reachable; });
        // Even the empty host, which could be refused without a lookup, must be answered later and
        // not during check(). Callers can then rely on one order of events.
        EXPECT_FALSE(answer) << host.toStdString();
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return answer.has_value(); }, 10000)) << host.toStdString();
        EXPECT_EQ(*answer, expected) << host.toStdString();
    }
}
