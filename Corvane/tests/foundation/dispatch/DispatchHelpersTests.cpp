/*
 * Exercises the small helpers for threads, timers, semaphores, flags, text scanning and
 * type-erased pointers, with the test's own thread acting as the main thread. Work sent to that
 * thread runs only while its event loop is served, so a test must pump events instead of blocking
 * whenever a worker waits for the main thread. Results come back through captured locals or
 * futures. The checks cover ordering and edge cases as well as results: inline execution, past
 * deadlines, zero and negative counts, and ownership after release.
 */
#include "Corvane/foundation/collections/BridgedObject.h"
#include "Corvane/foundation/dispatch/Dispatch.h"
#include "Corvane/foundation/collections/FlagAssignments.h"
#include "Corvane/foundation/text/ScannerHelpers.h"
#include "Corvane/foundation/dispatch/StoppableState.h"
#include "Corvane/foundation/dispatch/Timers.h"
#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;
using platform::MainThread;

using vellora_testing::processEventsUntil;

namespace {

// Serves the main loop until a worker's future is ready. A plain future.get() here would deadlock:
// the worker waits for its block to run on this thread, and this thread would be waiting for the
// worker.
template <typename T>
T waitServingTheMainLoop(std::future<T>& future)
{
    // A zero timeout only polls the state, so control goes straight back to the event loop between
    // checks.
    EXPECT_TRUE(processEventsUntil([&] { return future.wait_for(0s) == std::future_status::ready; }));
    // Besides handing over the value, get() rethrows an exception that escaped the worker, so it
    // surfaces in the calling test.
    return future.get();
}

} // namespace

TEST(SafeSyncInMain, OnTheMainThreadRunsAtOnceWithoutWaitingForTheLoop)
{
    // The work queued first acts as a probe: if safeSyncInMain turned the event loop while
    // waiting, the flag would already be true inside the block. The nested call yields 41 and the
    // outer one adds 1, giving 42.
    bool queuedWorkRan = false;
    MainThread::async([&] { queuedWorkRan = true; });
    const auto result = corvane::safeSyncInMain([&] {
        EXPECT_FALSE(queuedWorkRan);
        return corvane::safeSyncInMain([] { return 41; }) + 1;
    });
    EXPECT_EQ(result, 42);
    QCoreApplication::processEvents();
    EXPECT_TRUE(queuedWorkRan);
}

TEST(SafeSyncInMain, FromAWorkerReturnsTheResultComputedOnTheMainThread)
{
    auto worker = std::async(std::launch::async, [] {
        const bool workerIsMain = MainThread::isCurrent();
        // The outer call hops from the worker to the main thread, while the inner one already runs
        // there and must execute inline. Queuing it and waiting would block the main thread on
        // itself.
        auto ranOnMain = corvane::safeSyncInMain([] { return corvane::safeSyncInMain([] { return MainThread::isCurrent(); }); });
        return std::make_pair(workerIsMain, ranOnMain);
    });
    EXPECT_EQ(waitServingTheMainLoop(worker), std::make_pair(false, true));
}

TEST(SafeSyncInMain, PassesTheBlocksErrorToTheCaller)
{
    // The explicit int return type makes this the value-returning form, since a lambda that only
    // throws would deduce void. The worker below covers the void form.
    EXPECT_THROW(corvane::safeSyncInMain([]() -> int { throw std::runtime_error("on main"); }), std::runtime_error);
    // The exception has to cross from the main thread back into the worker, keeping its type, to
    // be caught there. Only its text travels on through the future.
    auto worker = std::async(std::launch::async, [] {
        try {
            corvane::safeSyncInMain([] { throw std::invalid_argument("from worker"); });
        } catch (const std::invalid_argument& error) {
            return std::string(error.what());
        }
        return std::string("nothing thrown");
    });
    EXPECT_EQ(waitServingTheMainLoop(worker), "from worker");
}

