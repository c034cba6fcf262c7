/*
 * Checks that notifications reach the desktop's server over D-Bus and that activating one gives
 * the response handler the request it came from. Each test posts through the centre, lets a fake
 * server (or a rogue peer) send signals back, and runs the event loop until the handler has filled
 * `responses`. To show that a signal was ignored, a test sends one that must be answered behind it
 * and checks that only this answer came.
 */
#include "Platform/desktop/UserNotificationCenter.h"
#include "testing/EventLoop.h"
#include "testing/NotificationServer.h"
#include "testing/PrivateSessionBusTest.h"

#include <QtCore/QTimer>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <gtest/gtest.h>

#include <memory>

using platform::UserNotificationCenter;
using platform::UserNotificationRequest;
using vellora_testing::NotificationServer;
using vellora_testing::processEventsUntil;

namespace {

// The document is carried in userInfo, where the fixture's response handler reads it back. "first"
// gets the identifier "request-first", so requests for different documents don't share one.
UserNotificationRequest exportCompleted(const QString& document)
{
    return {QStringLiteral("request-") + document, QStringLiteral("Export completed"), QStringLiteral("The movie is ready."),
        {{QStringLiteral("DocumentIdentifier"), document}}};
}

// Returns once the bus has routed everything `connection` sent before.
void flush(const QDBusConnection& connection)
{
    // The answer itself is not used. The call blocks until the bus replies, and the bus handles
    // the messages of one connection in order, so anything sent earlier has been dealt with by
    // then.
    connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
}

// A notification server and a rogue peer on a private session bus, and the
// centre under test on the process's own session-bus connection.
class UserNotificationCenterTest : public vellora_testing::PrivateSessionBusTest {
protected:
    void SetUp() override
    {
        PrivateSessionBusTest::SetUp();
        // A skip or fatal failure in the base class doesn't leave this function by itself, and the
        // connections below need the private bus.
        if (IsSkipped() || HasFatalFailure())
            return;
        rogue = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("rogue")));
        center = std::make_unique<UserNotificationCenter>();
        center->setResponseHandler([this](const UserNotificationRequest& request) {
            responses.push_back(request.userInfo.value(QStringLiteral("DocumentIdentifier")).toString());
        });
    }

    void TearDown() override
    {
        // The centre goes first, while the bus is still there. A QDBusConnection is only a handle,
        // so resetting `rogue` doesn't close the connection; without the disconnect the next
        // connectToBus under that name would return the old one.
        center.reset();
        rogue.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("rogue"));
    }

    std::unique_ptr<NotificationServer> startServer(bool answers = true)
    {
        // The counter gives the servers of one test different names, "server1" and then "server2".
        auto server = std::make_unique<NotificationServer>(QStringLiteral("server%1").arg(++servers), answers);
        EXPECT_TRUE(server->isRunning());
        return server;
    }

    // Posts one request per document and waits until the server has them all.
    void post(NotificationServer& server, const QStringList& documents)
    {
        // Counted from what the server already has, so that post can be called more than once.
        // Tests rely on notifications() keeping the order of `documents` to find their ids.
        const auto before = server.notifications().size();
        for (const auto& document : documents)
            center->add(exportCompleted(document));
        ASSERT_TRUE(processEventsUntil([&] { return server.notifications().size() == before + documents.size(); }));
    }

    std::unique_ptr<QDBusConnection> rogue;
    std::unique_ptr<UserNotificationCenter> center;
    std::vector<QString> responses;
    int servers = 0;
};

} // namespace

TEST_F(UserNotificationCenterTest, NotifyReachesTheServerAndTheActivationOfOurIdAnswersWithItsRequest)
{
    const auto server = startServer();
    post(*server, {QStringLiteral("first"), QStringLiteral("second")});

    const auto& sent = server->notifications().front();
    EXPECT_EQ(sent.summary, QStringLiteral("Export completed"));
    EXPECT_EQ(sent.body, QStringLiteral("The movie is ready."));
    // The actions of a desktop notification alternate key and label, so entry 0 is a key;
    // "default" is the one sent when the notification itself is clicked.
    EXPECT_EQ(sent.actions.value(0), QStringLiteral("default"));
    EXPECT_EQ(sent.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("com.orvalent.vellora"));

    // Activated in the reverse order of posting, so that the answers match only if the id picks
    // the request.
    server->invokeAction(server->notifications().at(1).id);
    ASSERT_TRUE(processEventsUntil([&] { return !responses.empty(); }));
    server->invokeAction(server->notifications().at(0).id);
    ASSERT_TRUE(processEventsUntil([&] { return responses.size() == 2; }));
    EXPECT_EQ(responses, (std::vector<QString>{QStringLiteral("second"), QStringLiteral("first")}));
}

