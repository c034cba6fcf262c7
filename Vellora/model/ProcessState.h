#pragma once

#include "Vellora/model/ProcessStateData.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <type_traits>
#include <utility>

namespace vellora {

// The one shared holder of a job's data. Any number of readers copy the data
// at once; a change runs alone on a private copy that is stored only when the
// change succeeds, and is then announced to the set handler on the main
// thread. Held by std::shared_ptr: an announcement keeps the state alive
// until it has run.
//
// The three handlers are stored and called on the main thread only. The start
// and end handlers run while the job's thread waits for them, so the main
// thread must never wait for a running job. Never read or change the data
// from inside a change of the same state.
class ProcessState : public std::enable_shared_from_this<ProcessState> {
public:
    using Handler = std::function<void()>;

    static std::shared_ptr<ProcessState> make(ProcessStateData data = {});

    ProcessState(const ProcessState&) = delete;
    ProcessState& operator=(const ProcessState&) = delete;

    // A copy of the current data; the frames are shared, not copied.
    ProcessStateData data() const
    {
        std::shared_lock lock(atomicQueue);
        return privateData;
    }

    // What `reader` (a function of the data, or a member of it) gives from the
    // current data, read in place: a view that wants a field or two pays for
    // those, not for a copy of every frame. The value is copied out under the lock.
    template <typename Reader>
    auto read(Reader&& reader) const -> std::decay_t<std::invoke_result_t<Reader, const ProcessStateData&>>
    {
        std::shared_lock lock(atomicQueue);
        return std::invoke(std::forward<Reader>(reader), std::as_const(privateData));
    }

    // Single values, read without copying the rest: cheap enough to ask
    // before every piece of work, from any thread.
    ProcessStateData::Status status() const { return read(&ProcessStateData::status); }
    ProcessStateData::Step step() const { return read(&ProcessStateData::step); }
    double progress() const { return read(&ProcessStateData::progress); }
    bool isProcessing() const { return status() == ProcessStateData::Status::processing; }
    SharedFrames frames() const { return read(&ProcessStateData::frames); }
    // The changes stored so far, counted as each is stored, before its
    // announcement reaches the main thread: a view that showed the data read
    // after it asked the count is behind as soon as the count moves on.
    std::uint64_t changeCount() const { return storedChanges.load(std::memory_order_acquire); }

    // Runs `change` alone on a copy of the data, stores the copy when it
    // returns normally and then announces the change. An exception leaves the
    // data untouched, announces nothing and reaches the caller.
    template <typename Change>
    auto mutate(Change&& change) -> std::invoke_result_t<Change, ProcessStateData&>
    {
        using Result = std::invoke_result_t<Change, ProcessStateData&>;
        if constexpr (std::is_void_v<Result>) {
            {
                std::unique_lock lock(atomicQueue);
                auto copy = privateData;
                change(copy);
                privateData = std::move(copy);
                countChange();
            }
            runOnSet();
        } else {
            Result result = [&] {
                std::unique_lock lock(atomicQueue);
                auto copy = privateData;
                Result value = change(copy);
                privateData = std::move(copy);
                countChange();
                return value;
            }();
            runOnSet();
            return result;
        }
    }

    // Runs `change` alone on the data itself and then announces the change,
    // as `mutate` does but without the copy: for writing a few values into
    // the job's tables, which a copy of the data would duplicate whole at
    // every write. A change that throws keeps what it wrote before it threw,
    // announces nothing and reaches the caller.
    template <typename Change>
    void mutateInPlace(Change&& change)
    {
        {
            std::unique_lock lock(atomicQueue);
            std::invoke(std::forward<Change>(change), privateData);
            countChange();
        }
        runOnSet();
    }

    // The start and end handlers, run on the main thread; the caller waits.
    void runOnStart() const;
    void runOnEnd() const;
    // Queues one call of the set handler (as set when it runs) on the main
    // thread and returns at once.
    void runOnSet();

    // Store a handler (an empty one clears it) on the main thread; done when
    // the call returns, from whichever thread it was made.
    void onSet(Handler handler);
    void onStart(Handler handler);
    void onEnd(Handler handler);

private:
    explicit ProcessState(ProcessStateData data) : privateData(std::move(data)) {}

    // Called with the data's lock held, once the change is stored.
    void countChange() { storedChanges.fetch_add(1, std::memory_order_release); }
    static void store(Handler& slot, Handler handler);
    static void call(const Handler& slot);

    mutable std::shared_mutex atomicQueue;
    Handler onSetHandler;
    Handler onStartHandler;
    Handler onEndHandler;
    ProcessStateData privateData;
    std::atomic<std::uint64_t> storedChanges{0};
};

} // namespace vellora
