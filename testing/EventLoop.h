#pragma once

#include <functional>

namespace vellora_testing {

// Runs the main event loop until `condition` holds or `timeoutMs` has passed;
// gives the condition's last value.
bool processEventsUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

} // namespace vellora_testing
