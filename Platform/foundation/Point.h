#pragma once

namespace platform {

// A point in the plane; y grows upwards as in the drawing system the model uses.
struct Point {
    double x = 0;
    double y = 0;
    static constexpr Point zero() { return {}; }
    bool operator==(const Point&) const = default;
};

} // namespace platform
