/*
 * Checks where the scanner stops as well as what it reads. A number takes the longest valid
 * prefix, and a failed scan leaves the location where it was, before any white space.
 */
#include "Platform/foundation/Scanner.h"

#include <gtest/gtest.h>

#include <optional>

using platform::Scanner;

TEST(Scanner, ScanDoubleReadsDecimalNumbersAfterWhiteSpace)
{
    struct Case {
        const char* text;
        std::optional<double> expected;
        const char* rest;
    };
    // An exponent without digits is left unread, so "2e+x" gives 2 and leaves "e+x". Hexadecimal
    // is not known: "0x10" gives 0.
    const Case cases[] = {
        {"12.5px", 12.5, "px"},
        {"  -3e2,", -300.0, ","},
        {"\n+.5", 0.5, ""},
        {"7.", 7.0, ""},
        {"1.5e", 1.5, "e"},
        {"2e+x", 2.0, "e+x"},
        {"px", std::nullopt, "px"},
        {" - 1", std::nullopt, " - 1"},
        {".", std::nullopt, "."},
        {"0x10", 0.0, "x10"},
    };
    for (const auto& [text, expected, rest] : cases) {
        Scanner scanner(QString::fromUtf8(text));
        EXPECT_EQ(scanner.scanDouble(), expected) << text;
        EXPECT_EQ(scanner.string().mid(scanner.scanLocation()), QString::fromUtf8(rest)) << text;
    }
}

TEST(Scanner, IsAtEndWhenOnlyWhiteSpaceRemains)
{
    Scanner scanner(QStringLiteral("4 \t\n"));
    EXPECT_FALSE(scanner.isAtEnd());
    EXPECT_EQ(scanner.scanDouble(), 4.0);
    EXPECT_TRUE(scanner.isAtEnd());
}
