#include "Vellora/output/FrameRenderingQueue.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QThreadPool>
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

using vellora::FrameRenderingQueue;

namespace {

// What the renderings of a test did, shared with them so that a rendering
// still running after the test's objects have gone touches nothing freed.
struct Renderings {
    std::mutex mutex;
    std::condition_variable changed;
    bool firstStarted = false;
    bool firstReleased = false;
    bool firstFinished = false;
    int laterRuns = 0;
};

} // namespace

TEST(FrameRenderingQueueTest, AQueueThatGoesLetsItsRunningRenderingFinishAndNeverStartsTheWaitingOne)
{
    const auto renderings = std::make_shared<Renderings>();
    {
        FrameRenderingQueue queue;
        queue.replaceWaiting([renderings] {
            std::unique_lock lock(renderings->mutex);
            renderings->firstStarted = true;
            renderings->changed.notify_all();
            renderings->changed.wait(lock, [&] { return renderings->firstReleased; });
            renderings->firstFinished = true;
        });
        {
            std::unique_lock lock(renderings->mutex);
            renderings->changed.wait(lock, [&] { return renderings->firstStarted; });
        }
        // The requester of this one goes with the queue: starting it later
        // would render for nobody, with whatever it refers to gone.
        queue.replaceWaiting([renderings] {
            const std::lock_guard lock(renderings->mutex);
            ++renderings->laterRuns;
        });
        EXPECT_TRUE(queue.hasWork());
    }
    {
        const std::lock_guard lock(renderings->mutex);
        renderings->firstReleased = true;
        renderings->changed.notify_all();
    }
    platform::diskWaitPool().waitForDone();

    const std::lock_guard lock(renderings->mutex);
    EXPECT_TRUE(renderings->firstFinished);
    EXPECT_EQ(renderings->laterRuns, 0);
}
