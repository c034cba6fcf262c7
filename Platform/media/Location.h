#pragma once

namespace platform {

// A place on Earth in degrees: north and east are positive.
struct Location {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const Location&) const = default;
};

} // namespace platform
