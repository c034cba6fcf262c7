/*
 * Exercises the text helpers that number copies, shorten, trim, pad, swap prefixes and suffixes,
 * abbreviate the home folder and find common characters, along with the localizer key type. Tables
 * hold UTF-8 literals that are turned into QString just before the call, so accents and emoji can
 * be spelled out by code point. Many rows test whether a helper counts whole user-perceived
 * characters or UTF-16 units, since cutting inside a character would corrupt the text. The home
 * folder test changes the process environment and puts it back; the others keep to local data.
 */
#include "Corvane/foundation/text/LocalizerString.h"
#include "Corvane/foundation/text/StringHelpers.h"

#include <QtCore/QDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace corvane;

// A number in parentheses that closes the name goes up by one; otherwise " (1)" is appended. The
// number is read as a value, so "(007)" becomes "(8)", and "(5)" alone gets a suffix because no
// name stands before it.
TEST(Incremented, NumbersTheNextCopy)
{
    // Numbers that do not fit 64 bits, or could not be raised by one, are treated as part of the
    // name and get a fresh " (1)".
    const std::pair<const char*, const char*> cases[] = {
        {"name", "name (1)"},
        {"name 9", "name 9 (1)"},
        {"name9", "name9 (1)"},
        {"name (3)", "name (4)"},
        {"Photo (9)", "Photo (10)"},
        {"a(5)", "a(6)"},
        {"name (007)", "name (8)"},
        {"a (1) (2)", "a (1) (3)"},
        {"name ()", "name () (1)"},
        {"abc", "abc (1)"},
        {"(5)", "(5) (1)"},
        {"e\u0301(5)", "e\u0301(6)"}, // four characters, five UTF-16 units
        {"x (12345678901234567890)", "x (12345678901234567890) (1)"},
        {"x (9223372036854775807)", "x (9223372036854775807) (1)"},
        {"x (\u0663)", "x (\u0663) (1)"}, // a digit, but not an ASCII one
        // A number that does not close the name is part of it, and nothing is dropped.
        {"x (2) y", "x (2) y (1)"},
        {"Trip (2019) Summer", "Trip (2019) Summer (1)"},
        {"line\nname (2)", "line\nname (3)"},
        {"a (1)\nb", "a (1)\nb (1)"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(incremented(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
}

TEST(ReducedString, ShortensByCharactersWithThreeFullStops)
{
    // The function is part of the row, so one loop covers all three ways of shortening.
    struct Case {
        std::function<QString(const QString&, qsizetype)> reduce;
        qsizetype length;
        const char* input;
        const char* expected;
    };
    // The length includes the three full stops: 6 leaves three characters of "abcdefgh". In the
    // middle form each side takes half of the rest, rounded up, so 7 and 6 both keep two a side.
    // Text that already fits comes back unchanged.
    const Case cases[] = {
        {reducedStringAtStart, 6, "abcdefgh", "...fgh"},
        {reducedStringAtEnd, 6, "abcdefgh", "abc..."},
        {reducedStringAtMiddle, 7, "abcdefghij", "ab...ij"},
        {reducedStringAtMiddle, 6, "abcdefghij", "ab...ij"},
        {reducedStringAtMiddle, 10, "abcdefghijk", "abcd...hijk"},
        {reducedStringAtStart, 8, "abcdefgh", "abcdefgh"},
        {reducedStringAtEnd, 8, "abcdefgh", "abcdefgh"},
        {reducedStringAtMiddle, 8, "abcdefgh", "abcdefgh"},
        {reducedStringAtStart, 3, "abcd", "..."},
        // A family emoji and a letter with its accent are one character each.
        {reducedStringAtEnd, 5, "a\U0001F468\u200D\U0001F469\u200D\U0001F467bcdef", "a\U0001F468\u200D\U0001F469\u200D\U0001F467..."},
        {reducedStringAtStart, 5, "abcdefe\u0301", "...fe\u0301"},
        {reducedStringAtEnd, 4, "e\u0301te\u0301", "e\u0301te\u0301"},
    };
    for (const auto& [reduce, length, input, expected] : cases)
        EXPECT_EQ(reduce(QString::fromUtf8(input), length), QString::fromUtf8(expected)) << input << " to " << length;
}

TEST(ReducedStringDeathTest, LengthBelowTheEllipsisStopsTheProgram)
{
    // The three full stops need a length of at least 3. EXPECT_DEATH runs the call in a child
    // process and matches its error output, so the wording of the message is part of what is
    // tested.
    EXPECT_DEATH(reducedStringAtEnd(QStringLiteral("abcdef"), 2), "Shortening length");
    EXPECT_DEATH(reducedStringAtMiddle(QStringLiteral("abcdef"), 1), "Shortening length");
}

TEST(BlankAndTrimming, UseTheirOwnCharacterSets)
{
    EXPECT_TRUE(isBlank(QString()));
    EXPECT_TRUE(isBlank(QString::fromUtf8(" \t\n\r\u00A0\u2028\u0085")));
    EXPECT_FALSE(isBlank(QString::fromUtf8(" \u200B "))); // a zero-width space is a format character, not a separator
    // nonBlank judges by content but returns the text untrimmed, as the next line shows, while
    // nonEmpty looks only at length and lets a single space through.
    EXPECT_EQ(nonBlank(QString::fromUtf8("  \n")), std::nullopt);
    EXPECT_EQ(nonBlank(QString::fromUtf8("  a ")), QString::fromUtf8("  a "));
    EXPECT_EQ(nonEmpty(QString()), std::nullopt);
    EXPECT_EQ(nonEmpty(QString::fromUtf8(" ")), QString::fromUtf8(" "));
    // The leading tab and space go, but the newline at the end is not stripped, and it shields the
    // wide space before it.
    EXPECT_EQ(strip(QString::fromUtf8("\t a b \u3000\n")), QString::fromUtf8("a b \u3000\n"));
    EXPECT_EQ(strip(QString::fromUtf8(" \u2003x\u00A0")), QString::fromUtf8("x"));
}

TEST(Shape, PaddingCountsUTF16AndDecapitalizingTheFirstCharacter)
{
    EXPECT_EQ(minPadding(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(minPadding(QStringLiteral("abc"), 2), QStringLiteral("abc"));
    // The thumb takes two UTF-16 units, so a width of 3 adds one space, not two.
    EXPECT_EQ(minPadding(QString::fromUtf8("\U0001F44D"), 3), QString::fromUtf8("\U0001F44D "));

    EXPECT_EQ(decapitalized(QString()), QString());
    EXPECT_EQ(decapitalized(QStringLiteral("Hello World")), QStringLiteral("hello World"));
    EXPECT_EQ(decapitalized(QString::fromUtf8("\u00C9COLE")), QString::fromUtf8("\u00E9COLE"));
    // The accent is a separate code point and must survive when the letter under it changes case.
    EXPECT_EQ(decapitalized(QString::fromUtf8("E\u0301COLE")), QString::fromUtf8("e\u0301COLE"));
    EXPECT_EQ(decapitalized(QString::fromUtf8("\u0130x")), QString::fromUtf8("i\u0307x")); // the locale-independent full mapping
}

TEST(PrefixesAndSuffixes, ReplaceWholeCharactersComparedCanonically)
{
    // The prefix flag picks the pair of functions to run, and expectedFound is the result of the
    // call that edits in place.
    struct Case {
        const char* input;
        const char* affix;
        const char* replacement;
        bool prefix;
        bool expectedFound;
        const char* expected;
    };
    // An empty affix matches any text, so the replacement is simply added at that end. A composed
    // accent matches a decomposed one, because the comparison is canonical rather than by code
    // unit.
    const Case cases[] = {
        {"report.txt", ".txt", ".md", false, true, "report.md"},
        {"report", "report", "x", false, true, "x"},
        {"", "", "x", false, true, "x"},
        {"ab", "", "x", true, true, "xab"},
        {"draft-1", "draft", "final", true, true, "final-1"},
        {"draft", "drafts", "x", true, false, "draft"},
        {"e\u0301tude", "\u00E9", "E", true, true, "Etude"},
        {"cafe\u0301", "\u00E9", "e", false, true, "cafe"},
        {"e\u0301x", "e", "a", true, false, "e\u0301x"}, // would split a character
    };
    for (const auto& [input, affix, replacement, prefix, expectedFound, expected] : cases) {
        auto changed = QString::fromUtf8(input);
        const bool found = prefix ? replacePrefix(changed, QString::fromUtf8(affix), QString::fromUtf8(replacement)) : replaceSuffix(changed, QString::fromUtf8(affix), QString::fromUtf8(replacement));
        EXPECT_EQ(found, expectedFound) << input;
        EXPECT_EQ(changed, QString::fromUtf8(expected)) << input;
        // The variants that return a new string must agree with the in-place ones on the same row.
        EXPECT_EQ(prefix ? replacingPrefix(QString::fromUtf8(input), QString::fromUtf8(affix), QString::fromUtf8(replacement)) : replacingSuffix(QString::fromUtf8(input), QString::fromUtf8(affix), QString::fromUtf8(replacement)), QString::fromUtf8(expected));
    }
    // Qt treats null and empty strings as equal, so this does not tell which of the two comes
    // back.
    EXPECT_EQ(removedSuffix(QStringLiteral("abc"), QStringLiteral("abc")), QString());
    EXPECT_EQ(removedPrefix(QStringLiteral("abc"), QStringLiteral("ab")), QStringLiteral("c"));
    EXPECT_EQ(removedPrefix(QStringLiteral("abc"), QStringLiteral("x")), QStringLiteral("abc"));
}

TEST(AbreviateTildeInPath, ReplacesTheHomeFolderOnlyAsWholeComponents)
{
    // HOME belongs to the whole process, so it is saved first. Setting it makes the rows
    // independent of the account that runs them.
    const auto savedHome = qgetenv("HOME");
    qputenv("HOME", "/home/bob");
    // Matching must begin at the start of the path and end at a separator or the end of the text:
    // "/home/bobby" shares the letters but is another folder.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"/home/bob/Movies/clip.mov", true, "~/Movies/clip.mov"},
        {"/home/bob", true, "~"},
        {"/home/bobby/x", false, "/home/bobby/x"},
        {"/srv/home/bob/x", false, "/srv/home/bob/x"},
    };
    for (const auto& [input, expectedChanged, expected] : cases) {
        auto path = QString::fromUtf8(input);
        EXPECT_EQ(abreviateTildeInPath(path), expectedChanged) << input;
        EXPECT_EQ(path, QString::fromUtf8(expected));
        EXPECT_EQ(abreviatingTildeInPath(QString::fromUtf8(input)), QString::fromUtf8(expected));
    }
    // The checks above use EXPECT, which carries on after a failure. An ASSERT would return early
    // and leave the changed HOME to later tests.
    qputenv("HOME", savedHome);
}

TEST(CommonSubsequence, FoldsTheLongestCommonSubsequenceWithAFixedTieBreak)
{
    // The texts are folded from left to right: the first two IMG names give "IMG_000", which
    // "IMG_0010" still contains in order. "ABC" and "ACB" share both "AB" and "AC", so the
    // argument order decides. No input gives nullopt, while inputs with nothing in common give an
    // empty string.
    const std::pair<std::vector<const char*>, std::optional<const char*>> cases[] = {
        {{}, std::nullopt},
        {{"abc"}, "abc"},
        {{"ABC", "ACB"}, "AC"},
        {{"ACB", "ABC"}, "AB"},
        {{"photo-1.jpg", "photo-2.jpg"}, "photo-.jpg"},
        {{"IMG_0001", "IMG_0002", "IMG_0010"}, "IMG_000"},
        {{"", "x"}, ""},
        {{"cafe\u0301 1", "caf\u00E9 2"}, "cafe\u0301 "},
        {{"a\U0001F44D\U0001F3FDb", "\U0001F44Db"}, "b"}, // a toned thumb is not the plain one
    };
    for (const auto& [inputs, expected] : cases) {
        std::vector<QString> texts;
        for (const auto* input : inputs)
            texts.push_back(QString::fromUtf8(input));
        const auto result = commonSubsequence(texts);
        // This has to be an ASSERT, since going on after a mismatch could dereference an empty
        // optional.
        ASSERT_EQ(result.has_value(), expected.has_value());
        if (expected) {
            EXPECT_EQ(*result, QString::fromUtf8(*expected)) << (inputs.empty() ? "" : inputs.front());
        }
    }
}

TEST(LocalizerString, EqualAndHashedByItsRawValue)
{
    const LocalizerString first{QStringLiteral("Export")};
    const LocalizerString second{QStringLiteral("Export")};
    EXPECT_EQ(first, second);
    EXPECT_NE(first, LocalizerString{QStringLiteral("export")});
    // Equal keys must hash alike in both schemes, or lookups in standard and Qt hash containers
    // would miss them.
    EXPECT_EQ(std::hash<LocalizerString>()(first), std::hash<LocalizerString>()(second));
    EXPECT_EQ(qHash(first), qHash(second));
}
