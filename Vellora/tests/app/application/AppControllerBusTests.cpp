#include "AppControllerFixture.h"

#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"

#include "Platform/desktop/SingleInstance.h"
#include "testing/NotificationServer.h"
#include "testing/PrivateSessionBus.h"

#include <QtCore/QProcess>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

using vellora::Document;
using vellora::TextLocalizer;
using vellora_testing::NotificationServer;
using vellora_testing::processEventsUntil;

namespace {

// The application controller with a notification server and a rogue peer on
// a private session bus; skipped when no bus can be started. A process of its
// own where tests share one: the private bus must be the first bus the
// process connects to, as the second launch reaches it through the environment.
class AppControllerBusOwnProcessTest : public vellora_testing::AppControllerFixture {
protected:
    void SetUp() override
    {
        const auto failure = vellora_testing::startPrivateSessionBus(false);
        if (!failure.empty())
            GTEST_SKIP() << failure;
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    }

    // Makes the window key and waits until it is.
    static void activate(QWidget* window)
    {
        window->activateWindow();
        ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == window; }));
    }
};

TEST_F(AppControllerBusOwnProcessTest, LaunchingWaitsForNoNotificationServerAnswer)
{
    NotificationServer silent(QStringLiteral("silent"), false);
    ASSERT_TRUE(silent.isRunning());
    launch();
    // No turn of the main loop since: nothing on the way waited for the bus.
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_TRUE(window(0)->isVisible());

    controller->postExportCompletedNotification(*documents()[0]);
    ASSERT_TRUE(processEventsUntil([&] { return silent.notifications().size() == 1; }));
    EXPECT_TRUE(window(0)->isVisible());
}

TEST_F(AppControllerBusOwnProcessTest, ActivatingOurNotificationRaisesTheWindowOfItsDocumentOnly)
{
    NotificationServer server(QStringLiteral("server"));
    ASSERT_TRUE(server.isRunning());
    launch();
    controller->newDocument(nullptr);
    ASSERT_EQ(documents().size(), 2u);
    Document* exported = documents()[1];

    controller->postExportCompletedNotification(*exported);
    ASSERT_TRUE(processEventsUntil([&] { return server.notifications().size() == 1; }));
    const auto& sent = server.notifications().front();
    EXPECT_EQ(sent.summary, TextLocalizer::localize(QStringLiteral("CompletedExportUserNoteTitle")));
    EXPECT_EQ(sent.body, TextLocalizer::localize(QStringLiteral("CompletedExportUserNoteInformativeText")));

    // An unknown id, and our id sent by another peer than the server, change nothing.
    activate(window(0));
    server.invokeAction(sent.id + 17);
    const auto rogue = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("rogue"));
    rogue.send(NotificationServer::actionInvokedSignal(sent.id, QStringLiteral("default")));
    rogue.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
    server.connection().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus"));
    processEventsUntil([] { return false; }, 300);
    EXPECT_EQ(QApplication::activeWindow(), window(0));

    server.invokeAction(sent.id);
    EXPECT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == window(1); }));
    QDBusConnection::disconnectFromBus(QStringLiteral("rogue"));
}

#ifdef VELLORA_APPLICATION_PATH
TEST_F(AppControllerBusOwnProcessTest, ASecondLaunchHandsItsFolderToTheRunningInstanceAndExits)
{
    platform::SingleInstance running;
    ASSERT_EQ(running.claim({}), platform::SingleInstance::Claim::running);
    launch();
    QObject::connect(&running, &platform::SingleInstance::openURLsRequested, lifecycle.get(), &platform::ApplicationLifecycle::openURLs);
    const QUrl folder = makeFolder("Glacier", 4);

    QProcess second;
    second.setProgram(QStringLiteral(VELLORA_APPLICATION_PATH));
    second.setArguments({folder.toLocalFile()});
    second.start();
    // The running instance answers from its main loop, so the loop turns while the second one waits.
    ASSERT_TRUE(processEventsUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    ASSERT_EQ(documents().size(), 1u) << "the empty window took the folder";
    EXPECT_TRUE(processEventsUntil([&] { return documents()[0]->timelapse().frames().size() == 4; }));
}
#endif

} // namespace
