#pragma once

namespace platform {

// Distances inset from each side of a rectangle; in y-up coordinates the
// bottom inset moves the origin up.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

} // namespace platform
