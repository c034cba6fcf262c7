/*
 * Expands printf-style formats with typed arguments instead of C varargs. formatString() copies
 * literal text and, at each percent sign, has readSpecifier() parse the flags, width, precision
 * and conversion; formatted() then converts the argument to what the conversion letter asks for,
 * and withSign() and padded() finish the text. Since an argument carries its own type, a mismatch
 * such as a real given to "%d" is converted rather than misread. The scanner's position tells the
 * main loop where to go on.
 */
#include "Platform/foundation/StringFormat.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace platform {

namespace {

struct Specifier {
    // Counted from 1, as in "%2$d"; unset means the next argument in order.
    std::optional<int> position;
    bool leftAligned = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool zeroPadded = false;
    bool grouped = false;
    int width = 0;
    std::optional<int> precision;
    QChar conversion;
};

class SpecifierScanner {
public:
    SpecifierScanner(const QString& scanned, qsizetype start) : text(scanned), index(start) {}

    bool atEnd() const { return index >= text.size(); }
    // The null character at the end matches no flag, digit or point, so callers may compare
    // without checking for the end first.
    QChar peek() const { return atEnd() ? QChar() : text.at(index); }
    qsizetype position() const { return index; }
    void advance() { ++index; }
    void rewind(qsizetype to) { index = to; }

    std::optional<int> number()
    {
        if (atEnd() || !peek().isDigit())
            return std::nullopt;
        int value = 0;
        while (!atEnd() && peek().isDigit()) {
            // Capping at every step keeps the int from overflowing on long digit runs, while the
            // remaining digits are still consumed.
            value = std::min(value * 10 + peek().digitValue(), 100'000);
            advance();
        }
        return value;
    }

private:
    // Held by reference, so the format string must outlive the scanner.
    const QString& text;
    qsizetype index;
};

// Reads the specifier after a "%"; none when the text ends inside it.
std::optional<Specifier> readSpecifier(SpecifierScanner& scanner)
{
    Specifier specifier;
    const qsizetype start = scanner.position();
    if (const auto digits = scanner.number(); digits && scanner.peek() == u'$') {
        scanner.advance();
        specifier.position = *digits;
    } else {
        // The digits were not a position, so they are read again: in "%05d" the 0 has to be seen
        // as a flag before 5 is taken as the width.
        scanner.rewind(start);
    }
    for (bool reading = true; reading && !scanner.atEnd();) {
        switch (scanner.peek().unicode()) {
        case u'-': specifier.leftAligned = true; break;
        case u'+': specifier.plusSign = true; break;
        case u' ': specifier.spaceSign = true; break;
        case u'0': specifier.zeroPadded = true; break;
        case u'\'': specifier.grouped = true; break;
        case u'#': break;
        // Here continue goes back to the loop condition and skips the advance below, leaving this
        // character for the width.
        default: reading = false; continue;
        }
        scanner.advance();
    }
    specifier.width = scanner.number().value_or(0);
    if (scanner.peek() == u'.') {
        scanner.advance();
        // A point without digits means precision 0, so "%.f" prints no decimals.
        specifier.precision = scanner.number().value_or(0);
    }
    // Length modifiers such as "ll" are passed over, as the argument already knows its type.
    while (!scanner.atEnd() && QStringView(u"hlqLztj").contains(scanner.peek()))
        scanner.advance();
    if (scanner.atEnd())
        return std::nullopt;
    specifier.conversion = scanner.peek();
    scanner.advance();
    return specifier;
}

std::int64_t asInteger(const FormatArgument& argument)
{
    if (const auto* integer = std::get_if<std::int64_t>(&argument))
        return *integer;
    // Casting a real outside the 64-bit range is undefined, so the bound stays just under 2^63,
    // about 9.22e18. Larger values, infinities and NaN become 0; others lose their fraction, 3.9
    // giving 3.
    if (const auto* real = std::get_if<double>(&argument))
        return std::isfinite(*real) && std::fabs(*real) < 9.2e18 ? static_cast<std::int64_t>(*real) : 0;
    return std::get<QString>(argument).toLongLong();
}

double asReal(const FormatArgument& argument)
{
    if (const auto* real = std::get_if<double>(&argument))
        return *real;
    if (const auto* integer = std::get_if<std::int64_t>(&argument))
        return static_cast<double>(*integer);
    return std::get<QString>(argument).toDouble();
}

QString asText(const FormatArgument& argument)
{
    if (const auto* text = std::get_if<QString>(&argument))
        return *text;
    if (const auto* integer = std::get_if<std::int64_t>(&argument))
        return QString::number(*integer);
    // Seventeen significant digits are enough to read the same double back, at the price of 0.1
    // showing as 0.10000000000000001.
    return QString::number(std::get<double>(argument), 'g', 17);
}

// Exactly rounded, as printf rounds, whatever the process's C locale says.
QString realDigits(double magnitude, char16_t conversion, int precision, const QLocale& locale)
{
    const QChar lower = QChar(conversion).toLower();
    const auto format = lower == u'f' ? std::chars_format::fixed : lower == u'e' ? std::chars_format::scientific : std::chars_format::general;
    std::array<char, 1024> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, format, precision);
    if (error != std::errc())
        return {};
    QString digits = QString::fromLatin1(buffer.data(), end - buffer.data());
    digits.replace(u'.', locale.decimalPoint());
    // std::to_chars writes lower case, so capital conversions raise the exponent letter and also
    // "inf" and "nan".
    return QChar(conversion).isUpper() ? digits.toUpper() : digits;
}

QString withSign(QString digits, bool negative, const Specifier& specifier, const QLocale& locale)
{
    // The minus sign comes first, then the plus flag, then the space flag, so "% +d" of 5 gives
    // "+5".
    if (negative)
        return locale.negativeSign() + digits;
    if (specifier.plusSign)
        return locale.positiveSign() + digits;
    if (specifier.spaceSign)
        return u' ' + digits;
    return digits;
}

QString padded(QString text, const Specifier& specifier, bool numeric)
{
    const qsizetype missing = specifier.width - text.size();
    if (missing <= 0)
        return text;
    // Left alignment wins over zero padding, since zeros added on the right would change the
    // number.
    if (specifier.leftAligned)
        return text + QString(missing, u' ');
    if (numeric && specifier.zeroPadded) {
        const qsizetype signLength = (!text.isEmpty() && !text.front().isDigit()) ? 1 : 0;
        return text.left(signLength) + QString(missing, u'0') + text.mid(signLength);
    }
    return QString(missing, u' ') + text;
}

QString formatted(const Specifier& specifier, const FormatArgument& argument, const QLocale& baseLocale)
{
    QLocale locale = baseLocale;
    // Separators between thousands appear only with the apostrophe flag.
    locale.setNumberOptions(specifier.grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    const char16_t conversion = specifier.conversion.unicode();
    switch (conversion) {
    case u'd':
    case u'i':
    case u'u': {
        const std::int64_t value = asInteger(argument);
        // Negating as unsigned also works for the smallest value, whose magnitude 2^63 does not
        // fit a signed 64-bit integer.
        const auto magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        return padded(withSign(locale.toString(static_cast<qulonglong>(magnitude)), value < 0, specifier, locale), specifier, true);
    }
    case u'x':
    case u'X':
    case u'o': {
        // Negative values show their 64-bit two's complement: -1 in hexadecimal is sixteen f's.
        QString digits = QString::number(static_cast<qulonglong>(asInteger(argument)), conversion == u'o' ? 8 : 16);
        if (conversion == u'X')
            digits = digits.toUpper();
        return padded(digits, specifier, true);
    }
    case u'c':
        return padded(QString(QChar(static_cast<char16_t>(asInteger(argument)))), specifier, false);
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G': {
        const double value = asReal(argument);
        const QString digits = realDigits(std::fabs(value), conversion, specifier.precision.value_or(6), locale);
        // The sign bit rather than a comparison with zero keeps the minus of -0.0, and NaN gets
        // none. Infinities and NaN are not treated as numeric, so they are padded with spaces even
        // when zeros are asked for.
        return padded(withSign(digits, std::signbit(value) && !std::isnan(value), specifier, locale), specifier, std::isfinite(value));
    }
    case u'@':
    case u's':
    case u'S': {
        QString text = asText(argument);
        // Precision shortens "%s" and "%S" text, "%.3s" of "abcdef" giving "abc", but has no
        // effect on "%@".
        if (specifier.precision && conversion != u'@')
            text.truncate(*specifier.precision);
        return padded(text, specifier, false);
    }
    default:
        return {};
    }
}

} // namespace

