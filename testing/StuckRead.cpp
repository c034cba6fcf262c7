/*
 * Blocks a thread for a fixed time while others wait for it to begin or end. One mutex guards both
 * flags, which are never reset, so an object serves a single read.
 */
#include "testing/StuckRead.h"

namespace vellora_testing {

using namespace std::chrono_literals;

StuckRead::StuckRead(std::chrono::milliseconds letGoAfter_) : letGoAfter(letGoAfter_) {}

void StuckRead::hold()
{
    std::unique_lock lock(mutex);
    held = true;
    changed.notify_all();
    // The predicate stays false, so only the time ends this wait. The mutex is released meanwhile,
    // which lets waitUntilHeld see the flag.
    changed.wait_for(lock, letGoAfter, [] { return false; });
    ended = true;
    changed.notify_all();
}

bool StuckRead::waitUntilHeld()
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 10s, [&] { return held; });
}

bool StuckRead::waitUntilEnded()
{
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, letGoAfter + 10s, [&] { return ended; });
}

bool StuckRead::hasEnded()
{
    const std::lock_guard lock(mutex);
    return ended;
}

} // namespace vellora_testing
