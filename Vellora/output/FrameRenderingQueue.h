#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vellora {

// Runs one rendering at a time on a thread of the shared pool; at most one
// more waits, and a newer one takes the place of the waiting one, so a burst
// of requests renders only the latest. A rendering that has started always
// finishes. The queue may go before its work has ended: the rendering that
// runs keeps what it needs alive and finishes, and the waiting one, which
// nobody wants any more, is dropped and never starts.
class FrameRenderingQueue {
public:
    FrameRenderingQueue();
    ~FrameRenderingQueue();
    FrameRenderingQueue(const FrameRenderingQueue&) = delete;
    FrameRenderingQueue& operator=(const FrameRenderingQueue&) = delete;

    // Drops the waiting rendering, if any, and queues `work` in its place.
    void replaceWaiting(std::function<void()> work);
    // A rendering runs or waits.
    bool hasWork() const;

private:
    struct State {
        mutable std::mutex mutex;
        std::optional<std::function<void()>> waiting;
        bool running = false;
    };

    static void drain(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state;
};

} // namespace vellora
