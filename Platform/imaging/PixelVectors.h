#pragma once

#include <cstring>

namespace platform {

// Four floats worked on at once, for pixel loops over float RGBA rows: one
// pixel's channels, or one channel of four pixels. The compiler turns the
// arithmetic on them into vector instructions of the base instruction set.
namespace pixelVectors {

using Floats = float __attribute__((vector_size(16)));
using Ints = int __attribute__((vector_size(16)));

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

} // namespace pixelVectors

} // namespace platform
