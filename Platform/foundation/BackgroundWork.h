#pragma once

#include <chrono>

namespace platform {

// The longest an ending application waits for any work it started: ample for
// a decode, a render or a cancelled job to end, yet a read stuck in the kernel
// (a file on a hung network mount) never keeps a windowless process alive.
constexpr std::chrono::seconds workEndLimit(30);

// Lets the work running on our pools (workPool, diskWaitPool) end before the application
// object goes: renders and jobs hand their results over on the main thread,
// which must still be there to take them. The main loop keeps turning
// meanwhile, so work that waits on the main thread ends too, and what the last
// work posted is delivered. False when work still ran after `limit`.
bool finishBackgroundWork(std::chrono::milliseconds limit);

// The end of an application: finishBackgroundWork, and when work still ran
// after `limit`, the process ends at once with `status`, its settings written,
// since the application object's end would wait for that work without a bound.
void finishBackgroundWorkOrExit(std::chrono::milliseconds limit, int status);

} // namespace platform
