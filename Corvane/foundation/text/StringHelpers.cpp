/*
 * Tests, trims, shortens, renames and compares texts. Shortening and prefix or suffix matching
 * count characters, not UTF-16 units: they rely on characterBoundaries giving the UTF-16 offset of
 * each character plus the end of the text, so its size less one is the character count and no cut
 * splits a character. Matching and the subsequence search treat canonically equal spellings as the
 * same. The replace functions edit in place, and the copying variants call them on a copy.
 */
#include "Corvane/foundation/text/StringHelpers.h"

#include "Corvane/foundation/text/CharacterBoundaries.h"
#include "Corvane/foundation/text/StringMatching.h"

#include <QtCore/QDir>
#include <QtCore/QHash>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace corvane {

namespace {

const QString ellipsis = QStringLiteral("...");

// Tab and the space separators (Zs); all of them are in the BMP.
bool isWhitespace(QChar character)
{
    return character == u'\t' || character.category() == QChar::Separator_Space;
}

// Also line breaks: U+000A-U+000D, U+0085 and the line and paragraph separators.
bool isWhitespaceOrNewline(QChar character)
{
    const auto unit = character.unicode();
    return isWhitespace(character) || (unit >= 0x0A && unit <= 0x0D) || unit == 0x85 || character.category() == QChar::Separator_Line
        || character.category() == QChar::Separator_Paragraph;
}

// The direct comparison spares the normalising when the spellings agree. Otherwise form C decides,
// so "é" as one code point equals "e" followed by a combining accent.
bool canonicallyEqual(QStringView first, const QString& second)
{
    return first == second || first.toString().normalized(QString::NormalizationForm_C) == second.normalized(QString::NormalizationForm_C);
}

// The UTF-16 length of the characters of `text` that match `prefix`.
std::optional<qsizetype> matchedPrefixLength(const QString& text, const QString& prefix)
{
    const auto prefixCount = characterCount(prefix);
    const auto boundaries = characterBoundaries(text);
    if (static_cast<qsizetype>(boundaries.size()) - 1 < prefixCount)
        return std::nullopt;
    // The cut is found by character count, not by prefix.size(), because equal characters can
    // differ in length: a one-unit "é" as prefix can match two units in the text, and the length
    // returned is then 2.
    const auto length = boundaries[static_cast<std::size_t>(prefixCount)];
    if (!canonicallyEqual(QStringView(text).left(length), prefix))
        return std::nullopt;
    return length;
}

// The UTF-16 position where the characters of `text` that match `suffix` start.
std::optional<qsizetype> matchedSuffixStart(const QString& text, const QString& suffix)
{
    const auto suffixCount = characterCount(suffix);
    const auto boundaries = characterBoundaries(text);
    const auto count = static_cast<qsizetype>(boundaries.size()) - 1;
    if (count < suffixCount)
        return std::nullopt;
    // Counts characters back from the end: with 5 characters in the text and 2 in the suffix, the
    // match must start at boundary 3.
    const auto start = boundaries[static_cast<std::size_t>(count - suffixCount)];
    if (!canonicallyEqual(QStringView(text).mid(start), suffix))
        return std::nullopt;
    return start;
}

// qFatal ends the program, so a length below the minimum is a caller's error. The check keeps
// counts such as length - 3 from going negative and indexing outside the boundaries.
void requireLength(qsizetype length, qsizetype minimum)
{
    if (length < minimum)
        qFatal("Shortening length %lld is below %lld", static_cast<long long>(length), static_cast<long long>(minimum));
}

// The first and the last `count` characters of a text given its boundaries.
QString head(const QString& text, const std::vector<qsizetype>& boundaries, qsizetype count)
{
    return text.left(boundaries[static_cast<std::size_t>(count)]);
}

QString tail(const QString& text, const std::vector<qsizetype>& boundaries, qsizetype count)
{
    // The last boundary is the end of the text, so a count of 0 gives an empty string.
    return text.mid(boundaries[boundaries.size() - 1 - static_cast<std::size_t>(count)]);
}

// The characters of a text, each as an id that is equal for canonically equal characters.
std::vector<int> characterIds(const QString& text, const std::vector<qsizetype>& boundaries, QHash<QString, int>& ids)
{
    std::vector<int> result;
    result.reserve(boundaries.size() - 1);
    for (std::size_t i = 0; i + 1 < boundaries.size(); ++i) {
        const auto character = text.mid(boundaries[i], boundaries[i + 1] - boundaries[i]).normalized(QString::NormalizationForm_C);
        auto id = ids.constFind(character);
        // A character not met before takes the map's current size as its id: 0, 1, 2 and so on.
        // Ids agree between two texts only if both calls share the same map.
        if (id == ids.constEnd())
            id = ids.insert(character, static_cast<int>(ids.size()));
        result.push_back(id.value());
    }
    return result;
}

} // namespace

