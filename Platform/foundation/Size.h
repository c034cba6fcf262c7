#pragma once

namespace platform {

// A width and a height; either may be negative, as the platform allows.
struct Size {
    double width = 0;
    double height = 0;
    static constexpr Size zero() { return {}; }
    bool operator==(const Size&) const = default;
};

} // namespace platform
