#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace vellora_testing {

// A read that does not end, as one stuck in the kernel on a hung network mount,
// until `letGoAfter` has passed: an owner that waits for it without a bound
// keeps its test waiting that long instead of hanging it. The reads hold it,
// so one that runs on after its owner has gone touches nothing freed.
class StuckRead {
public:
    explicit StuckRead(std::chrono::milliseconds letGoAfter);

    // The read itself: holds the calling thread.
    void hold();
    bool waitUntilHeld();
    bool waitUntilEnded();
    bool hasEnded();

private:
    const std::chrono::milliseconds letGoAfter;
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool ended = false;
};

} // namespace vellora_testing
