/*
 * Reads and writes colours as hexadecimal text. Reading packs the digits into one integer, then
 * cuts the components out by shifts chosen from the digit count; writing goes through
 * truncatedByte for each component.
 */
#include "Corvane/graphics/RGBA.h"

#include "Corvane/graphics/ColorComponents.h"
#include "Platform/foundation/Diagnostics.h"

#include <cstdint>
#include <cstdio>

namespace corvane {

namespace {

// Only ASCII digits and letters count; -1 marks any other character.
int hexDigit(QChar character)
{
    const char16_t code = character.unicode();
    if (code >= u'0' && code <= u'9')
        return code - u'0';
    if (code >= u'a' && code <= u'f')
        return code - u'a' + 10;
    if (code >= u'A' && code <= u'F')
        return code - u'A' + 10;
    return -1;
}

// Truncated toward zero (0.5 gives 127); out-of-range and non-finite
// components are held to a byte rather than left undefined.
int truncatedByte(double component)
{
    const double scaled = component * 255.0;
    // NaN fails both comparisons and ends as 0, while positive infinity gives 255.
    return scaled >= 0 && scaled <= 255 ? static_cast<int>(scaled) : (scaled > 255 ? 255 : 0);
}

} // namespace

std::optional<RGBA> RGBA::fromHexString(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (!trimmed.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const QStringView digits = trimmed.mid(1);
    std::uint64_t v = 0;
    for (const QChar character : digits) {
        const int digit = hexDigit(character);
        // Returns before the digit count is looked at, so a bad character never causes the
        // diagnostic.
        if (digit < 0)
            return std::nullopt;
        // Beyond 16 digits the earliest ones are shifted out, but the switch below refuses such
        // lengths anyway.
        v = (v << 4) | static_cast<std::uint64_t>(digit);
    }
    if (digits.isEmpty())
        return std::nullopt;
    // Dividing by 15 equals doubling the digit: 8 / 15 is the same as 0x88 / 255.
    const auto nibble = [&](int shift) { return static_cast<double>((v >> shift) & 0xF) / 15.0; };
    const auto byte = [&](int shift) { return static_cast<double>((v >> shift) & 0xFF) / 255.0; };
    switch (digits.size()) {
    // "#f80" packs to 0xF80, so the shifts yield 15, 8 and 0, or r = 1, g = 8/15, b = 0.
    case 3: return RGBA{nibble(8), nibble(4), nibble(0), 1};
    case 4: return RGBA{nibble(12), nibble(8), nibble(4), nibble(0)};
    case 6: return RGBA{byte(16), byte(8), byte(0), 1};
    case 8: return RGBA{byte(24), byte(16), byte(8), byte(0)};
    default:
        platform::reportDiagnostic(platform::DiagnosticStream::standardOutput,
            "Invalid hex string, number of chars after '#' should be either 3, 4, 6 or 8");
        return std::nullopt;
    }
}

QString RGBA::hexString() const
{
    const auto truncated = truncatedByte;
    char text[16];
    // The comparison is exact: alpha 0.999 still writes its byte, FE.
    if (a == 1.0)
        std::snprintf(text, sizeof text, "#%02x%02x%02x", truncated(r), truncated(g), truncated(b));
    else
        std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", truncated(r), truncated(g), truncated(b), truncated(a));
    return QString::fromLatin1(text).toUpper();
}

QString RGBA::description() const
{
    return colorDescription("RGBA", {r, g, b, a});
}

} // namespace corvane
