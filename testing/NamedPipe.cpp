/*
 * Gives the work 20 seconds on its own thread, then keeps releasing pipe readers until it ends.
 */
#include "testing/NamedPipe.h"

#include <chrono>
#include <future>

#include <fcntl.h>
#include <unistd.h>

namespace vellora_testing {

bool endsWithoutWaitingFor(const std::filesystem::path& pipe, const std::function<void()>& work)
{
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
        return true;
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        // With O_NONBLOCK, opening a pipe that has no reader fails at once instead of blocking
        // this loop too.
        const int descriptor = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor >= 0)
            ::close(descriptor);
    }
    return false;
}

} // namespace vellora_testing
