#pragma once

#include <cstddef>
#include <functional>

class QThreadPool;

namespace platform {

// Calls `body(i)` for every i in [0, iterations) on our work pool and
// returns when all calls are done. The caller takes part in the work, so a
// nested call from a pool thread cannot starve. The helpers on the pool
// take the calls for short turns and queue again between turns, so that
// tasks queued meanwhile (the window waits to show some) need not wait
// for all the work. The first exception thrown by
// a body is rethrown to the caller once every started call has finished.
void concurrentPerform(std::size_t iterations, const std::function<void(std::size_t)>& body);
// The same on `pool` (diskWaitPool for calls that may wait on a disk).
void concurrentPerform(QThreadPool& pool, std::size_t iterations, const std::function<void(std::size_t)>& body);

} // namespace platform
