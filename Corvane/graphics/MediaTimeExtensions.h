#pragma once

#include "Corvane/graphics/MediaTimeSplitIterator.h"
#include "Platform/media/MediaTime.h"
#include "Platform/media/MediaTimeRange.h"

#include <QtCore/QString>

#include <cstdint>
#include <tuple>

// Helpers on media times and time ranges: times from seconds, safe seconds,
// tolerant equality, clock breakdowns and their texts, even sample times, and
// operators mixing times with integers and reals. Times made from a real
// number of seconds count microseconds.
//
// The operators live in this namespace: callers elsewhere bring them in with
// `using namespace corvane;` or a using-declaration per operator.
namespace corvane {

inline constexpr std::int32_t secondsTimescale = 1'000'000;

platform::MediaTime timeWithSeconds(double seconds);
// 0 for invalid and indefinite times.
double safeSeconds(const platform::MediaTime& time);
platform::MediaTime middle(const platform::MediaTime& time);
// |time - other| strictly below the tolerance (1/600 s unless given).
bool isNearlyEqualTo(const platform::MediaTime& time, const platform::MediaTime& other,
                     const platform::MediaTime& tolerance = platform::MediaTime::make(1, 600));
bool isNearlyEqualTo(const platform::MediaTime& time, const platform::MediaTime& other, double toleranceSeconds);

// (hh, mm, ss) of the whole seconds, truncated toward zero from the floor of the time.
std::tuple<double, double, double> hhmmss(const platform::MediaTime& time);
// (hh, mm, ss, ms), with ms the unrounded fraction of a second times 1000.
std::tuple<double, double, double, double> hhmmssms(const platform::MediaTime& time);
// "01:01:01"; hours of 100 or more take the digits they need.
QString hhmmssDesc(const platform::MediaTime& time);
// "01:01:01:500"; milliseconds are rounded first and carry into the seconds,
// so the field never reads 1000.
QString hhmmssmsDesc(const platform::MediaTime& time);
// The same with "-" between the fields, for file names.
QString hhmmssName(const platform::MediaTime& time);
QString hhmmssmsName(const platform::MediaTime& time);

// The middles of `count` equal parts from zero to the time.
MediaTimeSplitIterator split(const platform::MediaTime& time, std::int32_t count);
// The middles of `count` equal parts of the range.
MediaTimeSplitIterator split(const platform::MediaTimeRange& range, std::int32_t count);

platform::MediaTimeRange timeRangeWithDuration(const platform::MediaTime& duration);
platform::MediaTimeRange withStart(const platform::MediaTimeRange& range, const platform::MediaTime& start);
// The duration becomes end - start; negative for an end before the start.
platform::MediaTimeRange withEnd(const platform::MediaTimeRange& range, const platform::MediaTime& end);
platform::MediaTime clamp(const platform::MediaTimeRange& range, const platform::MediaTime& time);
bool contains(const platform::MediaTimeRange& range, const platform::MediaTime& time);
bool contains(const platform::MediaTimeRange& range, const platform::MediaTimeRange& other);
platform::MediaTimeRange intersection(const platform::MediaTimeRange& range, const platform::MediaTimeRange& other);
platform::MediaTimeRange unionWith(const platform::MediaTimeRange& range, const platform::MediaTimeRange& other);

platform::MediaTime& operator+=(platform::MediaTime& time, const platform::MediaTime& other);
platform::MediaTime& operator-=(platform::MediaTime& time, const platform::MediaTime& other);
platform::MediaTime operator*(const platform::MediaTime& time, std::int32_t multiplier);
platform::MediaTime operator*(std::int32_t multiplier, const platform::MediaTime& time);
platform::MediaTime operator*(const platform::MediaTime& time, double multiplier);
platform::MediaTime operator*(double multiplier, const platform::MediaTime& time);
platform::MediaTime& operator*=(platform::MediaTime& time, std::int32_t multiplier);
platform::MediaTime& operator*=(platform::MediaTime& time, double multiplier);
platform::MediaTime operator/(const platform::MediaTime& time, std::int32_t divisor);
platform::MediaTime& operator/=(platform::MediaTime& time, std::int32_t divisor);
// value₁/timescale₁ divided by value₂/timescale₂, read straight from the fields.
double operator/(const platform::MediaTime& time, const platform::MediaTime& other);

// The real is taken as a time of microseconds, then the times are compared.
bool operator==(const platform::MediaTime& time, double seconds);
bool operator==(double seconds, const platform::MediaTime& time);
bool operator!=(const platform::MediaTime& time, double seconds);
bool operator!=(double seconds, const platform::MediaTime& time);
bool operator<(const platform::MediaTime& time, double seconds);
bool operator<(double seconds, const platform::MediaTime& time);
bool operator<=(const platform::MediaTime& time, double seconds);
bool operator<=(double seconds, const platform::MediaTime& time);
bool operator>(const platform::MediaTime& time, double seconds);
bool operator>(double seconds, const platform::MediaTime& time);
bool operator>=(const platform::MediaTime& time, double seconds);
bool operator>=(double seconds, const platform::MediaTime& time);

} // namespace corvane
