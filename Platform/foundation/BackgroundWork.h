#pragma once

#include <chrono>

namespace platform {

// Lets the work running on the shared thread pool end before the application
// object goes: renders and jobs hand their results over on the main thread,
// which must still be there to take them. The main loop keeps turning
// meanwhile, so work that waits on the main thread ends too, and what the last
// work posted is delivered. False when work still ran after `limit`.
bool finishBackgroundWork(std::chrono::milliseconds limit);

} // namespace platform
