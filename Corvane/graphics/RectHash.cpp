/*
 * Folds the bit patterns of a rectangle's four edges into one hash seed.
 */
#include "Corvane/graphics/RectHash.h"

#include <bit>
#include <cstdint>

namespace corvane {

namespace {

std::uint64_t bitPattern(double value)
{
    // Zero and negative zero compare equal but differ in bits, so both become 0.0 first.
    return std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value);
}

void combine(std::size_t& seed, std::uint64_t value)
{
    seed ^= std::hash<std::uint64_t>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

} // namespace

std::size_t hashValue(const platform::Rect& rect)
{
    std::size_t seed = 0;
    for (const double edge : {rect.minX(), rect.minY(), rect.maxX(), rect.maxY()})
        combine(seed, bitPattern(edge));
    return seed;
}

} // namespace corvane
