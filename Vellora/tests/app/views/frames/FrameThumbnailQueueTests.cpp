/*
 * Feeds JPEG files written to a temporary folder through the thumbnail queue and checks its
 * limits: decodes at once, cached bytes and waiting requests, along with the size of the result
 * and the memory of failures. A request moves a URL from absent to loading and then to loaded or
 * failed, and the tests turn the event loop until that state or the counters show the end. A
 * loaded thumbnail can become absent again when the cache needs room.
 */
#include "../../sections/frames/FrameImageFiles.h"

#include "Vellora/app/views/frames/FrameThumbnailQueue.h"

#include "testing/EventLoop.h"

#include <gtest/gtest.h>

using vellora::FrameThumbnailQueue;
using vellora_testing::processEventsUntil;

namespace {

class FrameThumbnailQueueTest : public ::testing::Test {
protected:
    // Gives each file its own hue; index * 37 modulo 360 stays in the range fromHsv accepts for
    // any count.
    std::vector<QUrl> writeFrames(int count, QSize size, std::optional<int> orientation = std::nullopt)
    {
        std::vector<QUrl> urls;
        for (int index = 0; index < count; ++index)
            urls.push_back(vellora_testing::writeFile(files, "t/" + std::to_string(index) + ".jpg",
                vellora_testing::solidJpeg(size, QColor::fromHsv((index * 37) % 360, 200, 200), orientation)));
        return urls;
    }

    static bool settled(const FrameThumbnailQueue& queue, const std::vector<QUrl>& urls)
    {
        // Both counts are needed: nothing running could also be true before the work is done.
        // Files of a large batch may take long, hence the generous time limit.
        return processEventsUntil([&] { return queue.runningCount() == 0 && queue.finishedCount() >= static_cast<int>(urls.size()); }, 20000);
    }

    vellora_testing::TemporaryFolder files;
};

TEST_F(FrameThumbnailQueueTest, DecodesAtMostEightAtOnceToFourHundredPixelsUpright)
{
    FrameThumbnailQueue queue;
    // Stored landscape, shot turned a quarter (EXIF orientation 6): upright they stand portrait.
    const auto urls = writeFrames(40, QSize(1600, 1200), 6);
    for (const QUrl& url : urls)
        queue.request(url);
    // Checked before the loop turns; the peak checked after settling covers the moments in
    // between.
    EXPECT_LE(queue.runningCount(), FrameThumbnailQueue::maximumConcurrentDecodes);
    ASSERT_TRUE(settled(queue, urls));
    EXPECT_LE(queue.peakConcurrentDecodes(), FrameThumbnailQueue::maximumConcurrentDecodes);
    const auto thumbnail = queue.thumbnail(urls.back());
    ASSERT_TRUE(thumbnail.has_value());
    // Upright the image is 1200 x 1600, and a longest side of 400 scales it by a quarter to 300 x
    // 400.
    EXPECT_EQ(thumbnail->size(), QSize(300, 400));
}

TEST_F(FrameThumbnailQueueTest, TheCacheKeepsWithinItsBytesAndForgetsTheOldest)
{
    // Room for two 400 x 300 thumbnails.
    FrameThumbnailQueue queue(2 * 400 * 300 * 4 + 100);
    const auto urls = writeFrames(5, QSize(800, 600));
    for (const QUrl& url : urls) {
        queue.request(url);
        // Loading one at a time makes the order of arrival certain, so the first URL is surely the
        // oldest. Each thumbnail takes 480000 bytes, and the third already exceeds the limit of
        // 960100.
        ASSERT_TRUE(processEventsUntil([&] { return queue.state(url) != FrameThumbnailQueue::State::loading; }));
    }
    EXPECT_LE(queue.cachedBytes(), queue.cacheBytesLimit());
    EXPECT_EQ(queue.state(urls.front()), FrameThumbnailQueue::State::absent);
    EXPECT_EQ(queue.state(urls.back()), FrameThumbnailQueue::State::loaded);
}

TEST_F(FrameThumbnailQueueTest, AFileWithoutAPictureIsRememberedAndNotDecodedAgain)
{
    FrameThumbnailQueue queue;
    const QUrl broken = vellora_testing::writeFile(files, "broken.jpg", QByteArray("\xFF\xD8 nothing else", 15));
    queue.request(broken);
    ASSERT_TRUE(processEventsUntil([&] { return queue.state(broken) == FrameThumbnailQueue::State::failed; }));
    queue.request(broken);
    // The second request neither starts a decode nor adds to the finished count, which stays at
    // the one failed attempt.
    EXPECT_EQ(queue.runningCount(), 0);
    EXPECT_EQ(queue.finishedCount(), 1);
    EXPECT_FALSE(queue.thumbnail(broken).has_value());
}

TEST_F(FrameThumbnailQueueTest, OnlyTheNewestWaitingRequestsAreKept)
{
    FrameThumbnailQueue queue;
    // With eight started, 22 more are waiting than may wait, so indexes 8 to 29 are dropped; index
    // 10, checked below, is among them.
    const auto urls = writeFrames(static_cast<int>(FrameThumbnailQueue::maximumWaitingRequests) + 30, QSize(64, 48));
    for (const QUrl& url : urls)
        queue.request(url);
    // The first eight started at once; of the rest, the oldest were dropped.
    EXPECT_EQ(queue.state(urls[10]), FrameThumbnailQueue::State::absent);
    EXPECT_EQ(queue.state(urls.back()), FrameThumbnailQueue::State::loading);
    ASSERT_TRUE(processEventsUntil([&] { return queue.runningCount() == 0; }, 20000));
    EXPECT_EQ(queue.state(urls.back()), FrameThumbnailQueue::State::loaded);
}

} // namespace