bool isBlank(const QString& text)
{
    // all_of holds for an empty range, so an empty text is blank.
    return std::all_of(text.begin(), text.end(), isWhitespaceOrNewline);
}

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

std::optional<QString> nonBlank(const QString& text)
{
    return isBlank(text) ? std::nullopt : std::optional(text);
}

// Line breaks are not stripped, and they stop the scan: a space, a line feed and "a" lose only the
// space. For a text of spaces alone, start reaches end and the result is empty.
QString strip(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isWhitespace(text[start]))
        ++start;
    while (end > start && isWhitespace(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString minPadding(const QString& text, qsizetype length)
{
    // Lengths are UTF-16 units here, not characters. The early return also keeps the fill count
    // below from going negative.
    if (text.size() >= length)
        return text;
    return text + QString(length - text.size(), u' ');
}

QString decapitalized(const QString& text)
{
    if (text.isEmpty())
        return text;
    // The first character may span several units, such as a letter with a combining accent. Entry
    // 1 exists because the text is not empty.
    const auto firstLength = characterBoundaries(text)[1];
    icu::UnicodeString first(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(firstLength));
    // The root locale gives the same result whatever the user's language; Turkish rules would turn
    // "I" into a dotless "ı".
    first.toLower(icu::Locale::getRoot());
    // Lowercasing can change the length ("İ" becomes "i" plus a combining dot), so the new length
    // comes from `first` while the rest of the text starts at the old one.
    return QString(reinterpret_cast<const QChar*>(first.getBuffer()), first.length()) + text.mid(firstLength);
}

// Raises a closing number in parentheses, or appends " (1)" when there is none to raise. The first
// group is greedy, so only the last number changes: "a (1) (2)" becomes "a (1) (3)". Leading zeros
// are not kept: "a (09)" becomes "a (10)".
QString incremented(const QString& text)
{
    const QString fallback = text + QStringLiteral(" (1)");
    // Four characters are the least that hold a name and a number, as in "a(1)"; a bare "(1)"
    // becomes "(1) (1)".
    if (characterCount(text) < 4)
        return fallback;
    // Only a number closing the text counts: one inside it ("Trip (2019)
    // Summer") is part of the name, and nothing before it may be lost.
    const auto matches = captureMatches(text, QStringLiteral("(?s)^(.*)\\((\\d*)\\)\\z"));
    if (matches.empty() || matches.front().size() != 2)
        return fallback;
    const auto& name = matches.front()[0];
    const auto& digits = matches.front()[1];
    // \d also takes other scripts' digits; only ASCII ones are a number here.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar digit) { return digit >= u'0' && digit <= u'9'; }))
        return fallback;
    const std::string ascii = digits.toStdString();
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), number);
    // Digits too large for 64 bits make from_chars report an error, and the largest value is
    // refused because number + 1 would overflow.
    if (error != std::errc() || end != ascii.data() + ascii.size() || number == std::numeric_limits<std::int64_t>::max())
        return fallback;
    return name + u'(' + QString::number(number + 1) + u')';
}

bool replacePrefix(QString& text, const QString& prefix, const QString& replacement)
{
    const auto length = matchedPrefixLength(text, prefix);
    if (!length)
        return false;
    text.replace(0, *length, replacement);
    return true;
}

bool replaceSuffix(QString& text, const QString& suffix, const QString& replacement)
{
    const auto start = matchedSuffixStart(text, suffix);
    if (!start)
        return false;
    text.truncate(*start);
    text += replacement;
    return true;
}

QString replacingPrefix(const QString& text, const QString& prefix, const QString& replacement)
{
    auto copy = text;
    // The result is ignored: without a match the copy goes back unchanged.
    replacePrefix(copy, prefix, replacement);
    return copy;
}

QString replacingSuffix(const QString& text, const QString& suffix, const QString& replacement)
{
    auto copy = text;
    replaceSuffix(copy, suffix, replacement);
    return copy;
}

QString removedPrefix(const QString& text, const QString& prefix)
{
    return replacingPrefix(text, prefix, QString());
}

QString removedSuffix(const QString& text, const QString& suffix)
{
    return replacingSuffix(text, suffix, QString());
}

