/*
 * Formats single values as text for the settings rows. Numbers and rectangles get a fixed
 * printf-style form, while yes, no and absent values go through the text localizer. Each function
 * depends only on its argument and the localization in effect.
 */
#include "Vellora/model/KeyValueEntry.h"

#include "Vellora/model/TextLocalizer.h"

#include "Corvane/foundation/text/DoubleExtensions.h"
#include "Corvane/foundation/text/RealNumber.h"
#include "Corvane/foundation/text/StringHelpers.h"

#include <cmath>

namespace vellora {

namespace {

// The one text for an absent rectangle, address or metadata string, so that they read alike.
QString none()
{
    return TextLocalizer::localize(QStringLiteral("ProfileNone"));
}

} // namespace

QString KeyValueEntry::formatInteger(std::int64_t value)
{
    return QString::number(value);
}

QString KeyValueEntry::formatRounded(double value)
{
    // The range is tested before converting, since an out-of-range real has no defined integer
    // result. The lower bound itself is allowed because -2^63 fits in 64 bits; 2.5 gives 3 and
    // -2.5 gives -3.
    const double rounded = std::round(value);
    // 2^63 is exact in a double; anything from there on has no 64-bit form.
    if (!std::isfinite(rounded) || rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0)
        return QStringLiteral("-");
    return formatInteger(corvane::roundInt(value));
}

QString KeyValueEntry::formatDouble(double value)
{
    return QString::asprintf("%.2f", value);
}

QString KeyValueEntry::formatPercent(double value)
{
    // The rows' own fallback: the value as stored, not scaled to a hundred.
    if (auto text = corvane::localizedPercent(value))
        return *std::move(text);
    return QString::asprintf("%.2f%%", value);
}

QString KeyValueEntry::formatRect(const std::optional<platform::Rect>& rect)
{
    if (!rect)
        return none();
    return QString::asprintf("x:%.2f y:%.2f w:%.2f h:%.2f", rect->origin.x, rect->origin.y, rect->width(), rect->height());
}

QString KeyValueEntry::formatURL(const std::optional<QUrl>& url)
{
    // Full encoding keeps reserved and non-ASCII characters percent-encoded, so a space shows as
    // %20.
    return url ? url->toString(QUrl::FullyEncoded) : none();
}

QString KeyValueEntry::formatMetadata(const std::optional<QString>& text)
{
    // Presence is tested first, so the text is read only when there is one.
    return text && corvane::nonBlank(*text) ? *text : none();
}

QString KeyValueEntry::formatBool(bool value)
{
    return TextLocalizer::localize(value ? QStringLiteral("ProfileKeyYes") : QStringLiteral("ProfileKeyNo"));
}

} // namespace vellora
