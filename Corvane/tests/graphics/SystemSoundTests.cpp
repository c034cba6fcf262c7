#include "Corvane/graphics/SystemSound.h"
#include "testing/EventLoop.h"
#include "testing/TemporaryFolder.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QString>
#include <QtCore/QThreadPool>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace corvane;
using vellora_testing::processEventsUntil;

namespace {

// A sound output that blocks: each sound waits until the test lets it go
// (or gives up after a while, so a sound played on the test's own thread
// fails the test instead of hanging it).
struct BlockingOutput {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    std::vector<std::thread::id> threads;
    std::vector<QString> played;

    void play(const SystemSound& sound)
    {
        std::unique_lock lock(mutex);
        threads.push_back(std::this_thread::get_id());
        played.push_back(sound.name());
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(3), [this] { return released; });
    }

    bool waitForPlayed(std::size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return played.size() >= count; });
    }

    void release()
    {
        const std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
};

// Asks until the sound thread takes the sound, which it does once the sound
// before it has ended.
bool handOver(const std::function<bool()>& play)
{
    bool taken = false;
    return processEventsUntil([&] { return taken = taken || play(); });
}

} // namespace

TEST(SystemSound, SoundsPlayOneAtATimeOnAThreadOfTheirOwnThatNothingWaitsFor)
{
    const vellora_testing::TemporaryFolder folder;
    folder.write("sounds/freedesktop/stereo/tink.oga");
    const QByteArray previousData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder.path().string()));
    const auto tink = SystemSound::tink();
    ASSERT_TRUE(tink.has_value());
    const auto output = std::make_shared<BlockingOutput>();
    SystemSound::Player previous = SystemSound::setPlayer([output](const SystemSound& sound) { output->play(sound); });
    // Put back whatever ends the test, so that later tests play as ever.
    const auto restore = qScopeGuard([&] {
        output->release();
        SystemSound::setPlayer(std::move(previous));
        qputenv("XDG_DATA_HOME", previousData);
    });

    // A sound of an earlier test may still be on its way out.
    ASSERT_TRUE(handOver([&] { return tink->play(); }));
    ASSERT_TRUE(output->waitForPlayed(1));
    EXPECT_NE(output->threads[0], std::this_thread::get_id());
    EXPECT_FALSE(tink->play()) << "a sound asked for while one plays is dropped";
    EXPECT_FALSE(SystemSound::play(QStringLiteral("Tink")));
    EXPECT_EQ(platform::workPool().activeThreadCount(), 0);
    EXPECT_TRUE(platform::workPool().waitForDone(0)) << "quitting waits for nothing of the sound";

    output->release();
    EXPECT_TRUE(handOver([] { return SystemSound::play(QStringLiteral("Tink")); }));
    ASSERT_TRUE(output->waitForPlayed(2));
    EXPECT_EQ(output->played, (std::vector<QString>{QStringLiteral("Tink"), QStringLiteral("Tink")}));
    EXPECT_EQ(output->threads[1], output->threads[0]);
}

TEST(SystemSound, WhereNoSoundOutputOpensNothingPlaysAndNothingIsSaid)
{
    const auto complete = SystemSound::named(QStringLiteral("complete"));
    ASSERT_TRUE(complete.has_value()) << "the desktop's sound theme is installed";
    // A sound system configured with no output, whatever this machine has.
    const vellora_testing::TemporaryFolder folder;
    const auto configuration = folder.write("asound.conf");
    EXPECT_EXIT(
        {
            ::setenv("ALSA_CONFIG_PATH", configuration.c_str(), 1);
            // Each sound handed over after the first means the one before it has ended.
            for (int handedOver = 0; handedOver < 3;) {
                if (complete->play())
                    ++handedOver;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::Not(testing::HasSubstr("ALSA")));
}

TEST(SystemSound, TheProcessEndsWhileASoundOutputBlocks)
{
    const auto complete = SystemSound::named(QStringLiteral("complete"));
    ASSERT_TRUE(complete.has_value()) << "the desktop's sound theme is installed";
    EXPECT_EXIT(
        {
            // A process that waits for the sound is stopped instead of hanging the test.
            ::alarm(10);
            const auto playing = std::make_shared<std::promise<void>>();
            SystemSound::setPlayer([playing](const SystemSound&) {
                playing->set_value();
                std::promise<void>().get_future().wait();
            });
            complete->play();
            playing->get_future().wait_for(std::chrono::seconds(5));
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
