/*
 * Draws uniform integers from one Mersenne Twister per thread, seeded at that thread's first draw.
 */
#include "Corvane/foundation/text/RandomSource.h"

#include <random>

namespace corvane {

namespace {

std::mt19937& generator()
{
    thread_local std::mt19937 engine{std::random_device{}()};
    return engine;
}

} // namespace

std::uint32_t RandomSource::next32()
{
    return std::uniform_int_distribution<std::uint32_t>{}(generator());
}

std::uint32_t RandomSource::nextBelow(std::uint32_t bound)
{
    // Without this test, bound - 1 would wrap to 4294967295 and open the full range.
    if (bound == 0)
        return 0;
    return std::uniform_int_distribution<std::uint32_t>{0, bound - 1}(generator());
}

} // namespace corvane
