#pragma once

#include <filesystem>
#include <functional>

namespace vellora_testing {

// Runs `work` on a thread of its own and says whether it ended in good time.
// When it does not, the named pipe `pipe` is opened for writing and closed
// again until `work` ends: that releases a reader waiting to open the pipe or
// to read from it, each time it waits, so that the test fails instead of
// hanging.
bool endsWithoutWaitingFor(const std::filesystem::path& pipe, const std::function<void()>& work);

} // namespace vellora_testing
