#pragma once

#include "Platform/foundation/Calendar.h"
#include "Platform/media/MediaTime.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

// Day arithmetic on dates in the user's current calendar (the system time zone
// at the moment of the call), a fixed-pattern date text and date shifts by a
// media time.
namespace corvane {

QDateTime now();
// The current date and time one calendar day back or ahead; none when the
// calendar cannot form it.
std::optional<QDateTime> yesterday();
std::optional<QDateTime> tomorrow();

// The date moved by whole calendar days at the same clock time (not by 24-hour
// steps, which drift across daylight-saving changes).
std::optional<QDateTime> adding(const QDateTime& date, qint64 days);
// Calendar days from the date's day to today: positive for past dates, 0 for any time today.
qint64 daysFromNow(const QDateTime& date);
// Calendar days from the day of `first` to the day of `second`.
qint64 daysBetween(const QDateTime& first, const QDateTime& second);

// "yyyy:MM:dd HH:mm:ss" in the user's time zone and locale (not in UTC, despite the name).
QString UTCFormatted(const QDateTime& date);

// The date shifted by the time's length; an invalid date when the time is not
// a finite number of seconds or the result leaves the representable range.
QDateTime adding(const QDateTime& date, const platform::MediaTime& time);
QDateTime removing(const QDateTime& date, const platform::MediaTime& time);

std::optional<QDateTime> add(const platform::Calendar& calendar, qint64 days, const QDateTime& date);
// 0 when the calendar gives no day count (an invalid date).
qint64 daysBetween(const platform::Calendar& calendar, const QDateTime& first, const QDateTime& second);

} // namespace corvane
