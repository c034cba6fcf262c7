#pragma once

#include <cstdint>

namespace corvane {

// A size in whole units, e.g. pixels.
struct IntSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool operator==(const IntSize&) const = default;
};

} // namespace corvane
