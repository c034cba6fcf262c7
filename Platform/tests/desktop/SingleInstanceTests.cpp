/*
 * Checks how launch arguments become file URLs and how a later launch hands them over the session
 * bus to the instance that holds the name. The argument tests call static functions and need no
 * bus. The others run on a private session bus, where one SingleInstance lives on its own thread
 * and named connection while the test's thread plays the later launch or a plain bus peer. What
 * the running instance receives is gathered under a mutex and read back once the forwarding call
 * has returned.
 */
#include "Platform/desktop/SingleInstance.h"
#include "Platform/foundation/URLPath.h"
#include "testing/EventLoop.h"
#include "testing/PrivateSessionBusTest.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

using platform::SingleInstance;

namespace {

const QString serviceName = QStringLiteral("com.orvalent.test.vellora");

// The running instance, on a thread and a bus connection of its own, as the
// other process would be: a launch waits for its answer.
class RunningInstance {
public:
    RunningInstance()
    {
        // A QObject can be moved only from the thread it lives in, so the move comes first. Calls
        // invoked on `context` then run on `thread`, and the blocking call below returns only when
        // the claim has been made.
        context.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(
            &context,
            [this] {
                // The name "running" is what ties this connection to the SingleInstance made next.
                // The claim is thus held by another bus peer than the test's default session
                // connection.
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("running"));
                instance = new SingleInstance(serviceName, QStringLiteral("running"));
                claim = instance->claim({});
                // With `instance` as the receiver the slot runs on this thread and ends with the
                // instance. The test reads `received` from its own thread, hence the lock.
                QObject::connect(instance, &SingleInstance::openURLsRequested, instance, [this](const QList<QUrl>& urls) {
                    const std::lock_guard lock(mutex);
                    received.push_back(urls);
                });
            },
            Qt::BlockingQueuedConnection);
    }

    ~RunningInstance()
    {
        QMetaObject::invokeMethod(
            &context,
            [this] {
                // The instance goes before the connection it was built on, and on the thread where
                // it was made.
                delete instance;
                QDBusConnection::disconnectFromBus(QStringLiteral("running"));
                // Sent back while its thread still runs an event loop, since only that thread may
                // move it. The member is later destroyed on the test's thread.
                context.moveToThread(QCoreApplication::instance()->thread());
            },
            Qt::BlockingQueuedConnection);
        // A QThread must have finished before its object is destroyed, so quit is followed by
        // wait.
        thread.quit();
        thread.wait();
    }

    // Gives a copy, so that a test can compare it without holding the lock.
    std::vector<QList<QUrl>> requests()
    {
        const std::lock_guard lock(mutex);
        return received;
    }

    // Read without the lock: it is written inside the constructor's blocking call and not again.
    SingleInstance::Claim claim = SingleInstance::Claim::withoutSessionBus;

private:
    QThread thread;
    QObject context;
    SingleInstance* instance = nullptr;
    std::mutex mutex;
    std::vector<QList<QUrl>> received;
};

using SingleInstanceTest = vellora_testing::PrivateSessionBusTest;

} // namespace

TEST(SingleInstanceArguments, PathsAndFileURLsBecomeCleanAbsoluteFileURLs)
{
    // The program's own path gives no URL, nor do the option, the https URL, the relative file URL
    // and the empty argument, so ten arguments leave five. Relative names are joined to the
    // working folder and tidied: "../up/./frames" in /home/user/work is /home/user/up/frames.
    const QStringList arguments{QStringLiteral("/usr/bin/vellora"), QStringLiteral("shots"), QStringLiteral("../up/./frames"),
        QStringLiteral("/absolute/day 1"), QStringLiteral("file:///from/desktop/a%20b"), QStringLiteral("-platform"),
        QStringLiteral("https://example.com/x"), QStringLiteral("file:relative"), QString(),
        // A desktop entry's file URL of a folder whose name is no UTF-8.
        QStringLiteral("file:///from/desktop/bad%FFdir/./x/..")};
    EXPECT_EQ(SingleInstance::urlsFromArguments(arguments, QStringLiteral("/home/user/work")),
        (QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/user/work/shots")), QUrl::fromLocalFile(QStringLiteral("/home/user/up/frames")),
            QUrl::fromLocalFile(QStringLiteral("/absolute/day 1")), QUrl::fromLocalFile(QStringLiteral("/from/desktop/a b")),
            platform::fileURL("/from/desktop/bad\xff" "dir")}));
}

