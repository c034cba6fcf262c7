/*
 * Converts media times to and from seconds, clock fields and text, and adds arithmetic and
 * comparisons to them. Clock output passes through safeSeconds, is floored to a whole number and
 * is then cut into fields; the text with milliseconds rounds to milliseconds before that cut. The
 * split functions only prepare a step and a starting time, and the iterator they return produces
 * the sample times. Comparisons with a real first turn it into a media time through
 * timeWithSeconds.
 */
#include "Corvane/graphics/MediaTimeExtensions.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace corvane {

using platform::MediaTime;
using platform::MediaTimeRange;

namespace {

// Floors a real into the int64 range; non-finite values count as 0.
std::int64_t flooredWholeNumber(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double floored = std::floor(value);
    // As a double this literal is 2^63, one above the largest int64, so the test must be >= to
    // keep 2^63 itself away from the cast, which would be undefined.
    if (floored >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (floored <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(floored);
}

// Integer division truncates toward zero, so a negative input gives fields that are negative or
// zero: -3661 becomes (-1, -1, -1).
std::tuple<double, double, double> breakdown(std::int64_t wholeSeconds)
{
    const std::int64_t hours = wholeSeconds / 3600;
    const std::int64_t rest = wholeSeconds - hours * 3600;
    const std::int64_t minutes = rest / 60;
    const std::int64_t seconds = rest - minutes * 60;
    return {static_cast<double>(hours), static_cast<double>(minutes), static_cast<double>(seconds)};
}

QString clockText(const MediaTime& time, bool withMilliseconds, char separator)
{
    char text[96];
    if (!withMilliseconds) {
        const auto [hh, mm, ss] = hhmmss(time);
        std::snprintf(text, sizeof text, "%02.0f%c%02.0f%c%02.0f", hh, separator, mm, separator, ss);
        return QString::fromLatin1(text);
    }
    // Rounding the whole time to milliseconds first lets 59.9996 s read 00:01:00:000.
    const std::int64_t totalMilliseconds = flooredWholeNumber(safeSeconds(time) * 1000 + 0.5);
    // Floors the division, as / alone would truncate, so the milliseconds stay within 0 to 999 for
    // negative times too: -1500 ms splits into -2 s and 500 ms.
    const std::int64_t wholeSeconds = totalMilliseconds / 1000 - (totalMilliseconds % 1000 < 0 ? 1 : 0);
    const double milliseconds = static_cast<double>(totalMilliseconds - wholeSeconds * 1000);
    const auto [hh, mm, ss] = breakdown(wholeSeconds);
    std::snprintf(text, sizeof text, "%02.0f%c%02.0f%c%02.0f%c%03.0f", hh, separator, mm, separator, ss, separator, milliseconds);
    return QString::fromLatin1(text);
}

} // namespace

MediaTime timeWithSeconds(double seconds)
{
    return MediaTime::makeWithSeconds(seconds, secondsTimescale);
}

double safeSeconds(const MediaTime& time)
{
    // Only these two kinds are mapped to 0 here; the clock functions test again for non-finite
    // seconds before they floor them.
    if (time.isIndefinite() || !time.isValid())
        return 0.0;
    return time.seconds();
}

MediaTime middle(const MediaTime& time)
{
    return MediaTime::multiplyByRatio(time, 1, 2);
}

bool isNearlyEqualTo(const MediaTime& time, const MediaTime& other, const MediaTime& tolerance)
{
    // The test is strict, so a difference equal to the tolerance fails, and a zero tolerance
    // rejects even equal times.
    return MediaTime::absoluteValue(time - other) < tolerance;
}

bool isNearlyEqualTo(const MediaTime& time, const MediaTime& other, double toleranceSeconds)
{
    return isNearlyEqualTo(time, other, timeWithSeconds(toleranceSeconds));
}

std::tuple<double, double, double> hhmmss(const MediaTime& time)
{
    return breakdown(flooredWholeNumber(safeSeconds(time)));
}

std::tuple<double, double, double, double> hhmmssms(const MediaTime& time)
{
    const double seconds = safeSeconds(time);
    const auto [hh, mm, ss] = hhmmss(time);
    // The fraction is measured from the floor, to agree with the seconds from hhmmss: -0.25 s
    // gives -1 s and 750 ms. Nothing is rounded or carried here, so 59.9996 s gives 59 s and about
    // 999.6 ms, where hhmmssmsDesc moves on to the next minute.
    const double fraction = std::isfinite(seconds) ? seconds - std::floor(seconds) : 0.0;
    return {hh, mm, ss, fraction * 1000};
}

QString hhmmssDesc(const MediaTime& time) { return clockText(time, false, ':'); }
QString hhmmssmsDesc(const MediaTime& time) { return clockText(time, true, ':'); }
QString hhmmssName(const MediaTime& time) { return clockText(time, false, '-'); }
QString hhmmssmsName(const MediaTime& time) { return clockText(time, true, '-'); }

MediaTimeSplitIterator split(const MediaTime& time, std::int32_t count)
{
    // The iterator adds a step before it returns a time, so it starts one step before the first
    // middle. For 10 s in 5 parts the step is 2 s and the start is 1 - 2 = -1 s, which yields 1,
    // 3, 5, 7 and 9 s.
    const MediaTime step = MediaTime::multiplyByRatio(time, 1, count);
    return {count, step, middle(step) - step};
}

MediaTimeSplitIterator split(const MediaTimeRange& range, std::int32_t count)
{
    const MediaTime step = MediaTime::multiplyByRatio(range.duration, 1, count);
    // The same with the range's start added: a range from 4 s lasting 6 s, in 3 parts, starts at 4
    // + 1 - 2 = 3 s and yields 5, 7 and 9 s.
    return {count, step, (range.start + middle(step)) - step};
}

MediaTimeRange timeRangeWithDuration(const MediaTime& duration)
{
    return {MediaTime::zero(), duration};
}

MediaTimeRange withStart(const MediaTimeRange& range, const MediaTime& start)
{
    // Moves the whole range: the duration is kept, so the end shifts along with the start. withEnd
    // instead holds the start and changes the duration.
    return {start, range.duration};
}

MediaTimeRange withEnd(const MediaTimeRange& range, const MediaTime& end)
{
    return {range.start, end - range.start};
}

MediaTime clamp(const MediaTimeRange& range, const MediaTime& time) { return range.clamp(time); }
bool contains(const MediaTimeRange& range, const MediaTime& time) { return range.containsTime(time); }
bool contains(const MediaTimeRange& range, const MediaTimeRange& other) { return range.containsTimeRange(other); }
MediaTimeRange intersection(const MediaTimeRange& range, const MediaTimeRange& other) { return range.intersection(other); }
MediaTimeRange unionWith(const MediaTimeRange& range, const MediaTimeRange& other) { return range.unionWith(other); }

MediaTime& operator+=(MediaTime& time, const MediaTime& other) { return time = time + other; }
MediaTime& operator-=(MediaTime& time, const MediaTime& other) { return time = time - other; }
// The multiplier's type picks the path: an int uses the integer multiply, a double the
// floating-point one, so time * 2 and time * 2.0 make different calls.
MediaTime operator*(const MediaTime& time, std::int32_t multiplier) { return MediaTime::multiply(time, multiplier); }
MediaTime operator*(std::int32_t multiplier, const MediaTime& time) { return MediaTime::multiply(time, multiplier); }
MediaTime operator*(const MediaTime& time, double multiplier) { return MediaTime::multiplyByFloat64(time, multiplier); }
MediaTime operator*(double multiplier, const MediaTime& time) { return MediaTime::multiplyByFloat64(time, multiplier); }
MediaTime& operator*=(MediaTime& time, std::int32_t multiplier) { return time = MediaTime::multiply(time, multiplier); }
MediaTime& operator*=(MediaTime& time, double multiplier) { return time = MediaTime::multiplyByFloat64(time, multiplier); }
MediaTime operator/(const MediaTime& time, std::int32_t divisor) { return MediaTime::multiplyByRatio(time, 1, divisor); }
MediaTime& operator/=(MediaTime& time, std::int32_t divisor) { return time = MediaTime::multiplyByRatio(time, 1, divisor); }

double operator/(const MediaTime& time, const MediaTime& other)
{
    // The casts come before the division to keep the fraction: 300/600 over 1/4 is 0.5 / 0.25 = 2.
    // A zero divisor gives an infinity or NaN, as usual for doubles.
    const double left = static_cast<double>(time.value) / time.timescale;
    const double right = static_cast<double>(other.value) / other.timescale;
    return left / right;
}

// The twelve comparisons all rest on MediaTime::compare: != negates ==, while <= and >= join a
// strict test with ==.
bool operator==(const MediaTime& time, double seconds) { return MediaTime::compare(time, timeWithSeconds(seconds)) == 0; }
bool operator==(double seconds, const MediaTime& time) { return MediaTime::compare(timeWithSeconds(seconds), time) == 0; }
bool operator!=(const MediaTime& time, double seconds) { return !(time == seconds); }
bool operator!=(double seconds, const MediaTime& time) { return !(seconds == time); }
bool operator<(const MediaTime& time, double seconds) { return MediaTime::compare(time, timeWithSeconds(seconds)) < 0; }
bool operator<(double seconds, const MediaTime& time) { return MediaTime::compare(timeWithSeconds(seconds), time) < 0; }
bool operator<=(const MediaTime& time, double seconds) { return time < seconds || time == seconds; }
bool operator<=(double seconds, const MediaTime& time) { return seconds < time || seconds == time; }
bool operator>(const MediaTime& time, double seconds) { return MediaTime::compare(time, timeWithSeconds(seconds)) > 0; }
bool operator>(double seconds, const MediaTime& time) { return MediaTime::compare(timeWithSeconds(seconds), time) > 0; }
bool operator>=(const MediaTime& time, double seconds) { return time > seconds || time == seconds; }
bool operator>=(double seconds, const MediaTime& time) { return seconds > time || seconds == time; }

} // namespace corvane
