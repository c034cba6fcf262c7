/*
 * Turns offsets counted in user-perceived characters into UTF-16 positions, then cuts, inserts or
 * parses at those positions. Each operation builds a Characters table from the text it is given,
 * so even reading one character costs a pass over the whole text, and the table is valid only
 * until that text changes. The plain operations rely on position to end the process on a bad
 * offset; the others clamp or test the offset first, so they never reach that exit.
 */
#include "Corvane/foundation/text/StringOffsets.h"

#include "Corvane/foundation/text/CharacterBoundaries.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace corvane {

namespace {

[[noreturn]] void outOfRange(qsizetype offset, qsizetype count)
{
    qFatal("String offset %lld out of range 0...%lld", static_cast<long long>(offset), static_cast<long long>(count));
}

// A text's character boundaries and count, checked against offsets.
struct Characters {
    explicit Characters(const QString& text)
        : boundaries(characterBoundaries(text))
    {
    }

    // The table holds the start of each character plus the end of the text, one entry more than
    // there are characters: "ab" has 0, 1, 2 and counts 2.
    qsizetype count() const { return static_cast<qsizetype>(boundaries.size()) - 1; }

    // The UTF-16 position of a character offset in 0...count.
    qsizetype position(qsizetype offset) const
    {
        if (offset < 0 || offset > count())
            outOfRange(offset, count());
        return boundaries[static_cast<std::size_t>(offset)];
    }

    qsizetype positionOfCharacter(qsizetype offset) const
    {
        // An offset equal to the count is a valid position but has no character after it, so it is
        // refused here. Negative offsets go on to position, which refuses them.
        if (offset >= count())
            outOfRange(offset, count() - 1);
        return position(offset);
    }

    platform::IndexRange positions(platform::IndexRange range) const
    {
        // Tested separately because both ends of a reversed range can lie inside the text and
        // would give a negative length.
        if (range.lower > range.upper)
            outOfRange(range.lower, range.upper);
        return {static_cast<int>(position(range.lower)), static_cast<int>(position(range.upper))};
    }

    // The UTF-16 range, or nothing when `range` is not inside the text.
    std::optional<platform::IndexRange> safePositions(platform::IndexRange range) const
    {
        // Together these tests keep both ends within 0...count, so the call to positions below
        // cannot end the process.
        if (range.lower < 0 || range.upper > count() || range.lower > range.upper)
            return std::nullopt;
        return positions(range);
    }

    std::vector<qsizetype> boundaries;
};

QString slice(const QString& text, platform::IndexRange positions)
{
    return text.mid(positions.lower, positions.count());
}

// Text to double always uses the C form, whatever the process locale.
locale_t cLocale()
{
    // Created on first use and kept until the process ends; callers must not free it.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

} // namespace

qsizetype startIntIndexToStringIndex(const QString& text, qsizetype offset)
{
    return Characters(text).position(offset);
}

qsizetype endIntIndexToStringIndex(const QString& text, qsizetype offsetFromEnd)
{
    const Characters characters(text);
    // Tested here so that the message names the caller's value: -1 on 5 characters would otherwise
    // be reported as 6.
    if (offsetFromEnd < 0)
        outOfRange(offsetFromEnd, characters.count());
    return characters.position(characters.count() - offsetFromEnd);
}

platform::IndexRange rangeToStringRange(const QString& text, platform::IndexRange range)
{
    return Characters(text).positions(range);
}

void insert(QString& text, const QString& character, qsizetype offset)
{
    text.insert(Characters(text).position(offset), character);
}

QString remove(QString& text, qsizetype offset)
{
    // Both positions are read before the text changes, since the table would no longer match it. A
    // letter with a separate combining accent has length 2 here, and both units go together.
    const Characters characters(text);
    const auto start = characters.positionOfCharacter(offset);
    const auto length = characters.position(offset + 1) - start;
    auto removed = text.mid(start, length);
    text.remove(start, length);
    return removed;
}

QString removeFirstChar(QString& text)
{
    return remove(text, 0);
}

QString removeLastChar(QString& text)
{
    // An empty text gives offset -1, which position refuses, so this ends the process just as
    // removeFirstChar does.
    return remove(text, Characters(text).count() - 1);
}

void removeSubrange(QString& text, platform::IndexRange range)
{
    const auto positions = Characters(text).positions(range);
    text.remove(positions.lower, positions.count());
}

QString substring(const QString& text, platform::IndexRange range)
{
    return slice(text, Characters(text).positions(range));
}

QString substringTo(const QString& text, qsizetype count)
{
    return text.left(Characters(text).position(count));
}

QString substringFrom(const QString& text, qsizetype offset)
{
    return text.mid(Characters(text).position(offset));
}

QString safeSubstringTo(const QString& text, qsizetype count)
{
    const Characters characters(text);
    // For 3 characters, a count of -2 becomes 0 and gives an empty text, and 9 becomes 3 and gives
    // the whole text.
    return text.left(characters.position(std::clamp<qsizetype>(count, 0, characters.count())));
}

QString safeSubstringFrom(const QString& text, qsizetype offset)
{
    const Characters characters(text);
    return text.mid(characters.position(std::clamp<qsizetype>(offset, 0, characters.count())));
}

std::optional<QString> safeChar(const QString& text, qsizetype offset)
{
    const Characters characters(text);
    if (offset < 0 || offset >= characters.count())
        return std::nullopt;
    const auto start = characters.position(offset);
    return text.mid(start, characters.position(offset + 1) - start);
}

std::optional<std::int64_t> safeInt(const QString& text, platform::IndexRange range)
{
    const auto positions = Characters(text).safePositions(range);
    if (!positions || range.count() == 0)
        return std::nullopt;
    auto digits = slice(text, *positions);
    const bool negative = digits.startsWith(u'-');
    // std::from_chars accepts no plus sign, so either sign is taken off and only a minus is put
    // back. One sign at most is removed: "+-5" leaves "-5", which fails the digit test.
    if (negative || digits.startsWith(u'+'))
        digits.remove(0, 1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar digit) { return digit >= u'0' && digit <= u'9'; }))
        return std::nullopt;
    // Parsed with its sign so that the most negative value fits.
    const std::string ascii = (negative ? QStringLiteral("-") : QString()).append(digits).toStdString();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Overflow arrives here as an error: 9223372036854775808 is one above the largest value and
    // gives nothing.
    if (error != std::errc() || end != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}

std::optional<double> safeDouble(const QString& text, platform::IndexRange range)
{
    const auto positions = Characters(text).safePositions(range);
    if (!positions || range.count() == 0)
        return std::nullopt;
    const auto number = slice(text, *positions);
    // strtod_l skips leading white space by itself, so " 1.5" would pass the length test below.
    // The range is known not to be empty, so front() has a character to read.
    if (number.front().isSpace())
        return std::nullopt;
    const std::string utf8 = number.toStdString();
    char* end = nullptr;
    const double value = strtod_l(utf8.c_str(), &end, cLocale());
    // The end pointer shows where parsing stopped: "1.5x" stops one byte early and is refused.
    // Comparing with the size also refuses a number followed by an embedded null.
    if (end != utf8.c_str() + utf8.size())
        return std::nullopt;
    return value;
}

} // namespace corvane
