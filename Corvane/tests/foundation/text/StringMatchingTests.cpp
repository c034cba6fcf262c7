/*
 * Tests regular expression capture and the recognition of e-mail addresses, links, dates and phone
 * numbers in text. Capture must return normally even for a broken pattern or one that backtracks
 * without end, so those tests also read the diagnostics printed to the standard streams.
 * Recognition asks whether the whole text is one item, which is why many rows differ from a good
 * one only by extra words or a space. Dates and phone numbers depend on the locale, so their rows
 * go through a shared helper that creates a locale object before each check.
 */
#include "Corvane/foundation/text/StringMatching.h"
#include "Corvane/tests/foundation/DefaultLocale.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace corvane;
using Groups = std::vector<std::vector<QString>>;

TEST(CaptureMatches, GivesTheGroupsOfEveryMatch)
{
    // The outer list has one entry per match, and the inner one holds the groups without the whole
    // match. The slash at the end belongs to no group, so it does not appear.
    EXPECT_EQ(captureMatches(QStringLiteral("+48.8577+002.2950+0035/"), QStringLiteral("([+-]\\d+\\.\\d+)([+-]\\d+\\.\\d+)([+-]\\d+)?")),
        (Groups{{QStringLiteral("+48.8577"), QStringLiteral("+002.2950"), QStringLiteral("+0035")}}));
    // A group that took no part is left out, so later ones move up.
    EXPECT_EQ(captureMatches(QStringLiteral("ab"), QStringLiteral("(a)|(b)")), (Groups{{QStringLiteral("a")}, {QStringLiteral("b")}}));
    // A pattern without groups still gives an empty list per match, so the number of matches is
    // not lost.
    EXPECT_EQ(captureMatches(QStringLiteral("x1y2"), QStringLiteral("\\d")), (Groups{{}, {}}));
    // Here \d also takes digits outside ASCII, unlike the number parsing in safeInt and
    // incremented.
    EXPECT_EQ(captureMatches(QString::fromUtf8("\u0663 7"), QStringLiteral("(\\d)")), (Groups{{QString::fromUtf8("\u0663")}, {QStringLiteral("7")}}));
    EXPECT_EQ(captureMatches(QStringLiteral("aA"), QStringLiteral("(a)")).size(), 1u);
    EXPECT_EQ(caseInsensitiveCaptureMatches(QStringLiteral("aA"), QStringLiteral("(a)")), (Groups{{QStringLiteral("a")}, {QStringLiteral("A")}}));
    // Without this option the dot would stop at the line break and nothing would match.
    EXPECT_EQ(captureMatches(QStringLiteral("a\nb"), QStringLiteral("(a.b)"), RegexOption::dotMatchesLineSeparators).size(), 1u);
}

