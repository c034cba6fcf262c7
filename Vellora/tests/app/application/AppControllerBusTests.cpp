#include "AppControllerFixture.h"

#include "Vellora/model/TextLocalizer.h"
#include "Vellora/model/Timelapse.h"

#include "Corvane/foundation/coding/Json.h"
#include "Platform/desktop/SingleInstance.h"
#include "testing/NotificationServer.h"
#include "testing/PreloadInChildren.h"
#include "testing/PrivateSessionBus.h"
#include "testing/SlowFolder.h"

#include <QtCore/QProcess>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <signal.h>
#include <set>
#include <string>
#include <vector>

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

#if defined(VELLORA_APPLICATION_PATH) && defined(VELLORA_SLOW_FOLDER_SHIM)
// The application restoring a window of 30 frames from a disk that answers
// only when the test lets it, quit while it waits for the first: the check
// stops there, and a launch while the quitting process still waits for that
// answer runs as the instance of its own that shows the window.
TEST_F(AppControllerBusOwnProcessTest, AQuitDuringASlowRestorationStopsItsCheckAndALaunchMeanwhileRunsOnItsOwn)
{
    const vellora_testing::SlowFolder slow(files.path(), "shoot");
    corvane::Json frames = corvane::Json::array();
    for (int index = 0; index < 30; ++index)
        frames.push_back(QUrl::fromLocalFile(QString::fromStdString(files.write("shoot-slow/frame-" + std::to_string(index) + ".jpg", "x").string())).toString().toStdString());
    files.write("state/vellora/windows/SLOW.json", corvane::Json{{Document::framesKey, frames}}.dump());
    // Each launch with the window files of the test's own, and the environment that is set when it starts.
    const auto start = [&](QProcess& process) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString((files.path() / "state").string()));
        process.setProcessEnvironment(environment);
        process.setProgram(QStringLiteral(VELLORA_APPLICATION_PATH));
        process.start();
        return process.waitForStarted();
    };
    const QString name = QString::fromLatin1(platform::SingleInstance::defaultServiceName);
    const auto owner = [&] { return QDBusConnection::sessionBus().interface()->servicePid(name).value(); };

    QProcess quitting;
    {
        const vellora_testing::PreloadInChildren slowDisk(VELLORA_SLOW_FOLDER_SHIM);
        ASSERT_TRUE(start(quitting));
    }
    ASSERT_TRUE(processEventsUntil([&] { return !slow.asked().empty() && owner() == static_cast<uint>(quitting.processId()); }, 20000));
    // A quit the user confirmed, as the quit key's once nothing is asked.
    ::kill(static_cast<pid_t>(quitting.processId()), SIGTERM);
    ASSERT_TRUE(processEventsUntil([&] { return !QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value(); }, 20000))
        << "the quitting process gives its name up";

    QProcess relaunched;
    ASSERT_TRUE(start(relaunched));
    EXPECT_TRUE(processEventsUntil([&] { return owner() == static_cast<uint>(relaunched.processId()); }, 20000)) << "the launch runs on its own";
    EXPECT_EQ(relaunched.state(), QProcess::Running);

    slow.letGo();
    ASSERT_TRUE(quitting.waitForFinished(20000));
    EXPECT_EQ(quitting.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(quitting.exitCode(), 0);
    const std::vector<std::string> asked = slow.asked();
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), 1u) << "no frame is checked after the quit";

    ::kill(static_cast<pid_t>(relaunched.processId()), SIGTERM);
    EXPECT_TRUE(relaunched.waitForFinished(20000));
}
#endif

} // namespace
