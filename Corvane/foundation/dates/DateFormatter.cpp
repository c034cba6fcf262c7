/*
 * Turns dates into text and text into dates through ICU, using the pattern held by the object.
 * Both directions build a new ICU formatter on each call, so a changed default locale or system
 * time zone takes effect at the next call. A pattern ICU cannot read gives an empty string when
 * writing and none when reading.
 */
#include "Corvane/foundation/dates/DateFormatter.h"

#include <QtCore/QTimeZone>

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace corvane {

namespace {

// Copies UTF-16 units by explicit length, so an embedded null character does not cut the text
// short.
icu::UnicodeString unicode(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size()));
}

// A formatter of `pattern` in the current locale and the system's time zone;
// nullptr when ICU cannot read the pattern.
std::unique_ptr<icu::SimpleDateFormat> makeFormat(const QString& pattern)
{
    const QLocale locale;
    // Qt's C locale is ICU's plain POSIX English.
    const QString name = locale.language() == QLocale::C ? QStringLiteral("en_US_POSIX") : locale.name();
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(unicode(pattern), icu::Locale(name.toUtf8().constData()), status);
    if (U_FAILURE(status))
        return nullptr;
    // adoptTimeZone takes ownership of the raw pointer, so it must not be deleted here.
    format->adoptTimeZone(icu::TimeZone::createTimeZone(unicode(QString::fromUtf8(QTimeZone::systemTimeZoneId()))));
    // Strict reading rejects impossible fields; a lenient calendar would roll February 30, 2026
    // over to March 2.
    format->setLenient(false);
    return format;
}

} // namespace

QString DateFormatter::string(const QDateTime& date) const
{
    const auto format = makeFormat(pattern);
    if (!format || !date.isValid())
        return {};
    icu::UnicodeString text;
    format->format(static_cast<UDate>(date.toMSecsSinceEpoch()), text);
    // ICU's buffer need not end in a null character, so the length has to be passed along.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

std::optional<QDateTime> DateFormatter::date(const QString& text) const
{
    const auto format = makeFormat(pattern);
    if (!format)
        return std::nullopt;
    const icu::UnicodeString source = unicode(text);
    icu::ParsePosition position(0);
    // Fields the pattern lacks take the calendar's 1970 defaults: "3:30 PM" read with "h:mm a" in
    // English is 15:30 on January 1, 1970.
    const UDate parsed = format->parse(source, position);
    // ICU accepts a matching prefix and ignores the rest, so the end position is checked too.
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(parsed), QTimeZone::systemTimeZone());
}

} // namespace corvane
