#pragma once

#include "Platform/foundation/MainThread.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <semaphore>

namespace corvane {

template <typename Value>
class ValueLoader;

// One client's wait for the value of a ValueLoader, made only by
// ValueLoader::request. Pending from its creation until the loader completes it
// or the main thread carries out its cancellation.
template <typename Value>
class ValueRequest {
public:
    // Withdraws the request, on the main thread's next turn: its completion is
    // never called and a `wait` on it returns. Nothing once it is no longer pending.
    void cancel()
    {
        if (outcome.load() != Outcome::pending)
            return;
        platform::MainThread::async([self = weakSelf.lock()] {
            if (!self || self->outcome.load() != Outcome::pending)
                return;
            if (const auto owner = self->loader.lock())
                owner->forget(*self->index);
            self->index.reset();
            self->completion = nullptr;
            self->outcome.store(Outcome::cancelled);
            self->semaphore.release();
        });
    }

    // Blocks until the request is completed or cancelled, then gives the
    // loader's value: also when it was completed before the call. On the main
    // thread, which the load needs to finish, it never blocks and gives what
    // is loaded now.
    std::optional<Value> wait()
    {
        if (outcome.load() == Outcome::pending && !platform::MainThread::isCurrent()) {
            semaphore.acquire();
            semaphore.release(); // a second wait returns as well
        }
        const auto owner = loader.lock();
        return owner ? owner->loadedValue() : std::nullopt;
    }

private:
    friend class ValueLoader<Value>;
    enum class Outcome { pending, completed, cancelled };

    ValueRequest(std::weak_ptr<ValueLoader<Value>> owner, std::function<void()> onCompletion, int position)
        : index(position), completion(std::move(onCompletion)), loader(std::move(owner))
    {
    }

    // On the main thread, by the loader.
    void complete()
    {
        index.reset();
        outcome.store(Outcome::completed);
        semaphore.release();
        if (const auto done = std::exchange(completion, nullptr))
            done();
    }

    // The key in the loader's pending requests; read and written on the main thread only.
    std::optional<int> index;
    std::function<void()> completion;
    std::atomic<Outcome> outcome{Outcome::pending};
    std::binary_semaphore semaphore{0};
    std::weak_ptr<ValueLoader<Value>> loader;
    std::weak_ptr<ValueRequest> weakSelf;
};

} // namespace corvane
