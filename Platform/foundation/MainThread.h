#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

// The thread of the Qt application object, on which every model change and all
// interface work happen. Its calls go through EventLoopQueue: an exception of
// `sync` work reaches the caller, one of `async` work is reported on standard
// error; none unwinds through the event loop.
class MainThread {
public:
    static bool isCurrent();

    // Queues `work` on the main thread's event loop and returns at once.
    static void async(std::function<void()> work);

    // Runs `work` on the main thread and waits for it; when already on the main
    // thread it runs inline, so it never deadlocks on itself.
    static void sync(const std::function<void()>& work);

    template <typename Work>
    static auto syncResult(Work&& work) -> std::invoke_result_t<Work>
    {
        using Result = std::invoke_result_t<Work>;
        if constexpr (std::is_void_v<Result>) {
            sync(std::forward<Work>(work));
        } else {
            std::optional<Result> result;
            sync([&] { result.emplace(work()); });
            return std::move(*result);
        }
    }
};

} // namespace platform
