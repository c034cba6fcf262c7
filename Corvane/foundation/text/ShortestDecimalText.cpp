/*
 * Turns a double into text: NaN and the infinities are spelled out first, then std::to_chars
 * writes fixed or scientific digits depending on the magnitude.
 */
#include "Corvane/foundation/text/ShortestDecimalText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace corvane {

QString shortestDecimalText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // Plain digits from 1e-4 up to 2^54, an exponent outside.
    const double magnitude = std::abs(value);
    // Zero needs its own test because it lies below 1e-4; 0.00005 fails both and becomes "5e-05".
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude <= 18014398509481984.0);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
    // Fixed digits for 1.0 are just "1", so whole values get their fraction here.
    if (plain && !text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace corvane
