#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

// Four floats worked on at once, for pixel loops over float RGBA rows: one
// pixel's channels, or one channel of four pixels. The compiler turns the
// arithmetic on them into vector instructions of the base instruction set.
namespace pixelVectors {

using Floats = float __attribute__((vector_size(16)));
using Ints = int __attribute__((vector_size(16)));
using Words = std::uint32_t __attribute__((vector_size(16)));

// Four floats at any address.
inline Floats load(const float* floats)
{
    Floats value;
    std::memcpy(&value, floats, sizeof value);
    return value;
}

inline void store(float* floats, const Floats& value)
{
    std::memcpy(floats, &value, sizeof value);
}

// Byte `place` (0...3) of each of four 32-bit words, as floats: sixteen bytes
// widen with masks and shifts, grouped by their place in a word, and
// `transpose` puts the four groups back in order.
template <int place>
Floats bytesAt(const Words& words)
{
    return __builtin_convertvector(std::bit_cast<Ints>((words >> (8 * place)) & 0xFF), Floats);
}

// The 4 x 4 transpose: four pixels become their red, green, blue and alpha
// vectors, and back.
inline void transpose(Floats& a, Floats& b, Floats& c, Floats& d)
{
    const Floats ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Floats ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Floats cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const Floats cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

// Runs `work(float* fourPixels)` over a row of `count` RGBA pixels in place,
// four pixels at a time; the last pixels of a row go through a group of four.
template <typename Work>
void forEachFour(float* rgba, int count, Work&& work)
{
    float group[16]{};
    for (int i = 0; i < count; i += 4) {
        float* pixels = rgba + 4 * static_cast<std::ptrdiff_t>(i);
        // One call of `work`, so that it is compiled into the loop.
        const auto rest = 4 * sizeof(float) * static_cast<std::size_t>(count - i);
        const bool whole = count - i >= 4;
        if (!whole)
            std::memcpy(group, pixels, rest);
        work(whole ? pixels : group);
        if (!whole)
            std::memcpy(pixels, group, rest);
    }
}

} // namespace pixelVectors

} // namespace platform
