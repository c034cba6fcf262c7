#include "Platform/foundation/ConcurrentPerform.h"

#include <QtCore/QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace platform {

namespace {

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

    void drain()
    {
        for (;;) {
            const auto index = next.fetch_add(1);
            if (index >= iterations)
                return;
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
    }
};

} // namespace

void concurrentPerform(std::size_t iterations, const std::function<void(std::size_t)>& body)
{
    if (iterations == 0)
        return;
    auto state = std::make_shared<PerformState>();
    state->iterations = iterations;
    state->body = &body;
    auto* pool = QThreadPool::globalInstance();
    const auto helpers = std::min<std::size_t>(iterations - 1, static_cast<std::size_t>(std::max(pool->maxThreadCount() - 1, 0)));
    for (std::size_t i = 0; i < helpers; ++i)
        pool->start([state] { state->drain(); });
    state->drain();
    std::unique_lock lock(state->mutex);
    state->done.wait(lock, [&] { return state->finished == state->iterations; });
    if (state->error)
        std::rethrow_exception(state->error);
}

} // namespace platform
