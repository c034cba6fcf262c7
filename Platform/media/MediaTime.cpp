/*
 * Does the arithmetic, rounding and ordering of rational times. The operations first settle the
 * times that are not numbers, then compute in 128 bits and pass the outcome to numeric(), which
 * turns overflow into an infinity and carries the rounded flag on. Values that come from a double
 * reach it through nearestWholeUnits(). The header's comparison operators rest on compare(), which
 * ranks the kinds of time before it looks at values.
 */
#include "Platform/media/MediaTime.h"

extern "C" {
#include <libavutil/rational.h>
}

#include <cmath>
#include <limits>
#include <numeric>

namespace platform {

namespace {

// Wide enough for an int64 value times an int32 factor. __extension__ keeps pedantic builds from
// warning about the non-standard type.
__extension__ typedef __int128 Int128;

constexpr std::uint32_t nonNumericFlags =
    MediaTime::positiveInfinityFlag | MediaTime::negativeInfinityFlag | MediaTime::indefiniteFlag;

// Division rounding half away from zero; `denominator` is positive.
Int128 roundedQuotient(Int128 numerator, Int128 denominator, bool& inexact)
{
    // Division truncates, so the remainder has the numerator's sign: 7 / 2 gives 3 remainder 1 and
    // rounds to 4, -7 / 2 rounds to -4. The correction takes its sign from the numerator because
    // the quotient may be 0, as in -1 / 2.
    Int128 quotient = numerator / denominator;
    const Int128 remainder = numerator % denominator;
    inexact = remainder != 0;
    const Int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    if (twice >= denominator)
        quotient += numerator < 0 ? -1 : 1;
    return quotient;
}

// A numeric result, or the infinity of its sign when the value does not fit.
MediaTime numeric(Int128 value, std::int32_t timescale, bool rounded)
{
    if (value > std::numeric_limits<std::int64_t>::max())
        return MediaTime::positiveInfinity();
    if (value < std::numeric_limits<std::int64_t>::min())
        return MediaTime::negativeInfinity();
    MediaTime result = MediaTime::make(static_cast<std::int64_t>(value), timescale);
    if (rounded)
        result.flags |= MediaTime::hasBeenRoundedFlag;
    return result;
}

bool wasRounded(const MediaTime& time) { return (time.flags & MediaTime::hasBeenRoundedFlag) != 0; }

// `scaled` units of `timescale` rounded to the nearest whole unit, or the
// infinity of its sign when it lies outside the int64 range.
MediaTime nearestWholeUnits(double scaled, std::int32_t timescale, bool rounded)
{
    // 2^63 is the first double past the int64 range.
    if (scaled >= 9223372036854775808.0)
        return MediaTime::positiveInfinity();
    if (scaled < -9223372036854775808.0)
        return MediaTime::negativeInfinity();
    // std::round takes halves away from zero, as roundedQuotient() does: 2.5 units become 3,
    // flagged as rounded.
    const double nearest = std::round(scaled);
    return numeric(static_cast<Int128>(nearest), timescale, rounded || nearest != scaled);
}

MediaTime negated(const MediaTime& time)
{
    if (time.isPositiveInfinity())
        return MediaTime::negativeInfinity();
    if (time.isNegativeInfinity())
        return MediaTime::positiveInfinity();
    if (!time.isNumeric())
        return time;
    // Widened before the sign changes, since the negative of the smallest int64 needs more than 64
    // bits; numeric() then gives positive infinity.
    return numeric(-static_cast<Int128>(time.value), time.timescale, wasRounded(time));
}

// The rank of a time in the total order; numbers share rank 1.
int rank(const MediaTime& time)
{
    // Validity is tested first because the other predicates are all false for an invalid time,
    // which would otherwise fall through to rank 1.
    if (!time.isValid())
        return 4;
    if (time.isIndefinite())
        return 3;
    if (time.isPositiveInfinity())
        return 2;
    if (time.isNegativeInfinity())
        return 0;
    return 1;
}

} // namespace

MediaTime MediaTime::makeWithSeconds(double seconds, std::int32_t preferredTimescale)
{
    if (std::isnan(seconds) || preferredTimescale <= 0)
        return invalid();
    return nearestWholeUnits(seconds * preferredTimescale, preferredTimescale, false);
}

MediaTime MediaTime::frameDuration(double framesPerSecond)
{
    if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0)
        return invalid();
    // A rate of 23.976 comes back as 2997/125, so the duration is 125/2997 s. A fraction with 0 on
    // either side gives no usable duration and is turned away below.
    const AVRational rate = av_d2q(framesPerSecond, 1'001'000);
    return rate.num > 0 && rate.den > 0 ? make(rate.den, rate.num) : invalid();
}

double MediaTime::seconds() const
{
    if (isPositiveInfinity())
        return std::numeric_limits<double>::infinity();
    if (isNegativeInfinity())
        return -std::numeric_limits<double>::infinity();
    if (!isNumeric())
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(value) / timescale;
}

MediaTime MediaTime::convertScale(std::int32_t newTimescale) const
{
    // A timescale of 0 or less gives an invalid time even for an infinity; otherwise times that
    // are not numbers pass through unchanged.
    if (!isNumeric() || newTimescale <= 0)
        return newTimescale <= 0 ? invalid() : *this;
    if (newTimescale == timescale)
        return *this;
    // 1/3 s at timescale 2 is two thirds of a unit, which rounds to 1/2 s and sets the flag. A
    // flag already set survives an exact conversion.
    bool inexact = false;
    const Int128 converted = roundedQuotient(static_cast<Int128>(value) * newTimescale, timescale, inexact);
    return numeric(converted, newTimescale, inexact || wasRounded(*this));
}

