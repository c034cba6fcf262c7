#include "Platform/foundation/ConcurrentPerform.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// How long a helper keeps its pool thread before it hands it back: the pool
// also runs our other short tasks (a thumbnail, a save, a sort's keys), which
// the window waits to show; a helper that kept its thread for a count of calls
// would hold them as long as those calls take, however slow each is. A turn
// makes at least one call.
constexpr std::chrono::milliseconds turnDuration(2);

// Shared with the helpers: a helper that starts after the work is exhausted
// only touches this block, which it keeps alive.
struct PerformState {
    std::size_t iterations = 0;
    const std::function<void(std::size_t)>* body = nullptr;
    std::atomic<std::size_t> next{0};
    std::size_t finished = 0;
    std::exception_ptr error;
    std::mutex mutex;
    std::condition_variable done;

    // Makes calls until the work is exhausted, or until `turnEnd` once one is made; true when work may be left.
    bool drain(std::chrono::steady_clock::time_point turnEnd = std::chrono::steady_clock::time_point::max())
    {
        for (bool made = false; !made || std::chrono::steady_clock::now() < turnEnd; made = true) {
            const auto index = next.fetch_add(1);
            if (index >= iterations)
                return false;
            std::exception_ptr thrown;
            try {
                (*body)(index);
            } catch (...) {
                thrown = std::current_exception();
            }
            std::lock_guard lock(mutex);
            if (thrown && !error)
                error = thrown;
            if (++finished == iterations)
                done.notify_all();
        }
        return true;
    }
};

// Takes a turn of the work, then queues itself again behind whatever the pool took meanwhile.
void help(QThreadPool& pool, const std::shared_ptr<PerformState>& state)
{
    if (state->drain(std::chrono::steady_clock::now() + turnDuration))
        pool.start([&pool, state] { help(pool, state); });
}

} // namespace

void concurrentPerform(std::size_t iterations, const std::function<void(std::size_t)>& body)
{
    concurrentPerform(platform::workPool(), iterations, body);
}

void concurrentPerform(QThreadPool& pool, std::size_t iterations, const std::function<void(std::size_t)>& body)
{
    if (iterations == 0)
        return;
    auto state = std::make_shared<PerformState>();
    state->iterations = iterations;
    state->body = &body;
    // One thread per processor: the pool may hold more, for work that waits on disks.
    const auto helpers = std::min<std::size_t>(iterations - 1, static_cast<std::size_t>(std::max(QThread::idealThreadCount() - 1, 0)));
    for (std::size_t i = 0; i < helpers; ++i)
        pool.start([&pool, state] { help(pool, state); });
    state->drain();
    std::unique_lock lock(state->mutex);
    state->done.wait(lock, [&] { return state->finished == state->iterations; });
    if (state->error)
        std::rethrow_exception(state->error);
}

} // namespace platform
