/*
 * Formats a date through ICU in its default locale, or as ISO text when ICU gives no formatter.
 */
#include "Vellora/app/profiles/MediumDateTimeText.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace vellora {

QString mediumDateTimeText(const QDateTime& date)
{
    const std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kMedium, icu::Locale::getDefault()));
    if (!formatter)
        return date.toString(Qt::ISODate);
    icu::UnicodeString text;
    formatter->format(static_cast<UDate>(date.toMSecsSinceEpoch()), text);
    // Both sides hold UTF-16 units; the length is passed because the buffer need not end in a
    // zero.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace vellora
