/*
 * Drives a ValueLoader<int> through its states on real pool threads while the main thread pumps Qt
 * events. Except where timing does not matter, the load is queued behind a gate on a one-thread
 * pool, so a test can make, cancel or wait on requests before the load starts. Opening the gate
 * lets it run, and the test pumps events until a state or a future changes. A load needs the main
 * thread to finish, so a test that blocked there instead of pumping would not see it end.
 */
#include "Corvane/foundation/dispatch/ValueLoader.h"

#include "Platform/foundation/MainThread.h"
#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <optional>
#include <thread>

using corvane::ValueLoader;
using State = ValueLoader<int>::State;

namespace {

// A one-thread pool whose thread is held until `release`, so a test decides
// when a queued load begins.
class HeldPool {
public:
    HeldPool()
    {
        pool.setMaxThreadCount(1);
        pool.start([this] { gate.wait(); });
    }
    // A load still queued needs the main thread to finish.
    ~HeldPool()
    {
        // The gate task counts as an active thread, so waiting before the gate opens would never
        // reach zero.
        release();
        vellora_testing::processEventsUntil([this] { return pool.activeThreadCount() == 0; });
        pool.waitForDone();
    }
    void release()
    {
        // Tests release early and the destructor releases again; the exchange lets the latch be
        // counted down once, as going below zero is undefined.
        if (!released.exchange(true))
            gate.count_down();
    }
    // Members die in reverse order, so the gate goes before the pool; the destructor body has to
    // drain the pool first.
    QThreadPool pool;

private:
    std::latch gate{1};
    std::atomic<bool> released{false};
};

} // namespace

TEST(ValueLoader, RequestsMadeBeforeTheLoadShareOneLoadAndCompleteOnTheMainThread)
{
    HeldPool held;
    std::atomic<int> loads = 0;
    const auto loader = ValueLoader<int>::make(&held.pool, [&] {
        ++loads;
        return std::optional<int>(42);
    });
    EXPECT_EQ(loader->state(), State::isNotLoaded);
    int completions = 0;
    bool allOnMain = true;
    const auto completion = [&] {
        ++completions;
        allOnMain = allOnMain && platform::MainThread::isCurrent();
    };
    const auto first = loader->request(completion);
    const auto second = loader->request(completion);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(loader->state(), State::isLoading);
    EXPECT_EQ(loader->requestsCount(), 2);
    held.release();
    // The completion checks follow without more pumping, so both completions must have run by the
    // time the main thread sees the loaded state.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return loader->state() == State::isLoaded; }));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(loader->requestsCount(), 0);
    EXPECT_EQ(loader->value(), 42);

    bool ranAtOnce = false;
    EXPECT_EQ(loader->request([&] { ranAtOnce = true; }), nullptr) << "a loaded value makes no request";
    EXPECT_TRUE(ranAtOnce);
    EXPECT_EQ(first->wait(), 42) << "a request completed before the wait still gives the value";
}

TEST(ValueLoader, CancellingEveryRequestBeforeTheLoadRunsNoLoad)
{
    HeldPool held;
    std::atomic<int> loads = 0;
    const auto loader = ValueLoader<int>::make(&held.pool, [&] { return std::optional<int>(++loads); });
    bool completed = false;
    const auto request = loader->request([&] { completed = true; });
    request->cancel();
    QCoreApplication::processEvents();
    held.release();
    // Zero active threads means the gate task is over and a load left in the queue has had its
    // turn, so a load count of zero is final.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return held.pool.activeThreadCount() == 0; }));
    EXPECT_EQ(loader->state(), State::isNotLoaded);
    EXPECT_EQ(loads, 0);
    EXPECT_FALSE(completed);
    EXPECT_EQ(request->wait(), std::nullopt) << "a cancelled request's wait returns";

    loader->request();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return loader->state() == State::isLoaded; }));
    EXPECT_EQ(loads, 1) << "a later request starts a new load";
    EXPECT_FALSE(completed);
}

TEST(ValueLoader, WaitOnAWorkerGivesTheValueAndCancelReleasesIt)
{
    HeldPool held;
    const auto loader = ValueLoader<int>::make(&held.pool, [] { return std::optional<int>(7); });
    const auto waited = loader->request();
    const auto cancelled = loader->request([] { ADD_FAILURE() << "a cancelled completion ran"; });
    // The waits block, so they run on threads of their own and leave the main thread free to pump.
    auto waiter = std::async(std::launch::async, [&] { return waited->wait(); });
    auto cancelledWaiter = std::async(std::launch::async, [&] { return cancelled->wait(); });
    cancelled->cancel();
    // The gate is still shut, so the cancel alone can have ended this wait; the zero timeout polls
    // without blocking the main thread.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return cancelledWaiter.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(cancelledWaiter.get(), std::nullopt);
    held.release();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return waiter.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    EXPECT_EQ(waiter.get(), 7);
}

TEST(ValueLoader, AWaitOnTheMainThreadNeverBlocks)
{
    HeldPool held;
    const auto loader = ValueLoader<int>::make(&held.pool, [] { return std::optional<int>(1); });
    const auto request = loader->request();
    EXPECT_EQ(request->wait(), std::nullopt) << "the load needs the main thread; waiting here would never end";
}

TEST(ValueLoader, ALoadThatGivesNothingIsLoadedForGood)
{
    QThreadPool pool;
    std::atomic<int> loads = 0;
    const auto loader = ValueLoader<int>::make(&pool, [&] {
        ++loads;
        return std::optional<int>();
    });
    const auto request = loader->request();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return loader->state() == State::isLoaded; }));
    // An empty optional counts as a result: the state becomes loaded and the next request returns
    // null instead of trying again.
    EXPECT_EQ(loader->value(), std::nullopt);
    EXPECT_EQ(loader->request(), nullptr);
    EXPECT_EQ(request->wait(), std::nullopt);
    EXPECT_EQ(loads, 1);
}

TEST(ValueLoader, AQueuedLoadKeepsItsLoaderAlive)
{
    HeldPool held;
    std::atomic<bool> loaded = false;
    std::weak_ptr<ValueLoader<int>> weak;
    std::shared_ptr<ValueLoader<int>::Request> request;
    {
        const auto loader = ValueLoader<int>::make(&held.pool, [&] {
            loaded = true;
            return std::optional<int>(3);
        });
        weak = loader;
        request = loader->request();
    }
    EXPECT_FALSE(weak.expired());
    held.release();
    // `loaded` rules out a loader that was dropped without loading. `request` is still held here,
    // so the expiry also shows that a request does not keep its loader alive.
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return loaded && weak.expired(); }));
}
