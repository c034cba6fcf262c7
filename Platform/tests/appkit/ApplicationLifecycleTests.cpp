/*
 * Runs an ApplicationLifecycle against a delegate that notes the calls it gets, then compares
 * their order with an expected list. In the quit tests the exit function adds "exit" to the same
 * list instead of ending the process, so asking, announcing and leaving can be read as one
 * sequence. Answers to quit questions are queued in advance and used up one per question. The
 * launch and signal tests build a new delegate, controller and lifecycle for each case, so no
 * events carry over.
 */
#include "Platform/appkit/ApplicationDelegate.h"
#include "Platform/appkit/ApplicationLifecycle.h"
#include "Platform/appkit/Document.h"
#include "Platform/appkit/DocumentController.h"

#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

using platform::ApplicationDelegate;
using platform::ApplicationLifecycle;
using platform::Document;
using platform::DocumentController;

namespace {

using Reply = ApplicationDelegate::TerminateReply;

class RecordingDelegate : public ApplicationDelegate {
public:
    std::vector<std::string> events;
    bool opensUntitled = true;
    bool restoresADocument = false;
    // Taken from the front, one per quit question. A test must queue at least as many as it
    // expects questions, because front() on an empty vector is undefined.
    std::vector<Reply> replies;
    // Has to be set before launching when restoresADocument is true; otherwise it is not used.
    DocumentController* documents = nullptr;

    void applicationWillFinishLaunching() override
    {
        events.emplace_back("will finish");
        // Plays the part of a window that came back: a document that exists this early keeps the
        // lifecycle from asking for an untitled one.
        if (restoresADocument)
            documents->addDocument(std::make_unique<Document>());
    }
    void applicationDidFinishLaunching() override { events.emplace_back("did finish"); }
    // Notes the file names only and opens nothing, so /photos/day1 becomes "open day1" and the
    // document count stays as it was.
    void applicationOpenURLs(const QList<QUrl>& urls) override
    {
        for (const auto& url : urls)
            events.push_back("open " + url.fileName().toStdString());
    }
    bool applicationShouldOpenUntitledFile() override
    {
        events.emplace_back("untitled?");
        return opensUntitled;
    }
    Reply applicationShouldTerminate() override
    {
        events.emplace_back("should terminate?");
        const Reply reply = replies.front();
        replies.erase(replies.begin());
        return reply;
    }
    void applicationWillTerminate() override { events.emplace_back("will terminate"); }
};

class ApplicationLifecycleTest : public testing::Test {
protected:
    void SetUp() override
    {
        delegate.documents = &documents;
        documents.setDocumentFactory([] { return std::make_unique<Document>(); });
        lifecycle = std::make_unique<ApplicationLifecycle>(delegate, documents, [this] { delegate.events.emplace_back("exit"); });
    }

    RecordingDelegate delegate;
    DocumentController documents;
    // Declared last so that it is destroyed first, while the delegate and the controller it was
    // given still exist.
    std::unique_ptr<ApplicationLifecycle> lifecycle;
};

} // namespace

TEST_F(ApplicationLifecycleTest, LaunchingOpensTheNamedFilesOrElseOneUntitledDocument)
{
    struct Case {
        const char* what;
        QList<QUrl> urls;
        bool opensUntitled;
        bool restoresADocument;
        std::vector<std::string> events;
        std::size_t documentCount;
    };
    // "untitled?" is expected only when no file was named and no document exists yet. The declined
    // case shows that the question alone makes no document: it is asked, and the count stays 0.
    const Case cases[] = {
        {"nothing named", {}, true, false, {"will finish", "did finish", "untitled?"}, 1},
        {"files named", {QUrl::fromLocalFile("/photos/day1"), QUrl::fromLocalFile("/photos/day2")}, true, false,
            {"will finish", "open day1", "open day2", "did finish"}, 0},
        {"the delegate declines", {}, false, false, {"will finish", "did finish", "untitled?"}, 0},
        {"a window came back", {}, true, true, {"will finish", "did finish"}, 1},
    };
    for (const auto& launch : cases) {
        SCOPED_TRACE(launch.what);
        RecordingDelegate launched;
        DocumentController controller;
        controller.setDocumentFactory([] { return std::make_unique<Document>(); });
        launched.documents = &controller;
        launched.opensUntitled = launch.opensUntitled;
        launched.restoresADocument = launch.restoresADocument;
        ApplicationLifecycle application(launched, controller, [] {});

        application.finishLaunching(launch.urls);

        EXPECT_EQ(launched.events, launch.events);
        EXPECT_EQ(controller.documents().size(), launch.documentCount);
    }
}

