#include "Corvane/foundation/dates/DateFormatter.h"

#include <QtCore/QTimeZone>

namespace corvane {

QString DateFormatter::string(const QDateTime& date) const
{
    return QLocale().toString(date.toTimeZone(QTimeZone::systemTimeZone()), pattern);
}

std::optional<QDateTime> DateFormatter::date(const QString& text) const
{
    QDateTime parsed = QLocale().toDateTime(text, pattern);
    if (!parsed.isValid())
        return std::nullopt;
    parsed.setTimeZone(QTimeZone::systemTimeZone());
    return parsed;
}

} // namespace corvane
