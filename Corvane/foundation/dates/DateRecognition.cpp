#include "Corvane/foundation/dates/DateRecognition.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

#include <unicode/datefmt.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace corvane {

namespace {

// Every space separator made a plain space: the locale's forms put a narrow
// no-break space before "PM", which nobody types.
icu::UnicodeString withPlainSpaces(const icu::UnicodeString& text)
{
    icu::UnicodeString plain(text);
    for (int32_t index = 0; index < plain.length(); ++index) {
        if (QChar(plain.charAt(index)).category() == QChar::Separator_Space)
            plain.setCharAt(index, u' ');
    }
    return plain;
}

// The whole text is read by the locale's form for these styles; the calendar
// is strict, so February 30 is no date.
bool readsWhole(const icu::UnicodeString& text, icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle, const icu::Locale& locale)
{
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, locale));
    auto* patterned = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (patterned == nullptr)
        return false;
    icu::UnicodeString pattern;
    patterned->applyPattern(withPlainSpaces(patterned->toPattern(pattern)));
    patterned->setLenient(false);
    icu::ParsePosition position(0);
    patterned->parse(text, position);
    return position.getErrorIndex() < 0 && position.getIndex() == text.length();
}

bool readsInCurrentLocale(const QString& text)
{
    const QLocale current;
    // Qt's C locale is ICU's plain POSIX English.
    const QString name = current.language() == QLocale::C ? QStringLiteral("en_US_POSIX") : current.name();
    const icu::Locale locale(name.toUtf8().constData());
    const icu::UnicodeString plain
        = withPlainSpaces(icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int32_t>(text.size())));
    using Style = icu::DateFormat;
    for (const auto dateStyle : {Style::kFull, Style::kLong, Style::kMedium, Style::kShort}) {
        for (const auto timeStyle : {Style::kNone, Style::kFull, Style::kLong, Style::kMedium, Style::kShort}) {
            if (readsWhole(plain, dateStyle, timeStyle, locale))
                return true;
        }
    }
    return false;
}

} // namespace

bool isOneDate(const QString& text)
{
    // The locale's forms skip white space at the start, which is not part of a date.
    if (text.isEmpty() || text.front().isSpace())
        return false;
    return QDateTime::fromString(text, Qt::ISODateWithMs).isValid() || readsInCurrentLocale(text);
}

} // namespace corvane
