/*
 * Checks how work passes between threads: MainThread runs closures on the main thread, at once or
 * on a later turn of its loop, workPool runs queued tasks, and concurrentPerform spreads a range
 * of indexes over threads. The test body is itself the main thread, so it has to keep processing
 * events while a worker waits in sync. The pool tests capture locals by reference and therefore
 * wait for their tasks before they return.
 */
#include "Platform/foundation/ConcurrentPerform.h"
#include "Platform/foundation/MainThread.h"
#include "testing/EventLoop.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using platform::MainThread;

TEST(MainThread, SyncFromAWorkerRunsOnTheMainThreadAndReturnsItsResult)
{
    auto worker = std::async(std::launch::async, [] {
        return MainThread::syncResult([] { return std::make_pair(MainThread::isCurrent(), 7); });
    });
    // Calling get() straight away would hang, as the worker waits for this thread's loop. The zero
    // wait only asks whether it has finished between rounds of events.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), std::make_pair(true, 7));
}

TEST(MainThread, SyncOnTheMainThreadRunsInline)
{
    ASSERT_TRUE(MainThread::isCurrent());
    int value = 0;
    // No events are processed here: queueing the closure and waiting for it would block the main
    // thread on itself.
    MainThread::sync([&] { value = 1; });
    EXPECT_EQ(value, 1);
    EXPECT_EQ(MainThread::syncResult([] { return 5; }), 5);
}

TEST(MainThread, AsyncRunsOnALaterTurnOfTheLoop)
{
    std::vector<int> order;
    MainThread::async([&] { order.push_back(2); });
    // Comes first although it is written second, which shows that async ran nothing before it
    // returned.
    order.push_back(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(MainThread, SyncFromAWorkerHandsTheWorksExceptionBackToTheWorker)
{
    auto worker = std::async(std::launch::async, [] {
        try {
            MainThread::sync([] { throw std::runtime_error("on main"); });
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("nothing thrown");
    });
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(worker.get(), "on main");
}

TEST(MainThread, AsyncWorkThatThrowsIsReportedAndTheLoopGoesOn)
{
    bool later = false;
    testing::internal::CaptureStderr();
    MainThread::async([] { throw std::runtime_error("lost frame"); });
    // Queued behind the throwing work, so it runs only if the exception was stopped before it
    // reached the event loop.
    MainThread::async([&] { later = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(later);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Uncaught exception in queued work: lost frame\n");
}

// Three tasks held by a disk that does not answer, on a machine of any size:
// a fourth, the scan of a folder the user opens meanwhile, still runs.
TEST(WorkPool, TasksWaitingOnADiskLeaveRoomForAnother)
{
    std::promise<void> diskAnswers;
    const std::shared_future<void> answer = diskAnswers.get_future().share();
    for (int task = 0; task < 3; ++task)
        platform::workPool().start([answer] { answer.wait(); });
    std::promise<void> ran;
    platform::workPool().start([&ran] { ran.set_value(); });
    // The limit turns a pool that is full into a failure instead of a hang.
    EXPECT_EQ(ran.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // The three held tasks must be released first, or waitForDone would not return.
    diskAnswers.set_value();
    platform::workPool().waitForDone();
}

TEST(ConcurrentPerform, VisitsEveryIndexOnceAcrossThreads)
{
    constexpr std::size_t count = 10'000;
    std::vector<std::atomic<int>> visits(count);
    platform::concurrentPerform(count, [&](std::size_t i) { visits[i].fetch_add(1); });
    // Exactly 1 rules out both a skipped index and one handed out twice.
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(visits[i].load(), 1) << i;
}

TEST(ConcurrentPerform, NestedCallsFromPoolThreadsFinish)
{
    std::atomic<int> total{0};
    // The outer calls may hold the pool's threads while the inner ones run. If the inner ones had
    // to wait for a free thread, the two levels could block each other.
    platform::concurrentPerform(64, [&](std::size_t) {
        platform::concurrentPerform(64, [&](std::size_t) { total.fetch_add(1); });
    });
    EXPECT_EQ(total.load(), 64 * 64);
}

// A long run started from a pool thread, as an import's is, leaves the pool
// to a task queued meanwhile (the window's painting queues some and waits).
TEST(ConcurrentPerform, ATaskQueuedMeanwhileRunsBeforeTheWorkEnds)
{
    constexpr std::size_t count = 4000;
    std::atomic<bool> queuedRan{false};
    std::atomic<int> callsAfterIt{0};
    std::promise<void> finished;
    platform::workPool().start([&] {
        platform::concurrentPerform(count, [&](std::size_t i) {
            // Priority 1 is above the pool's default of 0, so this task goes ahead of waiting
            // tasks of default priority.
            if (i == 100)
                platform::workPool().start([&] { queuedRan = true; }, 1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (queuedRan)
                callsAfterIt.fetch_add(1);
        });
        finished.set_value();
    });
    finished.get_future().wait();
    EXPECT_TRUE(queuedRan.load());
    // More than 1000 of the 4000 calls must still come after the queued task, so it can't have run
    // just at the end.
    EXPECT_GT(callsAfterIt.load(), static_cast<int>(count / 4)) << "the queued task waited for the work to run out";
}

// Slow calls, as a reading's of whole images are: a task queued meanwhile
// waits for a call to end, not for a turn of many calls on every thread.
TEST(ConcurrentPerform, ATaskQueuedAmongSlowCallsWaitsForAboutOneCallPerThread)
{
    const int threads = platform::workPool().maxThreadCount();
    const auto count = static_cast<std::size_t>(threads) * 40;
    std::atomic<std::size_t> started{0};
    std::atomic<std::size_t> startedWhenQueued{0};
    std::atomic<std::size_t> startedWhenRun{0};
    std::promise<void> finished;
    platform::workPool().start([&] {
        platform::concurrentPerform(count, [&](std::size_t) {
            const std::size_t index = started.fetch_add(1);
            // fetch_add gives each call a different number, so just one call queues the task. By
            // then twice as many calls as there are threads have started. With 8 threads that is
            // number 16 of 320, and fewer than 32 more may start before the task runs.
            if (index == static_cast<std::size_t>(threads) * 2) {
                startedWhenQueued = index;
                platform::workPool().start([&] { startedWhenRun = started.load(); });
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        finished.set_value();
    });
    finished.get_future().wait();
    // The run can finish before the queued task does, and that task writes to a local.
    platform::workPool().waitForDone();
    ASSERT_GT(startedWhenRun.load(), 0U);
    EXPECT_LT(startedWhenRun.load() - startedWhenQueued.load(), static_cast<std::size_t>(threads) * 4)
        << "the queued task waited for whole turns of calls";
}

TEST(ConcurrentPerform, RethrowsTheBodysException)
{
    std::atomic<int> finished{0};
    EXPECT_THROW(platform::concurrentPerform(100, [&](std::size_t i) {
        if (i == 50)
            throw std::runtime_error("boom");
        finished.fetch_add(1);
    }), std::runtime_error);
    // The body throws at one index of 100 and the other 99 still complete, so an exception doesn't
    // cancel the rest, and it is rethrown only after they have ended.
    EXPECT_EQ(finished.load(), 99);
}
