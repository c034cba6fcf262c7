/*
 * Checks a subscriber to notifications that travel over the D-Bus session bus, from setup mistakes
 * to delivery and unsubscribing. A poster and an observer use separate named connections on a
 * private bus, and the observing center is told which service name to accept. Delivery is
 * asynchronous, so the test pumps the event loop until a recorder has received something. A
 * subscriber needs its name before subscribing, and must unsubscribe before it can subscribe
 * again.
 */
#include "Corvane/foundation/dispatch/DistributedNoteSubscriber.h"
#include "testing/EventLoop.h"
#include "testing/PrivateSessionBus.h"

#include <QtDBus/QDBusConnection>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using corvane::DistributedNoteSubscriber;
using platform::DistributedNotificationCenter;
using platform::Notification;

using vellora_testing::processEventsUntil;

namespace {

// Collects the names of delivered notes in arrival order, so a test can compare exact sequences
// and also notice notes that should not have come.
struct SignalRecorder {
    std::vector<std::string> seen;
};

// The recorder arrives as an argument instead of being captured, so the handler itself does not
// keep the target alive.
auto recordSignal = [](SignalRecorder& recorder, const Notification& note) { recorder.seen.push_back(note.name); };

// A centre that trusts nobody: enough for what happens before any signal arrives.
DistributedNotificationCenter& offlineCenter()
{
    // Built on first use and kept until the process ends, so it outlives the subscribers that
    // refer to it.
    static DistributedNotificationCenter center(QStringLiteral("none"), QString());
    return center;
}

} // namespace

TEST(DistributedNoteSubscriberDeathTest, StopsOnProgrammingErrorsWithTheirMessages)
{
    auto target = std::make_shared<SignalRecorder>();
    // The name is left unset on purpose, so the very first subscribe must end the process. The
    // subscriber lives inside the statement and so exists only in the child process.
    EXPECT_DEATH(
        {
            DistributedNoteSubscriber subscriber(offlineCenter());
            subscriber.subscribe(target, recordSignal);
        },
        "Notification name has not been set\\.");
    // With a name set, the first subscribe passes and the second one must stop the program, as a
    // running registration may not be replaced silently.
    EXPECT_DEATH(
        {
            DistributedNoteSubscriber subscriber(offlineCenter());
            subscriber.name = "AppleInterfaceThemeChangedNotification";
            subscriber.subscribe(target, recordSignal);
            subscriber.subscribe(target, recordSignal);
        },
        "Subcriber is already observing\\.");
}

TEST(DistributedNoteSubscriber, ReceivesFromTheTrustedPosterUntilUnsubscribed)
{
    const auto failure = vellora_testing::startPrivateSessionBus(false);
    // A non-empty text means that the bus could not be started, so the test is skipped with that
    // reason instead of failing.
    if (!failure.empty())
        GTEST_SKIP() << failure;
    const auto trustedName = QStringLiteral("com.orvalent.test.ThemePoster");
    {
        auto posterConnection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "theme-poster");
        // The poster must own the service name that the observing center accepts, and it claims
        // the name before anything is posted.
        ASSERT_TRUE(posterConnection.registerService(trustedName));
        DistributedNotificationCenter poster(QStringLiteral("theme-poster"), QString());
        // The returned handle can be dropped: Qt keeps the connection under its name until
        // disconnectFromBus is called.
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "theme-observer");
        DistributedNotificationCenter center(QStringLiteral("theme-observer"), trustedName);

        auto target = std::make_shared<SignalRecorder>();
        DistributedNoteSubscriber subscriber(center);
        subscriber.name = "AppleInterfaceThemeChangedNotification";
        subscriber.subscribe(target, recordSignal);
        // The count stays at 1 because the subscriber holds its target only weakly.
        EXPECT_EQ(target.use_count(), 1);

        // The note with the other name goes out first, so it would be recorded ahead of the
        // expected one if the name filter let it through.
        ASSERT_TRUE(poster.post("Unrelated"));
        ASSERT_TRUE(poster.post("AppleInterfaceThemeChangedNotification"));
        ASSERT_TRUE(processEventsUntil([&] { return !target->seen.empty(); }));
        EXPECT_EQ(target->seen, (std::vector<std::string>{"AppleInterfaceThemeChangedNotification"}));

        subscriber.unsubscribe();
        // Absence cannot be awaited directly, so a second subscriber waits for a marker posted
        // after the note in question. Messages from one connection arrive in order; once the
        // marker is here, the earlier note would have been seen too, and the old target must still
        // hold just 1 entry.
        auto sentinel = std::make_shared<SignalRecorder>();
        DistributedNoteSubscriber other(center);
        other.name = "Sentinel";
        other.subscribe(sentinel, recordSignal);
        ASSERT_TRUE(poster.post("AppleInterfaceThemeChangedNotification"));
        ASSERT_TRUE(poster.post("Sentinel"));
        ASSERT_TRUE(processEventsUntil([&] { return !sentinel->seen.empty(); }));
        EXPECT_EQ(target->seen.size(), 1u);
        other.unsubscribe();
    }
    // The connections are closed after the inner block, when the centers and the poster's
    // connection handle that use them have been destroyed.
    QDBusConnection::disconnectFromBus("theme-poster");
    QDBusConnection::disconnectFromBus("theme-observer");
}