MediaTime MediaTime::add(const MediaTime& lhs, const MediaTime& rhs)
{
    // The order of the checks sets the precedence: invalid, then indefinite, then infinite, then
    // numbers. Opposite infinities have no sum and give an invalid time.
    if (!lhs.isValid() || !rhs.isValid())
        return invalid();
    if (lhs.isIndefinite() || rhs.isIndefinite())
        return indefinite();
    if ((lhs.isPositiveInfinity() && rhs.isNegativeInfinity()) || (lhs.isNegativeInfinity() && rhs.isPositiveInfinity()))
        return invalid();
    if ((lhs.flags & nonNumericFlags) != 0)
        return lhs;
    if ((rhs.flags & nonNumericFlags) != 0)
        return rhs;
    const bool rounded = wasRounded(lhs) || wasRounded(rhs);
    if (lhs.timescale == rhs.timescale)
        return numeric(static_cast<Int128>(lhs.value) + rhs.value, lhs.timescale, rounded);
    // 1/600 + 1/1000 meet at 3000 and become 5/3000 + 3/3000 = 8/3000, without rounding.
    const Int128 common = std::lcm(static_cast<std::int64_t>(lhs.timescale), static_cast<std::int64_t>(rhs.timescale));
    if (common <= maximumTimescale) {
        const auto timescale = static_cast<std::int32_t>(common);
        return numeric(static_cast<Int128>(lhs.value) * (common / lhs.timescale)
                           + static_cast<Int128>(rhs.value) * (common / rhs.timescale),
                       timescale, rounded);
    }
    // No exact common timescale fits: add at the finer of the two.
    const std::int32_t timescale = std::max(lhs.timescale, rhs.timescale);
    const MediaTime left = lhs.convertScale(timescale);
    const MediaTime right = rhs.convertScale(timescale);
    // Scaling up can overflow into an infinity. The second call then ends in the checks at the
    // top, so it goes no deeper.
    if (!left.isNumeric() || !right.isNumeric())
        return add(left, right);
    return numeric(static_cast<Int128>(left.value) + right.value, timescale, true);
}

MediaTime MediaTime::subtract(const MediaTime& lhs, const MediaTime& rhs)
{
    // Infinity minus the same infinity becomes a sum of opposites, which add() makes invalid.
    return add(lhs, negated(rhs));
}

MediaTime MediaTime::multiply(const MediaTime& time, std::int32_t multiplier)
{
    if (!time.isValid() || time.isIndefinite())
        return time;
    if (!time.isNumeric()) {
        if (multiplier == 0)
            return invalid();
        return multiplier > 0 ? time : negated(time);
    }
    return numeric(static_cast<Int128>(time.value) * multiplier, time.timescale, wasRounded(time));
}

MediaTime MediaTime::multiplyByFloat64(const MediaTime& time, double multiplier)
{
    if (!time.isNumeric() || std::isnan(multiplier))
        return std::isnan(multiplier) ? invalid() : time;
    // The units are scaled and the timescale kept: 3/2 s times 0.5 is 1.5 units, which rounds to
    // 2/2 s.
    return nearestWholeUnits(static_cast<double>(time.value) * multiplier, time.timescale, wasRounded(time));
}

MediaTime MediaTime::multiplyByRatio(const MediaTime& time, std::int32_t multiplier, std::int32_t divisor)
{
    if (divisor == 0)
        return invalid();
    if (!time.isNumeric()) {
        if (!time.isValid() || time.isIndefinite())
            return time;
        if (multiplier == 0)
            return invalid();
        return (multiplier > 0) == (divisor > 0) ? time : negated(time);
    }
    Int128 numerator = static_cast<Int128>(time.value) * multiplier;
    Int128 denominator = divisor;
    // The sign moves to the numerator, as roundedQuotient() needs a positive denominator.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    if (numerator % denominator == 0)
        return numeric(numerator / denominator, time.timescale, wasRounded(time));
    // Keep the result exact with a finer timescale when one fits.
    const Int128 divisorFactor = denominator / std::gcd(static_cast<std::int64_t>(numerator % denominator),
                                                       static_cast<std::int64_t>(denominator));
    // For 5/30 s x 2/4 the numerator is 10 and the remainder 2, which shares the factor 2 with 4,
    // so divisorFactor is 2 and the result is 5/60 s. The gcd uses the remainder because it fits
    // in an int64 where the numerator may not.
    const Int128 finerTimescale = static_cast<Int128>(time.timescale) * divisorFactor;
    if (finerTimescale <= maximumTimescale)
        return numeric(numerator * divisorFactor / denominator, static_cast<std::int32_t>(finerTimescale), wasRounded(time));
    bool inexact = false;
    return numeric(roundedQuotient(numerator, denominator, inexact), time.timescale, true);
}

MediaTime MediaTime::absoluteValue(const MediaTime& time)
{
    if (time.isNegativeInfinity())
        return positiveInfinity();
    if (time.isNumeric() && time.value < 0)
        return negated(time);
    return time;
}

int MediaTime::compare(const MediaTime& lhs, const MediaTime& rhs)
{
    const int leftRank = rank(lhs);
    const int rightRank = rank(rhs);
    if (leftRank != rightRank)
        return leftRank < rightRank ? -1 : 1;
    if (leftRank != 1)
        return 0;
    // Cross-multiplying avoids any rounding: 1/2 and 300/600 both give 600. It keeps the order
    // only because timescales are positive.
    const Int128 left = static_cast<Int128>(lhs.value) * rhs.timescale;
    const Int128 right = static_cast<Int128>(rhs.value) * lhs.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}

} // namespace platform
