#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace corvane {

// Dates written and read with one pattern ("yyyy:MM:dd HH:mm:ss"), in the
// user's locale and the system's time zone.
class DateFormatter {
public:
    explicit DateFormatter(QString format) : pattern(std::move(format)) {}

    const QString& format() const { return pattern; }
    QString string(const QDateTime& date) const;
    // None for a text that does not follow the pattern.
    std::optional<QDateTime> date(const QString& text) const;

private:
    QString pattern;
};

} // namespace corvane
