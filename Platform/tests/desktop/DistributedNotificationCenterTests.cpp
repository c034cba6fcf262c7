/*
 * Posts notifications over a private session bus and checks which of them reach the observers of
 * another centre. Three centres in one process use a connection each, so a post really travels
 * over the bus. The observing centre takes signals only from the owner of a given name and on its
 * own object path, and then chooses observers by name and object. A notification that must not
 * arrive gives no sign of its own, so the tests post one that must arrive after it and wait for
 * that.
 */
#include "Platform/desktop/DistributedNotificationCenter.h"
#include "testing/EventLoop.h"
#include "testing/PrivateSessionBusTest.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using platform::DistributedNotificationCenter;
using platform::Notification;

using vellora_testing::processEventsUntil;

namespace {

const QString trustedName = QStringLiteral("com.orvalent.test.TrustedPoster");

// The observing centre, a poster that owns the trusted name and a rogue
// connection without it, each on a connection of its own to the session bus.
class DistributedNotificationCenterTest : public vellora_testing::PrivateSessionBusTest {
protected:
    void SetUp() override
    {
        PrivateSessionBusTest::SetUp();
        // A skip or a fatal failure in the base only returns from the base's SetUp, so it has to
        // be checked here before anything connects to the bus.
        if (IsSkipped() || HasFatalFailure())
            return;
        posterConnection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "poster"));
        rogueConnection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "rogue"));
        // The name has its owner before the observing centre is made.
        ASSERT_TRUE(posterConnection->registerService(trustedName));
        // The returned handle is dropped on purpose: Qt keeps the connection under the name
        // "observer", by which the centre finds it.
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, "observer");
        center = std::make_unique<DistributedNotificationCenter>("observer", trustedName);
        poster = std::make_unique<DistributedNotificationCenter>("poster", QString());
        rogue = std::make_unique<DistributedNotificationCenter>("rogue", QString());
    }

    void TearDown() override
    {
        // The centres go first, then the handles, then the names, because a connection is closed
        // only when nothing refers to it any longer.
        center.reset();
        poster.reset();
        rogue.reset();
        posterConnection.reset();
        rogueConnection.reset();
        for (const auto* name : {"poster", "rogue", "observer"})
            QDBusConnection::disconnectFromBus(name);
    }

    // Returns once the bus has routed everything `connection` sent before.
    static void flush(const QDBusConnection& connection) { connection.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")); }

    std::unique_ptr<QDBusConnection> posterConnection;
    std::unique_ptr<QDBusConnection> rogueConnection;
    std::unique_ptr<DistributedNotificationCenter> center;
    std::unique_ptr<DistributedNotificationCenter> poster;
    std::unique_ptr<DistributedNotificationCenter> rogue;
};

} // namespace

TEST_F(DistributedNotificationCenterTest, DeliversByNameAndObjectWithPlainUserInfo)
{
    std::vector<std::string> seen;
    center->addObserver(std::string("ThemeChanged"), std::nullopt, [&](const Notification& note) {
        // An object's address means nothing to a receiver on the bus, so a delivered notification
        // has no sender.
        EXPECT_EQ(note.sender, nullptr);
        const auto* dark = note.info<bool>("dark");
        const auto* level = note.info<std::int64_t>("level");
        const auto* label = note.info<std::string>("label");
        seen.push_back("any object " + std::to_string(dark && *dark) + " " + std::to_string(level ? *level : -1) + " " + (label ? *label : "?"));
    });
    center->addObserver(std::nullopt, std::string("com.example.viewer"), [&](const Notification& note) { seen.push_back("viewer " + note.name); });

    // The level is posted as an int and read back as a 64-bit integer. The float must not make the
    // post fail.
    ASSERT_TRUE(poster->post("ThemeChanged", std::string("com.example.viewer"), {{"dark", true}, {"level", 3}, {"label", std::string("night")}, {"skipped", 1.5f}}));
    // Matches neither observer: it has another name and no object.
    ASSERT_TRUE(poster->post("Other"));
    ASSERT_TRUE(poster->post("Last", std::string("com.example.viewer")));

    ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 3; }));
    // ThemeChanged reaches both observers in the order they were added, Other none, and Last only
    // the one that asked for its object: three calls from three posts.
    EXPECT_EQ(seen, (std::vector<std::string>{"any object 1 3 night", "viewer ThemeChanged", "viewer Last"}));
}

TEST_F(DistributedNotificationCenterTest, IgnoresSignalsFromSendersThatDoNotOwnTheTrustedName)
{
    std::vector<std::string> seen;
    center->addObserver(std::nullopt, std::nullopt, [&](const Notification& note) { seen.push_back(note.name); });

    ASSERT_TRUE(rogue->post("Forged"));
    // The bus keeps no order between two connections. Waiting for an answer on this one makes sure
    // that the forged signal was routed before the genuine one is sent.
    flush(*rogueConnection);
    ASSERT_TRUE(poster->post("Genuine"));

    ASSERT_TRUE(processEventsUntil([&] { return !seen.empty(); }));
    // One more round picks up anything that was already waiting behind the first notification.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, (std::vector<std::string>{"Genuine"}));
}

TEST_F(DistributedNotificationCenterTest, IgnoresTheSignalOnAnotherObjectPath)
{
    std::vector<std::string> seen;
    center->addObserver(std::nullopt, std::nullopt, [&](const Notification& note) { seen.push_back(note.name); });

    // Interface, signal, arguments and sender are all as expected, so only the path can be the
    // reason to ignore it. Both messages leave on one connection and keep their order, so no flush
    // is needed.
    auto stray = QDBusMessage::createSignal(QStringLiteral("/elsewhere"), QString::fromLatin1(DistributedNotificationCenter::interfaceName),
        QString::fromLatin1(DistributedNotificationCenter::signalName));
    stray << QStringLiteral("Stray") << QString() << QVariantMap();
    ASSERT_TRUE(posterConnection->send(stray));
    ASSERT_TRUE(poster->post("Genuine"));

    ASSERT_TRUE(processEventsUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"Genuine"}));
}

TEST_F(DistributedNotificationCenterTest, RemovedObserverIsNotCalled)
{
    int removedCalls = 0;
    int keptCalls = 0;
    const auto token = center->addObserver(std::nullopt, std::nullopt, [&](const Notification&) { ++removedCalls; });
    // The call to this observer shows that the notification has arrived, which gives the zero for
    // the removed one its meaning.
    center->addObserver(std::nullopt, std::nullopt, [&](const Notification&) { ++keptCalls; });
    center->removeObserver(token);

    ASSERT_TRUE(poster->post("N"));
    ASSERT_TRUE(processEventsUntil([&] { return keptCalls == 1; }));
    EXPECT_EQ(removedCalls, 0);
}
