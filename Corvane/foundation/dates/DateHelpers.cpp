/*
 * Moves dates by calendar days or by media times and counts the days between them. The day
 * functions without a calendar argument fetch the current calendar and pass it to the overloads
 * that take one, while the media time shifts go through one millisecond helper and never touch the
 * calendar.
 */
#include "Corvane/foundation/dates/DateHelpers.h"

#include "Corvane/foundation/dates/DateFormatter.h"

#include <QtCore/QLocale>

#include <cmath>

namespace corvane {

namespace {

// Rounds to whole milliseconds, so 1.0006 s moves the date by 1001 ms. Halves round away from
// zero, which makes adding and removing the same time move by equal amounts.
QDateTime shifted(const QDateTime& date, double seconds)
{
    const double milliseconds = std::round(seconds * 1000.0);
    // 2^62 ms is far beyond any date QDateTime can hold, and safely inside qint64.
    constexpr double limit = 4.6e18;
    // This check must come before the cast, because converting NaN, an infinity or a too large
    // double to qint64 is undefined.
    if (!date.isValid() || !std::isfinite(milliseconds) || std::fabs(milliseconds) > limit)
        return {};
    return date.addMSecs(static_cast<qint64>(milliseconds));
}

} // namespace

QDateTime now()
{
    return QDateTime::currentDateTime();
}

std::optional<QDateTime> yesterday()
{
    return adding(now(), -1);
}

std::optional<QDateTime> tomorrow()
{
    return adding(now(), 1);
}

std::optional<QDateTime> adding(const QDateTime& date, qint64 days)
{
    return add(platform::Calendar::current(), days, date);
}

qint64 daysFromNow(const QDateTime& date)
{
    // The date goes first and now second; swapping them would make past dates negative.
    return daysBetween(date, now());
}

qint64 daysBetween(const QDateTime& first, const QDateTime& second)
{
    return daysBetween(platform::Calendar::current(), first, second);
}

QString UTCFormatted(const QDateTime& date)
{
    return DateFormatter(QStringLiteral("yyyy:MM:dd HH:mm:ss")).string(date);
}

QDateTime adding(const QDateTime& date, const platform::MediaTime& time)
{
    return shifted(date, time.seconds());
}

QDateTime removing(const QDateTime& date, const platform::MediaTime& time)
{
    return shifted(date, -time.seconds());
}

std::optional<QDateTime> add(const platform::Calendar& calendar, qint64 days, const QDateTime& date)
{
    return calendar.dateByAddingDays(days, date);
}

qint64 daysBetween(const platform::Calendar& calendar, const QDateTime& first, const QDateTime& second)
{
    // A result of 0 therefore means either the same day or no count, and callers cannot tell the
    // two apart.
    return calendar.daysFromDayToDay(first, second).value_or(0);
}

} // namespace corvane
