#pragma once

#include "Corvane/foundation/text/Fraction.h"
#include "Corvane/foundation/text/RandomSource.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace corvane {

// The floating-point types the numeric helpers serve; geometry uses double.
// Every operation computes in the type it is given: for float the powers of
// ten and the products stay single precision.
template <typename T>
concept RealNumber = std::same_as<T, float> || std::same_as<T, double>;

// Truncates toward zero into 64 bits. Converting NaN, an infinity or a value
// outside the 64-bit range is undefined behaviour in C++, so those get a
// defined result instead: NaN gives 0, anything beyond the range saturates at
// its nearer end. Every real-to-integer conversion below goes through here.
template <RealNumber T>
constexpr std::int64_t intValue(T value)
{
    constexpr T twoToThe63 = T(9223372036854775808.0); // exact in float and double
    if (value != value)
        return 0;
    if (value >= twoToThe63)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -twoToThe63)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

template <RealNumber T>
constexpr double doubleValue(T value)
{
    return value;
}

// The C library operations in the type's own precision; `round` takes halves
// away from zero, `mod` keeps the sign of x.
template <RealNumber T> T abs(T value) { return std::abs(value); }
template <RealNumber T> T floor(T value) { return std::floor(value); }
template <RealNumber T> T ceil(T value) { return std::ceil(value); }
template <RealNumber T> T round(T value) { return std::round(value); }
template <RealNumber T> T sqrt(T value) { return std::sqrt(value); }
template <RealNumber T> T pow(T value, T exponent) { return std::pow(value, exponent); }
template <RealNumber T> T mod(T value, T divisor) { return std::fmod(value, divisor); }

template <RealNumber T> std::int64_t roundInt(T value) { return intValue(std::round(value)); }
template <RealNumber T> std::int64_t ceilInt(T value) { return intValue(std::ceil(value)); }
template <RealNumber T> std::int64_t floorInt(T value) { return intValue(std::floor(value)); }

namespace detail {
template <RealNumber T>
T powerOfTen(int places)
{
    return std::pow(T(10), T(places));
}
} // namespace detail

// Rounds to `places` decimals (negative places round to tens, hundreds...).
template <RealNumber T>
T round(T value, int places)
{
    const T scale = detail::powerOfTen<T>(places);
    return std::round(value * scale) / scale;
}

// Rounds to `places` decimals, then cuts the decimals off: 2.75 to 1 place is 2.
template <RealNumber T>
std::int64_t roundInt(T value, int places)
{
    return intValue(round(value, places));
}

// Cuts the decimals beyond `places` off toward zero. Done in floating point
// rather than through a 64-bit integer: the results agree wherever the integer
// fits, and larger values (already whole) come back unchanged.
template <RealNumber T>
T truncate(T value, int places)
{
    const T scale = detail::powerOfTen<T>(places);
    return std::trunc(value * scale) / scale;
}

// True when both values agree after rounding to `places` decimals.
template <RealNumber T>
bool isSimilarTo(T value, T other, int places)
{
    const T scale = detail::powerOfTen<T>(places);
    return std::round(value * scale) == std::round(other * scale);
}

// True when the values differ by at most `tolerance`, both bounds included.
template <RealNumber T>
bool overlap(T value, T other, T tolerance)
{
    const T difference = value - other;
    return -tolerance <= difference && difference <= tolerance;
}

// The remainder moved into the divisor's range: -1 by 5 is 4.
template <RealNumber T>
T positiveMod(T value, T divisor)
{
    const T remainder = std::fmod(value, divisor);
    return remainder < 0 ? remainder + divisor : remainder;
}

template <RealNumber T> bool isInteger(T value) { return value == std::floor(value); }
// +1 for zero, negative zero included.
template <RealNumber T> T sign(T value) { return value >= 0 ? T(1) : T(-1); }
template <RealNumber T> T norm(T value) { return value >= 0 ? value : -value; }

// Snaps a value lying strictly within `delta` of `at` onto `at`.
template <RealNumber T>
T glue(T value, T at, T delta)
{
    if (value <= at - delta || at + delta <= value)
        return value;
    return at;
}

// Unlike std::clamp, defined when lower > upper: the result is then lower.
template <RealNumber T>
T clamp(T value, T lower, T upper)
{
    return std::max(lower, std::min(value, upper));
}

// Maps 0...1 onto 0...255 by truncation.
template <RealNumber T> std::int64_t toByte(T value) { return intValue(value * T(255)); }

template <RealNumber T> T mm2inches(T value) { return value * T(0.0393700787); }
template <RealNumber T> T mm2points(T value) { return value * T(2.834645669); }
template <RealNumber T> T points2inches(T value) { return value * T(0.0138889); }
template <RealNumber T> T points2mm(T value) { return value * T(0.352778); }
template <RealNumber T> T days2seconds(T value) { return value * T(86400); }
template <RealNumber T> T weeks2seconds(T value) { return value * T(604800); }

// A uniformly drawn unsigned 32-bit number: 0 ... 4294967295.
template <RealNumber T>
T randomValue()
{
    return T(RandomSource::next32());
}

// One of the hundred values 0, 0.01, ... 0.99.
template <RealNumber T>
T randomUnitValue()
{
    return T(RandomSource::next32() % 100) / T(100);
}

// One of a hundred evenly spaced values from lower (included) toward upper
// (never reached).
template <RealNumber T>
T randomValue(T lower, T upper)
{
    return lower + randomUnitValue<T>() * (upper - lower);
}

// The continued-fraction approximation whose error is below the threshold
// (at least 1e-8). Non-finite values give 0/1. The integer part saturates
// like `intValue`; the expansion stops at the last convergent whose terms
// fit in 64 bits.
template <RealNumber T>
Fraction fraction(T value, T errorThreshold)
{
    const T epsilon = std::max(errorThreshold, T(1e-8));
    T x = value;
    T a = std::floor(x);
    if (!std::isfinite(x) || !std::isfinite(a))
        return {0, 1};
    std::int64_t h = intValue(a), previousH = 1, k = 1, previousK = 0;
    while (x - a > epsilon * T(k) * T(k)) {
        x = T(1) / (x - a);
        if (!std::isfinite(x))
            break;
        a = std::floor(x);
        if (!std::isfinite(a))
            break;
        const std::int64_t n = intValue(a);
        std::int64_t nextH = 0, nextK = 0;
        if (__builtin_mul_overflow(n, h, &nextH) || __builtin_add_overflow(nextH, previousH, &nextH)
            || __builtin_mul_overflow(n, k, &nextK) || __builtin_add_overflow(nextK, previousK, &nextK))
            break;
        previousH = h;
        h = nextH;
        previousK = k;
        k = nextK;
    }
    return {h, k};
}

} // namespace corvane
