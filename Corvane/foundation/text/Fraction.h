#pragma once

#include <cstdint>

namespace corvane {

// A rational approximation numerator / denominator.
struct Fraction {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    bool operator==(const Fraction&) const = default;
};

} // namespace corvane
