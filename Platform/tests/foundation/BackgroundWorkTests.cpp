/*
 * Checks both outcomes of waiting for pooled work when the application ends: work that outlasts
 * the limit ends the process with the given status, and work done in time lets the caller go on.
 */
#include "Platform/foundation/BackgroundWork.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

TEST(BackgroundWorkDeathTest, AnApplicationWhoseWorkIsStuckEndsAfterTheLimitWithItsStatus)
{
    // Runs in a child process, so neither the exit nor the hour-long sleep touches the test run.
    EXPECT_EXIT(
        {
            // As a read stuck in the kernel on a hung network mount.
            platform::workPool().start([] { std::this_thread::sleep_for(1h); });
            platform::finishBackgroundWorkOrExit(200ms, 3);
        },
        testing::ExitedWithCode(3), "Work still ran when the application ended");
}

TEST(BackgroundWorkTest, AnApplicationWhoseWorkEndsInTimeGoesOn)
{
    for (QThreadPool* pool : {&platform::workPool(), &platform::diskWaitPool()}) {
        SCOPED_TRACE(pool == &platform::workPool() ? "work pool" : "disk-wait pool");
        bool delivered = false;
        pool->start([&delivered] {
            std::this_thread::sleep_for(50ms);
            // Posted to the main thread, which is busy in the call below, so that call must handle
            // posted events too.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&delivered] { delivered = true; }, Qt::QueuedConnection);
        });
        platform::finishBackgroundWorkOrExit(20s, 3);
        EXPECT_TRUE(delivered) << "what the work handed to the main thread was taken before the end";
    }
}

} // namespace
