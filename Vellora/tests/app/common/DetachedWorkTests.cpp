#include "Vellora/app/sections/frames/FramePreviewLoader.h"
#include "Vellora/app/views/frames/FrameThumbnailQueue.h"

#include "testing/EventLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

// A read that does not end, as one stuck in the kernel on a hung network mount,
// until `letGoAfter` has passed: an owner that waits for it without a bound
// keeps its test waiting that long instead of hanging it. The reads hold it,
// so one that runs on after its owner has gone touches nothing freed.
class StuckRead {
public:
    explicit StuckRead(std::chrono::milliseconds letGoAfter_) : letGoAfter(letGoAfter_) {}

    void hold()
    {
        std::unique_lock lock(mutex);
        held = true;
        changed.notify_all();
        changed.wait_for(lock, letGoAfter, [] { return false; });
        ended = true;
        changed.notify_all();
    }

    bool waitUntilHeld()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return held; });
    }

    bool waitUntilEnded()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, letGoAfter + 10s, [&] { return ended; });
    }

    bool hasEnded()
    {
        const std::lock_guard lock(mutex);
        return ended;
    }

private:
    const std::chrono::milliseconds letGoAfter;
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool ended = false;
};

// Makes an owner whose reads go through `read` and whose end waits at most `endLimit`, and starts one read.
using StartReading = std::function<std::unique_ptr<QObject>(std::shared_ptr<StuckRead> read, std::chrono::milliseconds endLimit)>;

struct Owner {
    const char* name;
    StartReading startReading;
};

const QUrl frameURL = QUrl::fromLocalFile(QStringLiteral("/frames/IMG_0001.jpg"));

TEST(DetachedWorkTest, ThumbnailsAndPreviewsWaitForAReadWhenTheyGoButNeverLongerThanTheirLimit)
{
    const Owner owners[] = {
        {"thumbnail queue",
            [](std::shared_ptr<StuckRead> read, std::chrono::milliseconds endLimit) {
                auto queue = std::make_unique<vellora::FrameThumbnailQueue>(vellora::FrameThumbnailQueue::defaultCacheBytes, nullptr,
                    [read](const QUrl&) {
                        read->hold();
                        return std::optional<QImage>();
                    },
                    endLimit);
                queue->request(frameURL);
                return queue;
            }},
        {"preview loader",
            [](std::shared_ptr<StuckRead> read, std::chrono::milliseconds endLimit) {
                auto loader = std::make_unique<vellora::FramePreviewLoader>([](const vellora::FramePreview&) {}, nullptr,
                    [read](const QUrl& url) {
                        read->hold();
                        return vellora::FramePreview{url, std::nullopt, QStringLiteral("-")};
                    },
                    endLimit);
                loader->load(vellora::TimelapseFrame(frameURL));
                return loader;
            }},
    };
    const struct {
        const char* read;
        std::chrono::milliseconds letGoAfter;
        std::chrono::milliseconds endLimit;
        bool endedFirst;
    } cases[] = {
        {"stuck beyond the limit", 2s, 100ms, false},
        {"ending within the limit", 200ms, 20s, true},
    };
    for (const Owner& owner : owners) {
        for (const auto& each : cases) {
            SCOPED_TRACE(std::string(owner.name) + ", a read " + each.read);
            const auto read = std::make_shared<StuckRead>(each.letGoAfter);
            auto started = owner.startReading(read, each.endLimit);
            ASSERT_TRUE(read->waitUntilHeld());
            started.reset();
            EXPECT_EQ(read->hasEnded(), each.endedFirst)
                << (each.endedFirst ? "the owner went while its read still ran" : "the owner waited for a stuck read beyond its limit");
            // The read's result, once it comes, goes nowhere.
            ASSERT_TRUE(read->waitUntilEnded());
            vellora_testing::processEventsUntil([] { return false; }, 50);
        }
    }
}

} // namespace
