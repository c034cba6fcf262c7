#pragma once

#include <cstdint>

namespace platform {

// Names a time observer of a player, for its removal.
struct TimeObserverToken {
    std::uint64_t id = 0;
    bool operator==(const TimeObserverToken&) const = default;
};

} // namespace platform