TEST(Execute, AsynchronousReturnsAtOnceAndSynchronousAfterTheBlock)
{
    auto* mainQueue = QCoreApplication::instance();
    bool ran = false;
    // Even when called from the queue's own thread, the asynchronous form defers the block to a
    // later turn of the loop, so the flag is still false on the next line.
    corvane::execute(mainQueue, false, [&] { ran = true; });
    EXPECT_FALSE(ran);
    ASSERT_TRUE(processEventsUntil([&] { return ran; }));

    ran = false;
    corvane::execute(mainQueue, true, [&] { ran = true; }); // on its own thread: runs inline
    EXPECT_TRUE(ran);

    // Capturing the local onMain by reference is valid because the synchronous form returns only
    // after the block has finished, so the variable outlives its use.
    auto worker = std::async(std::launch::async, [mainQueue] {
        bool onMain = false;
        corvane::execute(mainQueue, true, [&] { onMain = MainThread::isCurrent(); });
        return onMain;
    });
    EXPECT_TRUE(waitServingTheMainLoop(worker));
}

TEST(AsyncUntil, RunsAtTheDeadlineOrAtOnceForAPastOne)
{
    // The clock starts before the deadlines are computed, so a measured time counts from slightly
    // before the 300 ms begin. The value -1 marks a block that has not run, as elapsed() is never
    // negative here.
    auto* mainQueue = QCoreApplication::instance();
    QElapsedTimer clock;
    clock.start();
    qint64 pastRanAt = -1;
    qint64 futureRanAt = -1;
    corvane::async(mainQueue, QDateTime::currentDateTime().addDays(-1), [&] { pastRanAt = clock.elapsed(); });
    corvane::async(mainQueue, QDateTime::currentDateTime().addMSecs(300), [&] { futureRanAt = clock.elapsed(); });

    // Waiting for the later block is enough: the past deadline must have been served by then,
    // which the comparisons below confirm.
    ASSERT_TRUE(processEventsUntil([&] { return futureRanAt >= 0; }));
    // A loaded machine may run either late, never early nor out of order.
    EXPECT_GE(pastRanAt, 0);
    EXPECT_LT(pastRanAt, futureRanAt);
    // The deadline is set on the wall clock but measured with an elapsed timer, so 10 ms of the
    // 300 are allowed for the difference.
    EXPECT_GE(futureRanAt, 290);
}

TEST(SemaphoreCounts, WaitReturnsOnlyAfterAsManySignals)
{
    // The count starts at 0, so the waiter's request for 2 can only be met by the signals sent
    // below.
    std::counting_semaphore<> semaphore(0);
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        corvane::wait(semaphore, 2);
        done = true;
    });
    corvane::signal(semaphore, 1);
    // The pause gives the waiter time to return wrongly after a single signal. One of the two
    // needed units has arrived, so the flag must still be false.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(done);
    corvane::signal(semaphore, 1);
    // The join ends only once the second signal has let the waiter through, so reading the flag
    // afterwards needs no further delay.
    waiter.join();
    EXPECT_TRUE(done);

    // A count of zero neither blocks nor adds anything. Two units were signalled and two taken, so
    // the failing try_acquire shows that the semaphore is back at 0.
    corvane::wait(semaphore, 0);
    corvane::signal(semaphore, 0);
    EXPECT_FALSE(semaphore.try_acquire());
}

TEST(SemaphoreCountsDeathTest, NegativeCountStopsTheProgram)
{
    std::counting_semaphore<> semaphore(0);
    // The statement runs in a child process whose error output must match the pattern, so the
    // semaphore in this process stays unchanged.
    EXPECT_DEATH(corvane::signal(semaphore, -1), "Semaphore count must not be negative");
    EXPECT_DEATH(corvane::wait(semaphore, -1), "Semaphore count must not be negative");
}

