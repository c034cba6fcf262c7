/*
 * Checks text access by user-perceived character, where one position may cover several UTF-16
 * units. Conversion of offsets comes first, then substrings and edits that rely on the same
 * counting. The plain functions stop the program on an offset outside the text, while the safe
 * ones shorten the result or return nullopt. The number parsers belong to the safe group and
 * accept a range only if all of it is a number.
 */
#include "Corvane/foundation/text/StringOffsets.h"

#include <gtest/gtest.h>

#include <optional>

using namespace corvane;
using platform::IndexRange;

namespace {

// "a", a thumbs-up with a skin tone (four UTF-16 units), "b", CR LF, "c": five characters.
const QString mixed = QString::fromUtf8("a\U0001F44D\U0001F3FDb\r\nc");

} // namespace

TEST(StringOffsets, CountUserPerceivedCharacters)
{
    // The five characters of mixed start at units 0, 1, 5, 6 and 8, and its size is 9. Position 2
    // is therefore unit 5, and position 5 is the end of the text.
    EXPECT_EQ(startIntIndexToStringIndex(mixed, 0), 0);
    EXPECT_EQ(startIntIndexToStringIndex(mixed, 2), 5);
    EXPECT_EQ(startIntIndexToStringIndex(mixed, 5), mixed.size());
    // End offsets count backwards: one character from the end is "c" at 8, and three go back over
    // CR LF to "b" at 5.
    EXPECT_EQ(endIntIndexToStringIndex(mixed, 1), 8);
    EXPECT_EQ(endIntIndexToStringIndex(mixed, 3), 5);
    EXPECT_EQ(rangeToStringRange(mixed, {1, 3}), (IndexRange{1, 6}));

    EXPECT_EQ(substring(mixed, {1, 2}), QString::fromUtf8("\U0001F44D\U0001F3FD"));
    EXPECT_EQ(substringTo(mixed, 3), QString::fromUtf8("a\U0001F44D\U0001F3FDb"));
    EXPECT_EQ(substringFrom(mixed, 3), QString::fromUtf8("\r\nc"));
}

TEST(StringOffsets, EditWholeCharacters)
{
    auto edited = mixed;
    EXPECT_EQ(remove(edited, 1), QString::fromUtf8("\U0001F44D\U0001F3FD"));
    EXPECT_EQ(removeLastChar(edited), QString::fromUtf8("c"));
    EXPECT_EQ(removeLastChar(edited), QString::fromUtf8("\r\n"));
    insert(edited, QString::fromUtf8("e\u0301"), 1);
    EXPECT_EQ(edited, QString::fromUtf8("ae\u0301b"));
    // Position 3 is the end of the text, since the accented letter counts as one; inserting there
    // appends.
    insert(edited, QStringLiteral("!"), 3);
    EXPECT_EQ(removeFirstChar(edited), QStringLiteral("a"));
    EXPECT_EQ(edited, QString::fromUtf8("e\u0301b!"));
    removeSubrange(edited, {0, 2});
    EXPECT_EQ(edited, QStringLiteral("!"));
}

TEST(StringOffsets, SafeVariantsAnswerInsteadOfFailing)
{
    const auto five = QStringLiteral("hello");
    // A length beyond the end gives the whole text.
    EXPECT_EQ(safeSubstringTo(five, 10), five);
    EXPECT_EQ(safeSubstringTo(five, 2), QStringLiteral("he"));
    EXPECT_EQ(safeSubstringFrom(five, 5), QString());
    EXPECT_EQ(safeSubstringFrom(five, 3), QStringLiteral("lo"));
    // Position 5 is the size of the text, so it is the first one without a character.
    EXPECT_EQ(safeChar(five, 5), std::nullopt);
    EXPECT_EQ(safeChar(five, -1), std::nullopt);
    EXPECT_EQ(safeChar(mixed, 1), QString::fromUtf8("\U0001F44D\U0001F3FD"));
}

TEST(StringOffsets, SafeIntTakesASignAndASCIIDigitsOnly)
{
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"+12", 12},
        {"-7", -7},
        {"007", 7},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"1.5", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"\u0661\u0662", std::nullopt},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
    };
    for (const auto& [input, expected] : cases) {
        const auto whole = QString::fromUtf8(input);
        // The size counts UTF-16 units, which works as a character count here because no input has
        // a character of more than one unit.
        EXPECT_EQ(safeInt(whole, {0, static_cast<int>(whole.size())}), expected) << input;
    }
    const auto framed = QStringLiteral("x+12y");
    // The end of the range is excluded, so {1, 4} covers "+12". An empty range, or one that leaves
    // the text at either end, gives nullopt.
    EXPECT_EQ(safeInt(framed, {1, 4}), 12);
    EXPECT_EQ(safeInt(framed, {2, 2}), std::nullopt);
    EXPECT_EQ(safeInt(framed, {-1, 3}), std::nullopt);
    EXPECT_EQ(safeInt(framed, {3, 6}), std::nullopt);
}

TEST(StringOffsets, SafeDoubleParsesTheWholeRangeInTheCForm)
{
    // The decimal separator is a full stop, so "1,5" is refused, and surrounding spaces are not
    // skipped.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1.5", 1.5},
        {"-2e3", -2000.0},
        {"+.25", 0.25},
        {" 1.5", std::nullopt},
        {"1.5 ", std::nullopt},
        {"1,5", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [input, expected] : cases) {
        const auto whole = QString::fromUtf8(input);
        EXPECT_EQ(safeDouble(whole, {0, static_cast<int>(whole.size())}), expected) << input;
    }
    // The range ends one past the three characters, and it is rejected instead of being shortened
    // to fit.
    EXPECT_EQ(safeDouble(QStringLiteral("1.5"), {0, 4}), std::nullopt);
}

TEST(StringOffsetsDeathTest, OffsetsOutsideTheTextStopTheProgram)
{
    // The text has five characters, so the end of the range is the offset reported.
    EXPECT_DEATH(substring(mixed, {4, 6}), "String offset 6 out of range");
    EXPECT_DEATH(substringTo(mixed, -1), "String offset -1 out of range");
    auto empty = QString();
    // Offset 0 is already out of range when there is no first character to remove.
    EXPECT_DEATH(removeFirstChar(empty), "String offset 0 out of range");
}
