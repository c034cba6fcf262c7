#pragma once

#include "Platform/foundation/IndexSet.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace corvane {

// Integer helpers on the 64-bit Int. Results that would overflow are given a
// defined value (noted per function) instead of C++'s undefined behaviour.

// -1 for negative values, +1 for zero and positive values.
std::int64_t sign(std::int64_t value);
// The magnitude; the smallest Int, whose magnitude does not fit, gives the largest.
std::int64_t abs(std::int64_t value);
// Computed in double precision and truncated; saturates beyond the 64-bit range.
std::int64_t pow(std::int64_t base, std::int64_t exponent);
// 2 x 3 x ... x value: 1 below 2, none from 21 on (the product no longer fits).
std::optional<std::int64_t> factorial(std::int64_t value);
// Defined when lower > upper: the result is then lower.
std::int64_t clamp(std::int64_t value, std::int64_t lower, std::int64_t upper);
// The smaller and the larger of two values; with equal values, the first.
std::int64_t min(std::int64_t first, std::int64_t second);
std::int64_t max(std::int64_t first, std::int64_t second);
// Any value 0 ... 2147483646.
std::int64_t randomInt();
// lower + (upper - lower) x (one of 0, 0.01 ... 0.99), computed in single
// precision and truncated toward zero (saturating beyond the 64-bit range).
std::int64_t randomValue(std::int64_t lower, std::int64_t upper);
// The remainder with the divisor's sign where they differ: -1 by 5 is 4,
// -7 by -3 is -4. A zero divisor gives the value itself; the smallest Int by -1
// gives 0; a result below the smallest Int saturates there.
std::int64_t positiveRemainder(std::int64_t value, std::int64_t divisor);
// The value in decimal, padded with leading zeros to the digit count of
// `largest` (the largest value of the series): 7 to 120 is "007". A negative
// largest value pads nothing.
QString zeroPadded(std::int64_t value, std::int64_t largest);
// The set holding the single index; an index an index set cannot hold (below
// 0 or beyond the int range) gives the empty set.
platform::IndexSet toIndexSet(std::int64_t index);

} // namespace corvane
