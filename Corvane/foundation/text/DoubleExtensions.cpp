/*
 * Formats a ratio as percent text with ICU, in the locale that QLocale currently has as default,
 * and falls back to a plain number when ICU gives nothing.
 */
#include "Corvane/foundation/text/DoubleExtensions.h"

#include "Corvane/foundation/text/RealNumber.h"

#include <QtCore/QLocale>

#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <memory>
#include <string>

namespace corvane {

std::optional<QString> localizedPercent(double value)
{
    // The application's current locale is QLocale's default.
    const icu::Locale locale(QLocale().name().toStdString().c_str());
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> formatter(icu::NumberFormat::createPercentInstance(locale, status));
    if (U_SUCCESS(status) && formatter) {
        icu::UnicodeString text;
        // ICU's percent style multiplies by 100 itself, so the ratio is passed unscaled.
        formatter->format(value, text);
        if (!text.isEmpty())
            return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
    }
    return std::nullopt;
}

QString formatPercent(double value)
{
    // The fallback is built on every call, even when unused. There 0.256 becomes 25.6, is cut to
    // 25 and reads "25 %".
    return localizedPercent(value).value_or(QString::number(intValue(value * 100)) + QStringLiteral(" %"));
}

} // namespace corvane
