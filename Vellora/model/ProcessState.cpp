/*
 * Creates the shared state and passes the storing and calling of its handlers to the main thread,
 * so the handler slots need no lock.
 */
#include "Vellora/model/ProcessState.h"

#include "Platform/foundation/MainThread.h"

namespace vellora {

std::shared_ptr<ProcessState> ProcessState::make(ProcessStateData data)
{
    return std::shared_ptr<ProcessState>(new ProcessState(std::move(data)));
}

void ProcessState::runOnStart() const
{
    // A plain this is enough because the caller waits here; the queued call in runOnSet outlives
    // its caller and so needs shared ownership.
    platform::MainThread::sync([this] { call(onStartHandler); });
}

void ProcessState::runOnEnd() const
{
    platform::MainThread::sync([this] { call(onEndHandler); });
}

void ProcessState::runOnSet()
{
    platform::MainThread::async([self = shared_from_this()] { call(self->onSetHandler); });
}

void ProcessState::onSet(Handler handler)
{
    store(onSetHandler, std::move(handler));
}

void ProcessState::onStart(Handler handler)
{
    store(onStartHandler, std::move(handler));
}

void ProcessState::onEnd(Handler handler)
{
    store(onEndHandler, std::move(handler));
}

void ProcessState::store(Handler& slot, Handler handler)
{
    // Capturing by reference is sound only because sync returns after the assignment.
    platform::MainThread::sync([&] { slot = std::move(handler); });
}

void ProcessState::call(const Handler& slot)
{
    // A copy, so a handler that replaces itself keeps running safely.
    if (const auto handler = slot)
        handler();
}

} // namespace vellora