TEST(CaptureMatches, AnInvalidPatternMatchesNothingAndSaysSoOnStandardOutput)
{
    testing::internal::CaptureStdout();
    const auto matches = captureMatches(QStringLiteral("abc"), QStringLiteral("(abc"));
    // Capturing has to end before the checks, so that failure messages go to the real output
    // again.
    const auto output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(matches.empty());
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // test for a prefix. The newline count then shows that exactly one line was printed.
    EXPECT_EQ(output.rfind("invalid regex: ", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

TEST(CaptureMatches, APatternThatBacktracksWithoutEndStopsAsNoMatch)
{
    // The nested repeats can split forty letters in 2^39 ways, and the "!" makes every split fail,
    // so an unbounded matcher would try them all.
    const QString name = QString(40, QLatin1Char('a')) + QStringLiteral("!.jpg");
    testing::internal::CaptureStderr();
    const auto started = std::chrono::steady_clock::now();
    // A stopped match looks like no match to the caller; the message on standard error is what
    // tells them apart.
    EXPECT_TRUE(corvane::captureMatches(name, QStringLiteral("^(a+)+$")).empty());
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("regex match stopped"), std::string::npos);
    EXPECT_LT(elapsed, std::chrono::seconds(20)) << "bounded, where an unbounded match would run for ages";
    // The same nested repeats still match when the text fits, so the limit acts on the work done
    // and not on the pattern's shape.
    EXPECT_EQ(corvane::captureMatches(QStringLiteral("aaa.jpg"), QStringLiteral("^(a+)+\\.jpg$")).size(), 1u);
}

TEST(Validation, EmailAddressesMustBeTheWholeText)
{
    // The last part of the domain needs 2 to 64 letters: "c" is too short, 64 pass and 65 fail.
    // Spaces at either end are not trimmed away first.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("jo.ann+tag@mail.example.org"), true},
        {QStringLiteral("a@b.c"), false},
        {QStringLiteral("a@b.co"), true},
        {QStringLiteral("a@b.") + QString(64, u'x'), true},
        {QStringLiteral("a@b.") + QString(65, u'x'), false},
        {QStringLiteral(" a@b.co"), false},
        {QStringLiteral("a@b.co "), false},
        {QStringLiteral("a@@b.co"), false},
        {QStringLiteral("ab.co"), false},
        {QString(), false},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(isValidEmail(input), expected) << input.toStdString();
}

TEST(Validation, LinksAndMessages)
{
    // A scheme is optional, but a bare word or a decimal number such as 1.5 is not taken for a
    // host. A closing full stop is not part of a link, so the link no longer covers the whole
    // text.
    const std::pair<const char*, bool> links[] = {
        {"https://example.org/a?b=1#c", true},
        {"www.example.org", true},
        {"example.org/path", true},
        {"mailto:someone@example.org", true},
        {"", false},
        {"see https://example.org", false},
        {"https://example.org and more", false},
        {"example.org.", false},
        {"hello", false},
        {"1.5", false},
    };
    for (const auto& [input, expected] : links)
        EXPECT_EQ(isValidLink(QString::fromUtf8(input)), expected) << input;
    EXPECT_TRUE(isValid(QStringLiteral("https://example.org"), platform::TextCheckingType::link));

    EXPECT_FALSE(isValidMessage(QString()));
    // A message only has to be non-empty, so one made of a single space passes.
    EXPECT_TRUE(isValidMessage(QStringLiteral(" ")));
}

namespace {

// A text read in one locale, and whether it is one item of the kind asked for.
struct LocalizedExample {
    const char* locale;
    const char* text;
    bool expected;
};

// Taking the array by reference lets the compiler deduce its length, so callers pass just the
// table.
template <std::size_t count>
void expectRecognised(platform::TextCheckingType type, const LocalizedExample (&examples)[count])
{
    for (const auto& example : examples) {
        // The named object lives to the end of the loop body, so it is still in place while
        // isValid reads the text.
        const DefaultLocale locale{QLocale(QString::fromLatin1(example.locale))};
        EXPECT_EQ(isValid(QString::fromUtf8(example.text), type), example.expected) << example.locale << ": " << example.text;
    }
}

} // namespace

TEST(Validation, DatesAsTheCurrentLocaleWritesThemOrInISO8601)
{
    // Numeric dates follow the order of the locale: 24/12/2026 fails in en_US, where 24 would be
    // the month, and passes in en_GB. Impossible days such as February 30 fail in both written and
    // ISO form, and month names must be in the locale's own language.
    const LocalizedExample cases[] = {
        {"en_US", "Thursday, December 24, 2026", true},
        {"en_US", "December 24, 2026", true},
        {"en_US", "Dec 24, 2026", true},
        {"en_US", "12/24/26", true},
        {"en_US", "12/24/26, 3:30 PM", true},
        {"en_US", "12/24/26, 3:30\u202FPM", true},
        {"en_US", "December 24, 2026 at 3:30:00 PM", true},
        {"en_US", "2026-12-24", true},
        {"en_US", "2026-12-24T15:30:00.250+01:00", true},
        {"en_US", "24/12/2026", false},
        {"en_US", "February 30, 2026", false},
        {"en_US", "2026-02-30", false},
        {"en_US", " Dec 24, 2026", false},
        {"en_US", "Dec 24, 2026 ", false},
        {"en_US", "on Dec 24, 2026", false},
        {"en_US", "Dec 24, 2026 or later", false},
        {"en_US", "tomorrow", false},
        {"en_US", "2026", false},
        {"en_US", "", false},
        {"en_GB", "24/12/2026", true},
        {"en_GB", "24 December 2026", true},
        {"de_DE", "24.12.26, 15:30", true},
        {"de_DE", "24. Dezember 2026", true},
        {"de_DE", "December 24, 2026", false},
    };
    expectRecognised(platform::TextCheckingType::date, cases);
}

TEST(Validation, PhoneNumbersReadForTheCurrentLocalesCountry)
{
    // A number without a country code is read for the locale's country, so 020 7946 0958 passes in
    // en_GB but not in en_US. The C locale names no country, so there the number needs its "+"
    // prefix. Plausible digits are not enough: +1 999-999-9999 is refused.
    const LocalizedExample cases[] = {
        {"en_US", "(650) 253-0000", true},
        {"en_US", "650-253-0000", true},
        {"en_US", "+44 20 7946 0958", true},
        {"en_US", "020 7946 0958", false},
        {"en_GB", "020 7946 0958", true},
        {"en_GB", "(650) 253-0000", false},
        {"C", "+1 650-253-0000", true},
        {"C", "650-253-0000", false},
        {"en_US", "555-1234", false},
        {"en_US", "+1 999-999-9999", false},
        {"en_US", "call 650-253-0000", false},
        {"en_US", " 650-253-0000", false},
        {"en_US", "650-253-0000, 650-253-0001", false},
        {"en_US", "", false},
    };
    expectRecognised(platform::TextCheckingType::phoneNumber, cases);
}

TEST(Validation, AddressesAndTransitInformationAreNeverRecognised)
{
    // Both kinds are tried with both texts, so each is refused even on text that suits it.
    for (const auto type : {platform::TextCheckingType::address, platform::TextCheckingType::transitInformation}) {
        EXPECT_FALSE(isValid(QStringLiteral("1600 Amphitheatre Parkway, Mountain View, CA 94043"), type));
        EXPECT_FALSE(isValid(QStringLiteral("UA 857"), type));
    }
}
