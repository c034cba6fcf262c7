#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <optional>

namespace platform {

// The user's calendar for day arithmetic: what day a moment falls on and how
// whole days are added. Days are the same in every calendar system, so only
// the time zone tells calendars apart here.
class Calendar {
public:
    explicit Calendar(QTimeZone timeZone);

    // The calendar of the system time zone as it is now (TZ included).
    static Calendar current();

    const QTimeZone& timeZone() const { return zone; }

    // The date `days` calendar days away at the same clock time; a clock time
    // that the day skips (a daylight-saving gap) moves forward by the gap.
    // None for an invalid date or one beyond the calendar's range.
    std::optional<QDateTime> dateByAddingDays(qint64 days, const QDateTime& date) const;
    // Whole days from the day of `first` to the day of `second`; none for invalid dates.
    std::optional<qint64> daysFromDayToDay(const QDateTime& first, const QDateTime& second) const;

private:
    QTimeZone zone;
};

} // namespace platform
