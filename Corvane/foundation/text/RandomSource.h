#pragma once

#include <cstdint>

namespace corvane {

// Uniform draws for the numeric helpers. Each thread has its own generator,
// seeded from the system's entropy source, so callers need no locking.
class RandomSource {
public:
    // Any value 0 ... 4294967295, equally likely.
    static std::uint32_t next32();
    // Any value 0 ... bound - 1, equally likely; 0 when bound is 0.
    static std::uint32_t nextBelow(std::uint32_t bound);
};

} // namespace corvane