TEST_F(UserNotificationCenterTest, ActivationsThatAreNotOursOrNotFromTheServerDoNothing)
{
    const auto server = startServer();
    post(*server, {QStringLiteral("ours"), QStringLiteral("barrier")});
    const uint ours = server->notifications().at(0).id;
    const uint barrier = server->notifications().at(1).id;

    struct Case {
        const char* what;
        uint id;
        QString action;
        bool fromRogue;
    };
    const Case cases[] = {
        {"an id the server never gave us", barrier + 41, QStringLiteral("default"), false},
        {"our id from another bus peer", ours, QStringLiteral("default"), true},
        {"our id with another action", ours, QStringLiteral("open"), false},
    };
    for (const auto& ignored : cases) {
        SCOPED_TRACE(ignored.what);
        if (ignored.fromRogue) {
            // The same kind of signal with a valid id and action: only the sender differs.
            rogue->send(NotificationServer::actionInvokedSignal(ignored.id, ignored.action));
            // There is no order between signals of two connections. Without the flush the
            // barrier's signal could be routed ahead of the rogue's, and the check would pass
            // before the rogue's had been seen.
            flush(*rogue);
        } else {
            server->invokeAction(ignored.id, ignored.action);
        }
        // The activation of another notification behind it shows that the ignored one has been handled.
        server->invokeAction(barrier);
        ASSERT_TRUE(processEventsUntil([&] { return !responses.empty(); }));
        // Had the ignored activation counted, its answer would stand beside "barrier".
        EXPECT_EQ(responses, std::vector<QString>{QStringLiteral("barrier")});
        // Each case starts from an empty list. The barrier is activated once per case and answered
        // each time, so answering must not make the centre forget the request.
        responses.clear();
    }
}

TEST_F(UserNotificationCenterTest, AServerThatHoldsItsAnswerBlocksNothingAndALateAnswerStillCounts)
{
    // This server records a call but holds its reply, so post can return while the centre still
    // waits for the notification's id.
    const auto server = startServer(false);
    // The main loop runs while the server has the call and has not answered.
    post(*server, {QStringLiteral("late")});
    bool timerFired = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    ASSERT_TRUE(processEventsUntil([&] { return timerFired; }));

    server->answerHeldCalls();
    // Sent after the held reply, so the centre can learn the id before the activation that uses it
    // arrives.
    server->invokeAction(server->notifications().front().id);
    ASSERT_TRUE(processEventsUntil([&] { return !responses.empty(); }));
    EXPECT_EQ(responses, std::vector<QString>{QStringLiteral("late")});
}

TEST_F(UserNotificationCenterTest, ANotificationClosedOrGivenByAServerThatHasGoneIsForgotten)
{
    auto server = startServer();
    post(*server, {QStringLiteral("closed"), QStringLiteral("old server")});
    const uint closed = server->notifications().at(0).id;
    const uint fromOldServer = server->notifications().at(1).id;
    server->closeNotification(closed);
    // The id was valid until the line above; the close alone must make the centre drop it.
    server->invokeAction(closed);
    server.reset();

    // A new server hands out the same ids again.
    const auto replacement = startServer();
    // Nothing has been posted to the new server yet, so this id could only match a request kept
    // from the old one.
    replacement->invokeAction(fromOldServer);
    post(*replacement, {QStringLiteral("current")});
    replacement->invokeAction(replacement->notifications().front().id);
    ASSERT_TRUE(processEventsUntil([&] { return !responses.empty(); }));
    EXPECT_EQ(responses, std::vector<QString>{QStringLiteral("current")});
}
