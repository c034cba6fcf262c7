/*
 * Finds the extent of a number by hand, then hands exactly that slice to strtod_l. The stored
 * location moves only after a number has been recognised, so a failed scan leaves even the skipped
 * white space unread.
 */
#include "Platform/foundation/Scanner.h"

#include <QtCore/QtGlobal>

#include <cstdlib>
#include <locale.h>
#include <string>
#include <utility>

namespace platform {

namespace {

bool isAsciiDigit(QChar character)
{
    // QChar::isDigit() would also accept digits of other scripts, which strtod_l does not read.
    return character >= u'0' && character <= u'9';
}

// The process locale follows the user's; numbers in text always use the C form.
locale_t cLocale()
{
    // Created on first use and kept for the life of the process, so it is never freed.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

Scanner::Scanner(QString scannedText)
    : text(std::move(scannedText))
{
}

void Scanner::setScanLocation(qsizetype newLocation)
{
    if (newLocation < 0 || newLocation > text.size())
        qFatal("Scanner location out of range");
    location = newLocation;
}

bool Scanner::isAtEnd() const
{
    return skippedLocation() == text.size();
}

qsizetype Scanner::skippedLocation() const
{
    auto position = location;
    while (position < text.size() && text[position].isSpace())
        ++position;
    return position;
}

std::optional<double> Scanner::scanDouble()
{
    const auto start = skippedLocation();
    auto position = start;
    const auto digitsFrom = [&](qsizetype from) {
        auto end = from;
        while (end < text.size() && isAsciiDigit(text[end]))
            ++end;
        return end;
    };
    if (position < text.size() && (text[position] == u'+' || text[position] == u'-'))
        ++position;
    const auto integerEnd = digitsFrom(position);
    auto end = integerEnd;
    bool hasDigits = integerEnd > position;
    if (end < text.size() && text[end] == u'.') {
        const auto fractionEnd = digitsFrom(end + 1);
        // Digits on either side of the point suffice: "5." and ".5" are numbers, "." alone is not.
        hasDigits = hasDigits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!hasDigits)
        return std::nullopt;
    if (end < text.size() && (text[end] == u'e' || text[end] == u'E')) {
        auto exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == u'+' || text[exponent] == u'-'))
            ++exponent;
        const auto exponentEnd = digitsFrom(exponent);
        // An exponent without digits is left unread: "2em" gives 2 and stops before the "e".
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    const std::string number = text.mid(start, end - start).toStdString();
    location = end;
    return strtod_l(number.c_str(), nullptr, cLocale());
}

} // namespace platform
