#include "Platform/foundation/ApplicationEnd.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// When the end's limit runs out, in the clock's ticks; zero outside an end.
std::atomic<Clock::rep> endDeadline{0};

} // namespace

ApplicationEnd::ApplicationEnd(std::chrono::milliseconds limit)
{
    endDeadline = (Clock::now() + limit).time_since_epoch().count();
}

ApplicationEnd::~ApplicationEnd()
{
    endDeadline = 0;
}

std::chrono::milliseconds ApplicationEnd::waitLimit(std::chrono::milliseconds limit)
{
    const Clock::rep deadline = endDeadline;
    if (deadline == 0)
        return limit;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(Clock::time_point(Clock::duration(deadline)) - Clock::now());
    return std::clamp(left, std::chrono::milliseconds(0), limit);
}

} // namespace platform
