#pragma once

#include <functional>

class QObject;

namespace platform {

// Work handed to the thread of a Qt object, whose event loop runs it in order:
// the one way our code moves work onto another thread's loop (MainThread and
// the dispatch helpers go through it). No exception ever unwinds through an
// event loop: `sync` carries it back to the caller, and work that nobody
// waits for reports it and stops there.
class EventLoopQueue {
public:
    // Queues `work` on the thread of `queue` and returns at once.
    static void async(QObject* queue, std::function<void()> work);

    // Runs `work` on the thread of `queue` and waits for it, rethrowing what it
    // throws; when the caller already is on that thread it runs inline, so it
    // never waits on itself.
    static void sync(QObject* queue, const std::function<void()>& work);

    // `work` wrapped so that an exception it throws is reported on standard
    // error instead of leaving the wrapper: for work run by an event loop (a
    // timer, a queued call) that has no caller to hand the error to.
    static std::function<void()> guarded(std::function<void()> work);
};

} // namespace platform
