/*
 * Hands work to a pool thread through one waiting slot, guarded with the running flag by a single
 * mutex. The first work starts a drain loop, which takes whatever waits until the slot is empty.
 * The loop shares ownership of the state, so it can outlive the queue.
 */
#include "Vellora/output/FrameRenderingQueue.h"

#include "Platform/foundation/EventLoopQueue.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QThreadPool>

#include <utility>

namespace vellora {

FrameRenderingQueue::FrameRenderingQueue()
    : state(std::make_shared<State>())
{
}

FrameRenderingQueue::~FrameRenderingQueue()
{
    const std::lock_guard lock(state->mutex);
    state->waiting.reset();
}

void FrameRenderingQueue::replaceWaiting(std::function<void()> work)
{
    const std::lock_guard lock(state->mutex);
    state->waiting = std::move(work);
    if (state->running)
        return;
    state->running = true;
    // A render decodes frames, whose disk may be slow to answer.
    platform::diskWaitPool().start([shared = state] { drain(shared); });
}

bool FrameRenderingQueue::hasWork() const
{
    const std::lock_guard lock(state->mutex);
    return state->running || state->waiting.has_value();
}

void FrameRenderingQueue::drain(const std::shared_ptr<State>& state)
{
    for (;;) {
        std::function<void()> work;
        {
            const std::lock_guard lock(state->mutex);
            if (!state->waiting) {
                // Cleared under the same lock that found the slot empty; otherwise work queued in
                // between would see a running loop and never start.
                state->running = false;
                return;
            }
            work = std::move(*state->waiting);
            state->waiting.reset();
        }
        // Runs unlocked, so replaceWaiting and hasWork need not wait for a rendering.
        platform::EventLoopQueue::guarded(std::move(work))();
    }
}

} // namespace vellora
