/*
 * Checks the integer helpers mainly at the ends of the 64-bit range, where plain arithmetic would
 * overflow. Depending on the function, a result that does not fit is held at the nearest limit, as
 * in abs and pow, or left out, as in factorial and toIndexSet. Remainders and padding are checked
 * from tables, and percent texts under a default locale set for the length of a scope.
 */
#include "Corvane/foundation/text/DoubleExtensions.h"
#include "Corvane/foundation/text/IntExtensions.h"

#include "Corvane/tests/foundation/DefaultLocale.h"

#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace corvane;

namespace {

constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();

TEST(IntExtensionsTest, SignAbsAndClamp)
{
    // Zero counts as positive here, so sign never gives 0 for it.
    EXPECT_EQ(sign(std::int64_t{0}), 1);
    EXPECT_EQ(sign(std::int64_t{-4}), -1);
    // The namespace is written out to keep these calls apart from the C library functions of the
    // same name.
    EXPECT_EQ(corvane::abs(std::int64_t{-4}), 4);
    EXPECT_EQ(corvane::abs(smallest), largest); // its magnitude does not fit
    // When the bounds are crossed the lower one wins: 3 is below 5, so 5 is returned although the
    // upper bound is 2. std::clamp leaves that case undefined.
    EXPECT_EQ(clamp(std::int64_t{3}, 5, 2), 5);
    EXPECT_EQ(clamp(std::int64_t{7}, 0, 5), 5);
    EXPECT_EQ(corvane::min(std::int64_t{3}, std::int64_t{-2}), -2);
    EXPECT_EQ(corvane::max(smallest, largest), largest);
    EXPECT_EQ(corvane::min(std::int64_t{4}, std::int64_t{4}), 4);
}

TEST(IntExtensionsTest, PowerTruncatesAndSaturates)
{
    EXPECT_EQ(corvane::pow(std::int64_t{2}, 10), 1024);
    // The exact result, 0.5, is cut to 0.
    EXPECT_EQ(corvane::pow(std::int64_t{2}, -1), 0);
    EXPECT_EQ(corvane::pow(std::int64_t{10}, 30), largest);
    // An odd power of a negative base is negative, so it stops at the smallest value, not the
    // largest.
    EXPECT_EQ(corvane::pow(std::int64_t{-10}, 31), smallest);
}

TEST(IntExtensionsTest, FactorialIsAbsentOnceItOverflows)
{
    // Zero and negative arguments both give the empty product, 1.
    EXPECT_EQ(factorial(-3), 1);
    EXPECT_EQ(factorial(0), 1);
    EXPECT_EQ(factorial(5), 120);
    EXPECT_EQ(factorial(20), 2432902008176640000);
    // 20! is about 2.4e18 and fits below the limit of about 9.2e18; 21! is about 5.1e19 and does
    // not.
    EXPECT_EQ(factorial(21), std::nullopt);
}

struct RemainderCase {
    std::int64_t value;
    std::int64_t divisor;
    std::int64_t remainder;
};

TEST(IntExtensionsTest, PositiveRemainder)
{
    // A negative remainder gets the divisor added once: -1 % 5 is -1, and -1 + 5 gives 4. With a
    // negative divisor the result can thus stay negative: -7 % -3 is -1, and adding -3 gives -4. A
    // divisor of 0 returns the value itself, since the % operator is undefined there.
    const RemainderCase cases[] = {
        {-1, 5, 4},
        {-5, 5, 0},
        {7, 5, 2},
        {7, -3, 1},
        {-7, -3, -4},
        {9, 0, 9},
        {smallest, -1, 0},             // the quotient overflows; the remainder is 0
        {-1, smallest, smallest},      // -1 + smallest is below the range
        {smallest, 7, smallest % 7 + 7},
    };
    for (const RemainderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " by " << c.divisor);
        EXPECT_EQ(positiveRemainder(c.value, c.divisor), c.remainder);
    }
}

struct PaddingCase {
    std::int64_t value;
    std::int64_t largestValue;
    const char* text;
};

TEST(IntExtensionsTest, ZeroPaddedToTheDigitsOfTheLargestValue)
{
    // The width is the digit count of the largest value, so it grows from 9 to 10 and from 999 to
    // 1000. A minus sign uses up one place: -42 in four places is -042. A largest value of zero or
    // below adds no padding.
    const PaddingCase cases[] = {
        {7, 120, "007"},
        {42, 99, "42"},
        {5, 9, "5"},
        {5, 10, "05"},
        {5, 999, "005"},
        {5, 1000, "0005"},
        {5, 0, "5"},
        {5, -3, "5"},
        {-42, 9999, "-042"},
        {3, largest, "0000000000000000003"},
    };
    for (const PaddingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.largestValue);
        EXPECT_EQ(zeroPadded(c.value, c.largestValue), QString::fromLatin1(c.text));
    }
}

TEST(IntExtensionsTest, IndexSetOfOneIndex)
{
    EXPECT_EQ(toIndexSet(3), platform::IndexSet({3}));
    EXPECT_TRUE(toIndexSet(-1).isEmpty());
    // An index too large for the set gives an empty set, just as a negative one does, and is not
    // cut down to some other index.
    EXPECT_TRUE(toIndexSet(std::int64_t{1} << 40).isEmpty());
}

TEST(IntExtensionsTest, RandomDrawsStayInRange)
{
    for (int draw = 0; draw < 2000; ++draw) {
        const std::int64_t any = randomInt();
        ASSERT_GE(any, 0);
        ASSERT_LE(any, 2147483646);
        const std::int64_t ranged = randomValue(std::int64_t{10}, 20);
        ASSERT_GE(ranged, 10);
        // The upper bound is excluded: draws run from 10 to 19.
        ASSERT_LT(ranged, 20);
    }
    // Single precision at the ends of the range must not overflow.
    EXPECT_LE(randomValue(smallest, largest), largest);
}

TEST(IntExtensionsTest, PercentFollowsTheCurrentLocale)
{
    {
        // The inner block ends the English locale's lifetime before the French one is set, so the
        // two never overlap.
        const DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(formatPercent(0.25), QStringLiteral("25%"));
        EXPECT_EQ(formatPercent(1.5), QStringLiteral("150%"));
    }
    const DefaultLocale french(QLocale(QLocale::French, QLocale::France));
    const QString text = formatPercent(0.25);
    // Only the two ends of the text are compared, which leaves open what kind of space the locale
    // data puts between them.
    EXPECT_TRUE(text.startsWith(QStringLiteral("25"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u'%')) << text.toStdString();
    EXPECT_NE(text, QStringLiteral("25%")); // French puts a space before the sign
}

} // namespace
