/*
 * Formats printf-style texts, with %@ for strings or other values, and compares them with what the
 * given locale should show. Bad or incomplete formats are expected to give text and not an error.
 */
#include "Platform/foundation/StringFormat.h"

#include <gtest/gtest.h>

using platform::FormatArgument;
using platform::formatString;

TEST(StringFormat, FillsSpecifiersInTheLocale)
{
    // The two locales differ in both signs: German writes a decimal comma and groups thousands
    // with a dot.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Grouping comes only with the ' flag: 12345 stays "12345" under %d even in German. -0.25 lies
    // exactly between two results and goes to the even digit, "-0,2". In %05d the width includes
    // the sign, giving "-0042". A real under %d loses its fraction, an argument that is missing
    // leaves nothing, and an unknown specifier or a lone % is kept as written.
    const struct {
        const char* format;
        std::vector<FormatArgument> arguments;
        QLocale locale;
        const char* expected;
    } cases[] = {
        {"%d frames", {std::int64_t{12}}, english, "12 frames"},
        {"%d frames", {std::int64_t{12345}}, german, "12345 frames"},
        {"%'d", {std::int64_t{12345}}, german, "12.345"},
        {"%ld / %lld / %i / %u", {std::int64_t{-3}, std::int64_t{4}, std::int64_t{5}, std::int64_t{6}}, english, "-3 / 4 / 5 / 6"},
        {"%.2f", {2.5}, german, "2,50"},
        {"%.2f", {2.5}, english, "2.50"},
        {"%f", {1.0}, english, "1.000000"},
        {"%.1f%%", {-0.25}, german, "-0,2%"},
        {"%.2e|%g|%G", {12345.0, 0.5, 1e-10}, german, "1,23e+04|0,5|1E-10"},
        {"%@ at %@", {QStringLiteral("dawn"), QStringLiteral("six")}, english, "dawn at six"},
        {"%2$@ %1$@", {QStringLiteral("a"), QStringLiteral("b")}, english, "b a"},
        {"%05d|%-4d|%4d|%+d", {std::int64_t{-42}, std::int64_t{7}, std::int64_t{7}, std::int64_t{7}}, english, "-0042|7   |   7|+7"},
        {"%x %X %o", {std::int64_t{255}, std::int64_t{255}, std::int64_t{8}}, english, "ff FF 10"},
        {"%d from a real, %.1f from an integer", {2.9, std::int64_t{3}}, english, "2 from a real, 3.0 from an integer"},
        {"%@ and %@", {std::int64_t{1}}, english, "1 and "},
        {"100%", {std::int64_t{1}}, english, "100%"},
        {"%k stays", {std::int64_t{1}}, english, "%k stays"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.format);
        EXPECT_EQ(formatString(QString::fromUtf8(test.format), test.arguments, test.locale), QString::fromUtf8(test.expected));
    }
}
