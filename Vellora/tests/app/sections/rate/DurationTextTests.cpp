/*
 * Checks how second counts become short text, under a US English default locale that the expected
 * strings rely on.
 */
#include "Vellora/app/sections/rate/DurationText.h"

#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include <limits>

using vellora::abbreviatedDuration;

TEST(DurationText, ShowsTheNonZeroUnitsInShort)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        double seconds;
        const char* expected;
    };
    // 7200.4 rounds to 7200 seconds, whose zero minutes and seconds drop out; 10.5 rounds up to
    // 11.
    const Case cases[] = {
        {240.0 / 24, "10s"},
        {0, "0s"},
        {240, "4m"},
        {3661, "1h 1m 1s"},
        {7200.4, "2h"},
        {10.5, "11s"},
        {-3, "0s"},
        {std::numeric_limits<double>::quiet_NaN(), "0s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(abbreviatedDuration(c.seconds).toStdString(), c.expected) << c.seconds;
    QLocale::setDefault(previous);
}