TEST(SingleInstanceArguments, ANameThatStartsWithAByteOrderMarkNamesItsOwnFolder)
{
    // The three bytes are U+FEFF in UTF-8, which a text decoder may drop as a mark. "day" stands
    // in a string of its own because its "da" would otherwise be read as more digits of the hex
    // escape.
    const char* const argv[] = {"/usr/bin/vellora", "\xef\xbb\xbfshots", "/photos/\xef\xbb\xbf" "day", "shots"};
    const auto urls
        = SingleInstance::urlsFromArguments(SingleInstance::commandLineArguments(4, argv, "/home/user/work"), QStringLiteral("/home/user/work"));
    // Compared as paths, so that "shots" with the mark and "shots" without it must stay two
    // folders.
    std::vector<std::filesystem::path> paths;
    for (const QUrl& url : urls)
        paths.push_back(platform::filePath(url));
    EXPECT_EQ(paths, (std::vector<std::filesystem::path>{
                         "/home/user/work/\xef\xbb\xbfshots", "/photos/\xef\xbb\xbf" "day", "/home/user/work/shots"}));
}

TEST(SingleInstanceArguments, APathThatIsNoUtf8NamesItsFolderByItsBytes)
{
    // 0xff can't occur in UTF-8, and 0xe9 at the end of a name is an unfinished sequence. "-x\xff"
    // is still an option by its dash and gives no folder, so three URLs remain.
    const char* const argv[] = {"/usr/bin/vellora", "bad\xff" "dir", "/photos/caf\xe9", "shots", "-x\xff"};
    const QStringList arguments = SingleInstance::commandLineArguments(5, argv, "/home/user/work");
    EXPECT_EQ(arguments.at(3), QStringLiteral("shots"));
    EXPECT_EQ(SingleInstance::urlsFromArguments(arguments, QStringLiteral("/home/user/work")),
        (QList<QUrl>{platform::fileURL("/home/user/work/bad\xff" "dir"), platform::fileURL("/photos/caf\xe9"),
            QUrl::fromLocalFile(QStringLiteral("/home/user/work/shots"))}));
}

TEST_F(SingleInstanceTest, ALaterLaunchHandsItsFilesToTheRunningInstance)
{
    RunningInstance running;
    ASSERT_EQ(running.claim, SingleInstance::Claim::running);

    SingleInstance later(serviceName);
    const QList<QUrl> urls{QUrl::fromLocalFile(QStringLiteral("/photos/day one")), QUrl::fromLocalFile(QStringLiteral("/photos/IMG_1.JPG"))};
    EXPECT_EQ(later.claim(urls), SingleInstance::Claim::forwarded);
    EXPECT_EQ(later.claim({}), SingleInstance::Claim::forwarded);

    // A launch without files is still a request: it arrives as an empty list after the first one.
    EXPECT_EQ(running.requests(), (std::vector<QList<QUrl>>{urls, {}}));
}

TEST_F(SingleInstanceTest, TheRunningInstanceTakesOnlyLocalFilesFromTheBus)
{
    RunningInstance running;
    ASSERT_EQ(running.claim, SingleInstance::Claim::running);

    // A raw call skips the filtering of arguments on the launching side, so the receiver's own
    // check is what gets tested.
    auto call = QDBusMessage::createMethodCall(serviceName, QString::fromLatin1(SingleInstance::objectPath),
        QString::fromLatin1(SingleInstance::interfaceName), QStringLiteral("Open"));
    call << QStringList{QStringLiteral("file:///photos/a"), QStringLiteral("https://example.com/b"), QStringLiteral("relative/c"),
        QStringLiteral("file:///photos/../etc/d"), QStringLiteral("not a url %%")};
    // Entries that are refused don't make the call an error: the caller still gets a normal reply.
    ASSERT_EQ(QDBusConnection::sessionBus().call(call).type(), QDBusMessage::ReplyMessage);

    // Two of the five strings are left, and "/photos/../etc/d" arrives resolved as /etc/d.
    EXPECT_EQ(running.requests(),
        (std::vector<QList<QUrl>>{{QUrl::fromLocalFile(QStringLiteral("/photos/a")), QUrl::fromLocalFile(QStringLiteral("/etc/d"))}}));
}

TEST_F(SingleInstanceTest, TheNameIsFreeAgainOnceTheRunningInstanceHasGone)
{
    {
        RunningInstance running;
        ASSERT_EQ(running.claim, SingleInstance::Claim::running);
    }
    // The bus frees the name once it has seen the instance's connection close.
    ASSERT_TRUE(vellora_testing::processEventsUntil([] { return !QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName); }));
    SingleInstance next(serviceName);
    EXPECT_EQ(next.claim({}), SingleInstance::Claim::running);
}