TEST_F(ApplicationLifecycleTest, AQuitGoesAheadOnlyWhenTheDelegateAgreesNowOrLater)
{
    // Three replies for four calls of terminate() in this test: the call made while a reply is
    // pending must not use one up.
    delegate.replies = {Reply::terminateCancel, Reply::terminateLater, Reply::terminateLater};

    lifecycle->terminate();
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"should terminate?"}));

    lifecycle->terminate();
    EXPECT_TRUE(lifecycle->isAwaitingTerminateReply());
    // A request that waits for its reply is not asked again.
    lifecycle->terminate();
    // Refusing ends the wait without "will terminate" or "exit", and leaves the lifecycle able to
    // ask again below.
    lifecycle->replyToApplicationShouldTerminate(false);
    EXPECT_FALSE(lifecycle->isAwaitingTerminateReply());
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"should terminate?", "should terminate?"}));

    int willTerminateSignals = 0;
    QObject::connect(lifecycle.get(), &ApplicationLifecycle::willTerminate, [&] { ++willTerminateSignals; });
    lifecycle->terminate();
    lifecycle->replyToApplicationShouldTerminate(true);
    // No question is open any more, so this second reply must add nothing: one "will terminate",
    // one "exit" and one signal in total.
    lifecycle->replyToApplicationShouldTerminate(true);
    EXPECT_EQ(delegate.events,
        (std::vector<std::string>{"should terminate?", "should terminate?", "should terminate?", "will terminate", "exit"}));
    EXPECT_EQ(willTerminateSignals, 1);
    EXPECT_TRUE(lifecycle->isTerminating());
}

TEST_F(ApplicationLifecycleTest, TheLastWindowClosingAndQuitEventsAskTheDelegate)
{
    // The first reply answers the closing of the last window, the second the quit event.
    delegate.replies = {Reply::terminateCancel, Reply::terminateNow};
    // If Qt quit by itself after the last window, the delegate's refusal would have no effect.
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());

    Q_EMIT qApp->lastWindowClosed();
    QEvent quit(QEvent::Quit);
    // sendEvent delivers at once, so the list can be checked without running the event loop.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);

    EXPECT_EQ(delegate.events, (std::vector<std::string>{"should terminate?", "should terminate?", "will terminate", "exit"}));
}

TEST_F(ApplicationLifecycleTest, ATerminationSignalQuitsOnceWithoutAskingAndItsEarlierHandlingComesBackAfter)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        RecordingDelegate quitting;
        DocumentController controller;
        // A reply that is never followed up: only the signal can end this quit, and "should
        // terminate?" appears once, from the terminate() call below.
        quitting.replies = {Reply::terminateLater};
        {
            ApplicationLifecycle application(quitting, controller, [&] { quitting.events.emplace_back("exit"); });
            application.quitOnTerminationSignals();
            // Even while the delegate has a quit question open.
            application.terminate();
            ASSERT_TRUE(application.isAwaitingTerminateReply());

            // Raised twice before the event loop runs again, to show that two signals lead to a
            // single quit.
            std::raise(signalNumber);
            std::raise(signalNumber);
            // The quit is awaited through the event loop rather than expected inside raise().
            // Three entries are the question, "will terminate" and "exit".
            EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return quitting.events.size() >= 3; }));
            // The condition never holds, so the loop keeps turning for the whole wait and a second
            // quit would have the chance to show up in the list.
            vellora_testing::processEventsUntil([] { return false; }, 50);
            EXPECT_EQ(quitting.events, (std::vector<std::string>{"should terminate?", "will terminate", "exit"}));
            EXPECT_FALSE(application.isAwaitingTerminateReply());
        }
        // With no new action given, sigaction only reads the current one. By now the lifecycle has
        // been destroyed at the end of the block, and the default handling must be in place again.
        struct sigaction now {};
        ::sigaction(signalNumber, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "the signal ends the process again";
    }
}
