#pragma once

#include "Corvane/foundation/dispatch/ValueRequest.h"
#include "Platform/foundation/MainThread.h"

#include <QtCore/QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace corvane {

// Loads one value in the background, at most once, and hands it to everyone
// who asked. The first request queues the load on the loader's pool; requests
// made while it runs join it; when the value arrives every pending request is
// completed together on the main thread. When every request is cancelled
// before the load begins, it does not run. The bookkeeping lives on the main
// thread: `request` and reading `state` belong there; only the load block runs
// on the pool. A queued or running load keeps its loader alive.
template <typename Value>
class ValueLoader : public std::enable_shared_from_this<ValueLoader<Value>> {
public:
    enum class State { isNotLoaded, isLoading, isLoaded };
    using LoadBlock = std::function<std::optional<Value>()>;
    using Request = ValueRequest<Value>;

    // `pool` must outlive the loader's loads.
    static std::shared_ptr<ValueLoader> make(QThreadPool* pool, LoadBlock load)
    {
        return std::shared_ptr<ValueLoader>(new ValueLoader(pool, std::move(load)));
    }

    QThreadPool* operationQueue() const { return pool; }
    State state() const { return currentState; }
    // Absent until loaded, and afterwards when the load block gave nothing.
    std::optional<Value> value() const { return loadedValue(); }
    // Requests made since the last finished load, cancelled ones included.
    int requestsCount() const { return madeCount; }

    // Nothing when the value is already loaded: the completion then runs at
    // once. Otherwise the pending request, whose completion runs on the main
    // thread when the value has arrived.
    std::shared_ptr<Request> request(std::function<void()> completion = nullptr)
    {
        if (currentState == State::isLoaded) {
            if (completion)
                completion();
            return nullptr;
        }
        std::shared_ptr<Request> made(new Request(this->weak_from_this(), std::move(completion), madeCount));
        made->weakSelf = made;
        requests.emplace(madeCount, made);
        ++madeCount;
        if (currentState == State::isNotLoaded) {
            currentState = State::isLoading;
            pool->start([self = this->shared_from_this()] { self->load(); });
        }
        return made;
    }

private:
    friend class ValueRequest<Value>;

    ValueLoader(QThreadPool* operationPool, LoadBlock load) : pool(operationPool), loadBlock(std::move(load)) {}

    // On the pool.
    void load()
    {
        if (!platform::MainThread::syncResult([this] { return shouldLoad(); }))
            return;
        auto result = loadBlock();
        platform::MainThread::sync([this, &result] { finishLoading(std::move(result)); });
    }

    bool shouldLoad()
    {
        if (!requests.empty())
            return true;
        currentState = State::isNotLoaded;
        return false;
    }

    void finishLoading(std::optional<Value> result)
    {
        {
            const std::lock_guard lock(valueMutex);
            loaded = std::move(result);
        }
        currentState = State::isLoaded;
        const auto completing = std::exchange(requests, {});
        madeCount = 0;
        for (const auto& [index, pending] : completing)
            pending->complete();
    }

    void forget(int index) { requests.erase(index); }

    // Also read by waiting threads.
    std::optional<Value> loadedValue() const
    {
        const std::lock_guard lock(valueMutex);
        return loaded;
    }

    QThreadPool* pool;
    LoadBlock loadBlock;
    State currentState = State::isNotLoaded;
    int madeCount = 0;
    std::map<int, std::shared_ptr<Request>> requests;
    mutable std::mutex valueMutex;
    std::optional<Value> loaded;
};

} // namespace corvane