QString formatString(const QString& format, const std::vector<FormatArgument>& arguments, const QLocale& locale)
{
    QString result;
    result.reserve(format.size());
    std::size_t nextArgument = 0;
    qsizetype index = 0;
    while (index < format.size()) {
        const qsizetype percent = format.indexOf(u'%', index);
        if (percent < 0) {
            result += QStringView(format).mid(index);
            break;
        }
        result += QStringView(format).mid(index, percent - index);
        if (percent + 1 < format.size() && format.at(percent + 1) == u'%') {
            result += u'%';
            index = percent + 2;
            continue;
        }
        SpecifierScanner scanner(format, percent + 1);
        const auto specifier = readSpecifier(scanner);
        // An unknown conversion is copied as written and uses up no argument; a specifier cut off
        // by the end of the text takes the rest with it.
        if (!specifier || !QStringView(u"diuxXocfFeEgG@sS").contains(specifier->conversion)) {
            const qsizetype end = specifier ? scanner.position() : format.size();
            result += QStringView(format).mid(percent, end - percent);
            index = end;
            continue;
        }
        index = scanner.position();
        // A numbered specifier leaves the running count alone, so "%2$@ %@" takes the second
        // argument and then the first. Position 0 is treated as 1, which keeps the index from
        // wrapping round.
        const std::size_t argumentIndex = specifier->position ? static_cast<std::size_t>(std::max(*specifier->position, 1) - 1) : nextArgument++;
        // A specifier without a matching argument adds nothing to the result.
        if (argumentIndex < arguments.size())
            result += formatted(*specifier, arguments[argumentIndex], locale);
    }
    return result;
}

} // namespace platform
