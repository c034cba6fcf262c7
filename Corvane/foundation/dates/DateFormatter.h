#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace corvane {

// Dates written and read with one pattern in the Unicode date-pattern syntax
// ("yyyy:MM:dd HH:mm:ss", "EEE d MMM y", "h:mm a"; text between single quotes
// is kept as it is), in the current locale (QLocale's default) and the
// system's time zone.
class DateFormatter {
public:
    explicit DateFormatter(QString format) : pattern(std::move(format)) {}

    const QString& format() const { return pattern; }
    // Empty for an invalid date.
    QString string(const QDateTime& date) const;
    // None for a text that does not follow the pattern to its end.
    std::optional<QDateTime> date(const QString& text) const;

private:
    QString pattern;
};

} // namespace corvane