TEST(Timers, ScheduledFiresOnceAndRepeatingUntilInvalidated)
{
    int onceCalls = 0;
    // A QPointer turns null when its timer is destroyed, which lets the test wait for the end of
    // each timer's life and not just for a call.
    QPointer<QTimer> once = corvane::schedule(0.01, [&](QTimer&) { ++onceCalls; });
    int repeatCalls = 0;
    QPointer<QTimer> repeating = corvane::repeats(0.01, [&](QTimer& timer) {
        // On the third call the timer is released through deleteLater, because it is still in the
        // middle of delivering this callback. The deletion happens once control is back in the
        // event loop.
        if (++repeatCalls == 3)
            timer.deleteLater();
    });
    ASSERT_TRUE(processEventsUntil([&] { return once.isNull() && repeating.isNull(); }));
    // Sleeping longer and then serving the loop once more would let a surplus firing show up; the
    // counts must remain 1 and 3.
    QThread::msleep(30);
    QCoreApplication::processEvents();
    EXPECT_EQ(onceCalls, 1);
    EXPECT_EQ(repeatCalls, 3);
}

TEST(StoppableState, StopsWhenEitherSideStops)
{
    using corvane::StoppableState;
    // The table holds all four combinations. Stop dominates on either side, so pursue combined
    // with stop gives stop, and only two pursuing sides continue.
    struct Case {
        StoppableState first, second, expected;
    };
    for (const auto& [first, second, expected] : {Case{StoppableState::pursue, StoppableState::pursue, StoppableState::pursue},
             Case{StoppableState::pursue, StoppableState::stop, StoppableState::stop}, Case{StoppableState::stop, StoppableState::pursue, StoppableState::stop},
             Case{StoppableState::stop, StoppableState::stop, StoppableState::stop}})
        EXPECT_EQ(first || second, expected);
}

TEST(FlagAssignments, CombineAndFillOnlyWhatIsEmpty)
{
    bool flag = true;
    // Traced through: true and false gives false, then false or true gives true, so each call
    // changes the flag and has a visible effect.
    corvane::andAssign(flag, false);
    EXPECT_FALSE(flag);
    corvane::orAssign(flag, true);
    EXPECT_TRUE(flag);

    std::optional<int> present = 3;
    std::optional<int> empty;
    // The optional holding 3 ignores the offered 5, while the empty one takes it.
    corvane::assignIfNone(present, 5);
    corvane::assignIfNone(empty, 5);
    EXPECT_EQ(present, 3);
    EXPECT_EQ(empty, 5);
}

TEST(ScanCGFloat, ReadsANumberAndLeavesTheRest)
{
    // The number takes up the four characters at positions 0 to 3, so the scanner stops at 4, in
    // front of the unit. The second attempt finds no number there and must leave the position
    // where it was.
    platform::Scanner scanner(QStringLiteral("12.5px"));
    EXPECT_EQ(corvane::scanCGFloat(scanner), 12.5);
    EXPECT_EQ(scanner.string().mid(scanner.scanLocation()), QStringLiteral("px"));
    EXPECT_EQ(corvane::scanCGFloat(scanner), std::nullopt);
    EXPECT_EQ(scanner.scanLocation(), 4);
}

TEST(BridgedObject, KeepsTheObjectAndGivesItBackOnlyAsItsType)
{
    struct Context {
        int value = 7;
    };
    auto object = std::make_shared<Context>();
    // The weak pointer observes the object's lifetime without extending it, so after the reset
    // below only the bridged pointer can be keeping the object alive.
    std::weak_ptr<Context> watched = object;
    void* pointer = corvane::bridgeRetained(object);
    object.reset();

    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(corvane::bridge<Context>(pointer)->value, 7);
    // The stored type is checked on the way back: asking for int yields null instead of
    // reinterpreting the Context.
    EXPECT_EQ(corvane::bridge<int>(pointer), nullptr);

    // This gives up the reference taken by bridgeRetained, the last one left, so the object dies
    // here and the raw pointer must not be used afterwards.
    corvane::releaseBridged(pointer);
    EXPECT_TRUE(watched.expired());
}
