/*
 * Small arithmetic, random, padding and index helpers on 64-bit integers. Cases that would
 * overflow are tested before the operation or caught by the compiler's checked arithmetic, and
 * then get a fixed result. pow, randomValue and the digit count in zeroPadded go through floating
 * point and return through intValue, so they carry its rounding limits.
 */
#include "Corvane/foundation/text/IntExtensions.h"

#include "Corvane/foundation/text/RandomSource.h"
#include "Corvane/foundation/text/RealNumber.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>

namespace corvane {

namespace {
constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
} // namespace

std::int64_t sign(std::int64_t value)
{
    return value < 0 ? -1 : 1;
}

std::int64_t abs(std::int64_t value)
{
    // Negating the smallest Int would overflow, so it is handled before the sign test.
    if (value == smallest)
        return largest;
    return value < 0 ? -value : value;
}

std::int64_t pow(std::int64_t base, std::int64_t exponent)
{
    // Results beyond 2^53 may be rounded to a nearby double. A negative exponent usually truncates
    // to 0: 2 to the -1 is 0.5, which gives 0.
    return intValue(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

std::optional<std::int64_t> factorial(std::int64_t value)
{
    std::int64_t product = 1;
    for (std::int64_t factor = 2; factor <= value; ++factor) {
        // 20! is 2432902008176640000 and still fits; multiplying by 21 overflows and gives none.
        if (__builtin_mul_overflow(product, factor, &product))
            return std::nullopt;
    }
    return product;
}

std::int64_t clamp(std::int64_t value, std::int64_t lower, std::int64_t upper)
{
    // The lower bound is applied last and therefore wins: 5 with lower 10 and upper 3 becomes 3,
    // then 10.
    return std::max(lower, std::min(value, upper));
}

std::int64_t min(std::int64_t first, std::int64_t second)
{
    return second < first ? second : first;
}

std::int64_t max(std::int64_t first, std::int64_t second)
{
    return second > first ? second : first;
}

std::int64_t randomInt()
{
    return RandomSource::nextBelow(2147483647);
}

std::int64_t randomValue(std::int64_t lower, std::int64_t upper)
{
    // Bounds beyond 2^24 may be rounded when turned into float.
    return intValue(randomValue<float>(static_cast<float>(lower), static_cast<float>(upper)));
}

std::int64_t positiveRemainder(std::int64_t value, std::int64_t divisor)
{
    if (divisor == 0)
        return value;
    if (divisor == -1)
        return 0; // also the smallest Int, whose quotient by -1 overflows
    // C++ gives the remainder the sign of the value: -1 % 5 is -1, and adding 5 gives 4. A
    // remainder of zero or more is returned as it is.
    const std::int64_t remainder = value % divisor;
    if (remainder >= 0)
        return remainder;
    std::int64_t shifted = 0;
    // Only a negative divisor can overflow here, since the remainder is already negative.
    if (__builtin_add_overflow(remainder, divisor, &shifted))
        return smallest;
    return shifted;
}

QString zeroPadded(std::int64_t value, std::int64_t largestValue)
{
    // The digit count of m is ceil(ln(m + 1) / ln 10), at most 19 for any Int.
    const int digits = largestValue < 0
        ? 0
        : static_cast<int>(intValue(std::ceil(std::log(static_cast<double>(largestValue) + 1) / 2.302585092994046)));
    char text[32];
    // For a largest value of 120, ln(121) / ln(10) is about 2.08, so the width is 3. The width is
    // a minimum: 1234 is not cut, and a minus sign counts towards it, so -7 gives "-07". The
    // buffer holds any Int, which needs at most 20 characters.
    std::snprintf(text, sizeof text, "%0*" PRId64, digits, value);
    return QString::fromLatin1(text);
}

platform::IndexSet toIndexSet(std::int64_t index)
{
    // Checked before the cast, which would otherwise change an index too large for int.
    if (index < 0 || index > std::numeric_limits<int>::max())
        return {};
    return platform::IndexSet(static_cast<int>(index));
}

} // namespace corvane