bool abreviateTildeInPath(QString& path)
{
    const auto home = QDir::homePath();
    // The home folder must end where a path component ends: "/home/bobby" is not in "/home/bob".
    if (home.isEmpty() || !path.startsWith(home) || (path.size() > home.size() && path[home.size()] != u'/'))
        return false;
    // "/home/bob/a" becomes "~/a", and the home folder alone becomes "~".
    path.replace(0, home.size(), QStringLiteral("~"));
    return true;
}

QString abreviatingTildeInPath(const QString& path)
{
    auto copy = path;
    abreviateTildeInPath(copy);
    return copy;
}

QString reducedStringAtStart(const QString& text, qsizetype length)
{
    requireLength(length, 3);
    const auto boundaries = characterBoundaries(text);
    if (static_cast<qsizetype>(boundaries.size()) - 1 <= length)
        return text;
    // The dots take 3 of the allowed length: "abcdefgh" cut to 5 keeps two characters and gives
    // "...gh".
    return ellipsis + tail(text, boundaries, length - 3);
}

QString reducedStringAtEnd(const QString& text, qsizetype length)
{
    requireLength(length, 3);
    const auto boundaries = characterBoundaries(text);
    if (static_cast<qsizetype>(boundaries.size()) - 1 <= length)
        return text;
    return head(text, boundaries, length - 3) + ellipsis;
}

QString reducedStringAtMiddle(const QString& text, qsizetype length)
{
    // The minimum is 2 because half - 1 characters are taken from each end, and that must not fall
    // below 0.
    requireLength(length, 2);
    const auto boundaries = characterBoundaries(text);
    if (static_cast<qsizetype>(boundaries.size()) - 1 <= length)
        return text;
    const auto half = length / 2;
    return head(text, boundaries, half - 1) + ellipsis + tail(text, boundaries, half - 1);
}

// Starts with the first text and reduces it to what it shares, in order, with each following text.
// An empty list gives nullopt, a single text comes back as it is, and texts with nothing in common
// give an empty string. Time and memory for each step grow with the product of the two character
// counts.
std::optional<QString> commonSubsequence(const std::vector<QString>& texts)
{
    if (texts.empty())
        return std::nullopt;
    QString result = texts.front();
    std::vector<int> table;
    for (auto other = texts.begin() + 1; other != texts.end(); ++other) {
        // One map serves both texts of a pair, so the table can compare ids instead of strings;
        // the next pair starts afresh.
        QHash<QString, int> ids;
        const auto resultBoundaries = characterBoundaries(result);
        const auto resultIds = characterIds(result, resultBoundaries, ids);
        const auto otherIds = characterIds(*other, characterBoundaries(*other), ids);
        const auto rows = resultIds.size();
        const auto columns = otherIds.size();
        // cell(x, y): the longest common subsequence of the first x and y characters.
        table.assign((rows + 1) * (columns + 1), 0);
        // Row 0 and column 0 stand for empty prefixes and stay 0, so the loops need no edge tests.
        const auto cell = [&](std::size_t x, std::size_t y) -> int& { return table[x * (columns + 1) + y]; };
        for (std::size_t x = 0; x < rows; ++x) {
            for (std::size_t y = 0; y < columns; ++y)
                cell(x + 1, y + 1) = resultIds[x] == otherIds[y] ? cell(x, y) + 1 : std::max(cell(x, y + 1), cell(x + 1, y));
        }
        // Trace back, preferring left, then up, then the diagonal.
        std::vector<std::size_t> taken;
        // The order of the tests settles ties. For "abc" and "acb", both "ab" and "ac" have length
        // 2: going left first drops the closing "b" of "acb", then takes "c" and "a", giving "ac".
        for (auto i = rows, j = columns; i >= 1 && j >= 1;) {
            if (cell(i, j) == cell(i, j - 1)) {
                --j;
            } else if (cell(i, j) == cell(i - 1, j)) {
                --i;
            } else {
                // A cell larger than its left and upper neighbours can only come from a match, so
                // this character belongs to the result.
                taken.push_back(i - 1);
                --i;
                --j;
            }
        }
        QString next;
        // Positions were collected from the end, hence the reverse walk. The pieces are cut from
        // `result`, so the first text's spelling survives where the other's differs.
        for (auto position = taken.rbegin(); position != taken.rend(); ++position)
            next += result.mid(resultBoundaries[*position], resultBoundaries[*position + 1] - resultBoundaries[*position]);
        result = next;
    }
    return result;
}

} // namespace corvane
