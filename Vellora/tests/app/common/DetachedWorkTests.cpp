/*
 * Checks how long two background readers hold up their own destruction while a read is still
 * running. Each owner is built through a common factory, so one loop runs both through the same
 * cases: start a read, wait until it is under way, destroy the owner, then see whether the read
 * had ended by then. A late result must also do no harm once its owner has gone.
 */
#include "Vellora/app/sections/frames/FramePreviewLoader.h"
#include "Vellora/app/views/frames/FrameThumbnailQueue.h"

#include "testing/EventLoop.h"
#include "testing/StuckRead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace std::chrono_literals;
using vellora_testing::StuckRead;

namespace {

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
                // The closure holds a share of the read, so the object stays alive for a worker
                // still inside hold() after the queue has been destroyed.
                auto queue = std::make_unique<vellora::FrameThumbnailQueue>(vellora::FrameThumbnailQueue::defaultCacheBytes, nullptr,
                    [read](const QUrl&) {
                        read->hold();
                        return vellora::FrameThumbnailQueue::Decoded{};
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
    // In the first case the read lasts 2 s but the owner waits at most 100 ms, so destruction
    // returns with the read unfinished and hasEnded() is false. In the second the read ends after
    // 200 ms, well inside the 20 s limit, so it is true.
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
            // Without this wait the owner could be destroyed before its read had begun, and there
            // would be nothing to wait for.
            ASSERT_TRUE(read->waitUntilHeld());
            started.reset();
            EXPECT_EQ(read->hasEnded(), each.endedFirst)
                << (each.endedFirst ? "the owner went while its read still ran" : "the owner waited for a stuck read beyond its limit");
            // The read's result, once it comes, goes nowhere.
            ASSERT_TRUE(read->waitUntilEnded());
            // The condition never comes true, so events are processed for the whole period, giving
            // a late delivery time to show itself.
            vellora_testing::processEventsUntil([] { return false; }, 50);
        }
    }
}

} // namespace
