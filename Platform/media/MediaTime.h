#pragma once

#include <cstdint>

namespace platform {

// A rational time as the media layer counts it: `value / timescale` seconds,
// plus flags for the times that are not numbers (invalid, infinite,
// indefinite). Arithmetic is exact whenever the result fits; otherwise it
// rounds to the nearest and sets `hasBeenRoundedFlag`.
struct MediaTime {
    static constexpr std::uint32_t validFlag = 1;
    static constexpr std::uint32_t hasBeenRoundedFlag = 2;
    static constexpr std::uint32_t positiveInfinityFlag = 4;
    static constexpr std::uint32_t negativeInfinityFlag = 8;
    static constexpr std::uint32_t indefiniteFlag = 16;
    static constexpr std::int32_t maximumTimescale = 0x7fffffff;

    std::int64_t value = 0;
    std::int32_t timescale = 0;
    std::uint32_t flags = 0;

    static constexpr MediaTime make(std::int64_t value, std::int32_t timescale)
    {
        return timescale > 0 ? MediaTime{value, timescale, validFlag} : invalid();
    }
    // Rounds to the nearest unit of `preferredTimescale`; NaN gives an invalid
    // time, the infinities and out-of-range values give the infinities.
    static MediaTime makeWithSeconds(double seconds, std::int32_t preferredTimescale);
    // The duration of one frame at `framesPerSecond`, exactly: the rate taken
    // as the nearest fraction whose denominator is at most 1001000 (23.976 is
    // 2997/125, 240 is 240/1), turned over. A movie's time base, so that every
    // frame time is a whole number of its units. Invalid for a rate that is
    // not finite and above 0.
    static MediaTime frameDuration(double framesPerSecond);

    static constexpr MediaTime zero() { return {0, 1, validFlag}; }
    static constexpr MediaTime invalid() { return {}; }
    static constexpr MediaTime positiveInfinity() { return {0, 1, validFlag | positiveInfinityFlag}; }
    static constexpr MediaTime negativeInfinity() { return {0, 1, validFlag | negativeInfinityFlag}; }
    static constexpr MediaTime indefinite() { return {0, 1, validFlag | indefiniteFlag}; }

    constexpr bool isValid() const { return (flags & validFlag) != 0; }
    constexpr bool isIndefinite() const { return isValid() && (flags & indefiniteFlag) != 0; }
    constexpr bool isPositiveInfinity() const { return isValid() && (flags & positiveInfinityFlag) != 0; }
    constexpr bool isNegativeInfinity() const { return isValid() && (flags & negativeInfinityFlag) != 0; }
    // Valid and neither infinite nor indefinite.
    constexpr bool isNumeric() const
    {
        return isValid() && (flags & (positiveInfinityFlag | negativeInfinityFlag | indefiniteFlag)) == 0;
    }

    // NaN for invalid and indefinite times, the infinities for infinite ones.
    double seconds() const;
    // The same time at another timescale, rounded to the nearest unit.
    MediaTime convertScale(std::int32_t newTimescale) const;

    static MediaTime add(const MediaTime& lhs, const MediaTime& rhs);
    static MediaTime subtract(const MediaTime& lhs, const MediaTime& rhs);
    static MediaTime multiply(const MediaTime& time, std::int32_t multiplier);
    static MediaTime multiplyByFloat64(const MediaTime& time, double multiplier);
    // time x multiplier / divisor; a divisor of 0 gives an invalid time.
    static MediaTime multiplyByRatio(const MediaTime& time, std::int32_t multiplier, std::int32_t divisor);
    static MediaTime absoluteValue(const MediaTime& time);
    // Orders negative infinity < numbers < positive infinity < indefinite < invalid;
    // times equal in value compare equal whatever their timescales.
    static int compare(const MediaTime& lhs, const MediaTime& rhs);

    friend MediaTime operator+(const MediaTime& lhs, const MediaTime& rhs) { return add(lhs, rhs); }
    friend MediaTime operator-(const MediaTime& lhs, const MediaTime& rhs) { return subtract(lhs, rhs); }
    friend bool operator==(const MediaTime& lhs, const MediaTime& rhs) { return compare(lhs, rhs) == 0; }
    friend bool operator<(const MediaTime& lhs, const MediaTime& rhs) { return compare(lhs, rhs) < 0; }
    friend bool operator<=(const MediaTime& lhs, const MediaTime& rhs) { return compare(lhs, rhs) <= 0; }
    friend bool operator>(const MediaTime& lhs, const MediaTime& rhs) { return compare(lhs, rhs) > 0; }
    friend bool operator>=(const MediaTime& lhs, const MediaTime& rhs) { return compare(lhs, rhs) >= 0; }
};

} // namespace platform
