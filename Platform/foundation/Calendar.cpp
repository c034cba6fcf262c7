#include "Platform/foundation/Calendar.h"

#include <utility>

namespace platform {

Calendar::Calendar(QTimeZone timeZone)
    : zone(std::move(timeZone))
{
}

Calendar Calendar::current()
{
    return Calendar(QTimeZone::systemTimeZone());
}

std::optional<QDateTime> Calendar::dateByAddingDays(qint64 days, const QDateTime& date) const
{
    if (!date.isValid())
        return std::nullopt;
    const QDateTime local = date.toTimeZone(zone);
    const QDate day = local.date().addDays(days);
    if (!day.isValid())
        return std::nullopt;
    QDateTime moved(day, local.time(), zone);
    if (!moved.isValid()) {
        // The clock time falls in a gap: keep the distance from the day's
        // start, which lands as far past the gap as the time was into it.
        const QDateTime dayStart = day.startOfDay(zone);
        if (!dayStart.isValid())
            return std::nullopt;
        moved = dayStart.addMSecs(local.time().msecsSinceStartOfDay());
    }
    return moved;
}

std::optional<qint64> Calendar::daysFromDayToDay(const QDateTime& first, const QDateTime& second) const
{
    if (!first.isValid() || !second.isValid())
        return std::nullopt;
    return first.toTimeZone(zone).date().daysTo(second.toTimeZone(zone).date());
}

} // namespace platform
