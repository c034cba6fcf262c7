/*
 * Splits a number of seconds into hours, minutes and seconds and has ICU write the parts as one
 * phrase in the narrow style of the current Qt locale.
 */
#include "Vellora/app/sections/rate/DurationText.h"

#include <QtCore/QLocale>

#include <unicode/locid.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/unistr.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace vellora {

QString abbreviatedDuration(double seconds)
{
    // Beyond a century of seconds the figure means nothing to a viewer.
    const double bounded = std::isfinite(seconds) ? std::min(std::max(seconds, 0.0), 3.2e9) : 0.0;
    // Rounding comes before the split so that a carry reaches the higher units: 3599.6 becomes
    // 3600 and gives 1, 0, 0, not 59 minutes and 60 seconds.
    const auto total = static_cast<std::int64_t>(std::llround(bounded));
    const std::int64_t parts[] = {total / 3600, total / 60 % 60, total % 60};

    // ICU functions return at once when the status already holds a failure, so the one test after
    // formatting covers the steps before it.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(QLocale().name().toStdString().c_str());
    icu::MeasureFormat formatter(locale, UMEASFMT_WIDTH_NARROW, status);
    const icu::MeasureUnit units[] = {icu::MeasureUnit::getHour(), icu::MeasureUnit::getMinute(), icu::MeasureUnit::getSecond()};
    std::vector<icu::Measure> measures;
    // A Measure adopts the unit it is given and deletes it, hence the fresh heap copy.
    for (std::size_t at = 0; at < 3; ++at) {
        // Zero units are left out, except the seconds of no time at all.
        if (parts[at] != 0 || (at == 2 && measures.empty()))
            measures.emplace_back(icu::Formattable(static_cast<std::int64_t>(parts[at])), new icu::MeasureUnit(units[at]), status);
    }
    icu::UnicodeString text;
    icu::FieldPosition position;
    formatter.formatMeasures(measures.data(), static_cast<int32_t>(measures.size()), text, position, status);
    if (U_FAILURE(status))
        return {};
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace vellora
