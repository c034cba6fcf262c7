/*
 * Checks day counting, day arithmetic, media-time shifts and date formatting against known
 * instants. Many results depend on two settings shared by the whole process, the TZ variable and
 * Qt's default locale, so the tests set them for a scope and put them back afterwards. Instants
 * are given either as UTC text or as a clock time in a named zone, and the expected values follow
 * from the zone in force.
 */
#include "Corvane/foundation/dates/DateFormatter.h"
#include "Corvane/foundation/dates/DateHelpers.h"
#include "Corvane/tests/foundation/DefaultLocale.h"

#include <QtCore/QByteArray>
#include <QtCore/QLocale>
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace corvane;
using platform::MediaTime;

namespace {

// Runs a test in one system time zone, set through TZ as a user's session would.
class InTimeZone {
public:
    // Whether TZ existed is kept apart from its value, because an empty TZ does not mean the same
    // as an unset one.
    explicit InTimeZone(const char* zone)
        : saved(qgetenv("TZ")), wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        // The C library keeps the zone it last read, so tzset() has to follow the change here and
        // again in the destructor.
        qputenv("TZ", zone);
        ::tzset();
    }
    ~InTimeZone()
    {
        if (wasSet)
            qputenv("TZ", saved);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    // A copy would restore TZ a second time, possibly while another guard is in force.
    InTimeZone(const InTimeZone&) = delete;
    InTimeZone& operator=(const InTimeZone&) = delete;

private:
    QByteArray saved;
    bool wasSet;
};

QDateTime utc(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// The named zone fixes the instant, whatever TZ says at the moment.
QDateTime local(int year, int month, int day, int hour, int minute, const char* zone)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone(zone));
}

} // namespace

TEST(DateHelpers, DaysFromNowCountsCalendarDaysNotElapsedTime)
{
    // Auckland is half a day or more ahead of UTC, so its date often differs from the UTC date and
    // a count of UTC days would show up as wrong.
    for (const char* zone : {"UTC", "Pacific/Auckland"}) {
        InTimeZone inZone(zone);
        const QDateTime today = QDateTime::currentDateTime();
        const QDate day = today.date();
        EXPECT_EQ(daysFromNow(day.startOfDay()), 0) << zone;
        EXPECT_EQ(daysFromNow(day.endOfDay()), 0) << zone;
        // Past days count as positive. The last moment of yesterday is already 1, however few
        // hours ago it was, and tomorrow is -1.
        EXPECT_EQ(daysFromNow(day.addDays(-1).endOfDay()), 1) << zone;
        EXPECT_EQ(daysFromNow(day.addDays(-1).startOfDay()), 1) << zone;
        EXPECT_EQ(daysFromNow(day.addDays(1).startOfDay()), -1) << zone;
        EXPECT_EQ(daysFromNow(day.addDays(-21).startOfDay().addSecs(60)), 21) << zone;
        EXPECT_EQ(yesterday()->date(), day.addDays(-1)) << zone;
        EXPECT_EQ(tomorrow()->date(), day.addDays(1)) << zone;
    }
}

// The same two instants are one day apart in Tokyo and on the same day in UTC.
TEST(DateHelpers, DayCountsFollowTheSystemTimeZone)
{
    // In Tokyo, nine hours ahead, these are 23:30 on 1 May and 00:30 on 2 May.
    const QDateTime before = utc("2024-05-01T14:30:00Z");
    const QDateTime after = utc("2024-05-01T15:30:00Z");
    {
        InTimeZone inZone("UTC");
        EXPECT_EQ(daysBetween(before, after), 0);
    }
    {
        InTimeZone inZone("Asia/Tokyo");
        EXPECT_EQ(daysBetween(before, after), 1);
        EXPECT_EQ(daysBetween(after, before), -1);
    }
}

TEST(DateHelpers, DayCountsOnAGivenCalendar)
{
    // The calendar brings its own time zone, so no TZ guard is needed here.
    const platform::Calendar paris(QTimeZone("Europe/Paris"));
    EXPECT_EQ(daysBetween(paris, local(2024, 3, 5, 8, 0, "Europe/Paris"), local(2024, 3, 5, 22, 0, "Europe/Paris")), 0);
    EXPECT_EQ(daysBetween(paris, local(2024, 3, 5, 23, 59, "Europe/Paris"), local(2024, 3, 6, 0, 1, "Europe/Paris")), 1);
    // The clocks go forward on 31 March, so only 47 hours pass between these two noons; dividing
    // by 24 would give 1.
    EXPECT_EQ(daysBetween(paris, local(2024, 3, 30, 12, 0, "Europe/Paris"), local(2024, 4, 1, 12, 0, "Europe/Paris")), 2);
    // An invalid date gives a count of 0.
    EXPECT_EQ(daysBetween(paris, QDateTime(), local(2024, 3, 5, 8, 0, "Europe/Paris")), 0);
}

// Adding days keeps the clock time; 24-hour steps would not across a
// daylight-saving change (31 March 2024 has 23 hours in Paris).
TEST(DateHelpers, AddingDaysKeepsTheClockTime)
{
    InTimeZone inZone("Europe/Paris");
    const QDateTime firstOfApril = local(2024, 4, 1, 0, 30, "Europe/Paris");
    EXPECT_EQ(adding(firstOfApril, 0), firstOfApril);
    // Going back 24 hours from here would land on 30 March at 23:30.
    EXPECT_EQ(adding(firstOfApril, -1), local(2024, 3, 31, 0, 30, "Europe/Paris"));
    // 2024 is a leap year: 29 days lead to 29 February and the 30th to 1 March.
    EXPECT_EQ(adding(local(2024, 1, 31, 10, 0, "Europe/Paris"), 30), local(2024, 3, 1, 10, 0, "Europe/Paris"));
    EXPECT_FALSE(adding(QDateTime(), 1));

    // 02:30 does not exist on 10 March 2024 in New York: it moves past the gap, to 03:30.
    const platform::Calendar newYork(QTimeZone("America/New_York"));
    const auto moved = add(newYork, 1, local(2024, 3, 9, 2, 30, "America/New_York"));
    ASSERT_TRUE(moved);
    // The result is converted to New York time before its clock time is read, so the check does
    // not depend on the zone it carries.
    EXPECT_EQ(moved->toTimeZone(QTimeZone("America/New_York")).time(), QTime(3, 30));
    EXPECT_EQ(moved->toTimeZone(QTimeZone("America/New_York")).date(), QDate(2024, 3, 10));
}

// Despite its name, UTCFormatted() writes the time of the system zone: 14:30:05 UTC reads 23:30:05
// in Tokyo.
TEST(DateHelpers, FormattedTextIsInTheUsersTimeZone)
{
    QLocale::setDefault(QLocale::c());
    const QDateTime instant = utc("2024-05-01T14:30:05Z");
    {
        InTimeZone inZone("UTC");
        EXPECT_EQ(UTCFormatted(instant), QStringLiteral("2024:05:01 14:30:05"));
    }
    {
        InTimeZone inZone("Asia/Tokyo");
        EXPECT_EQ(UTCFormatted(instant), QStringLiteral("2024:05:01 23:30:05"));
        const corvane::DateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm"));
        EXPECT_EQ(formatter.string(instant), QStringLiteral("2024-05-01 23:30"));
        // The pattern has no seconds, so the text reads back as 14:30:00 UTC, five seconds before
        // the instant.
        EXPECT_EQ(formatter.date(QStringLiteral("2024-05-01 23:30")), instant.addSecs(-5));
        EXPECT_FALSE(formatter.date(QStringLiteral("May 1st")).has_value());
    }
    QLocale::setDefault(QLocale::system());
}

TEST(DateFormatter, UnicodePatternsGiveTheTextsOfTheLocale)
{
    // Day and month names follow the locale, while the PM marker stays the same in German. Inside
    // quoted text, two single quotes stand for one apostrophe.
    struct Case {
        const char* pattern;
        const char* english;
        const char* german;
    };
    // Each pattern is one where the Unicode syntax and Qt's own disagree.
    const std::vector<Case> cases{
        {"EEE d MMM y", "Wed 1 May 2024", "Mi. 1 Mai 2024"},
        {"EEEE, d. MMMM y", "Wednesday, 1. May 2024", "Mittwoch, 1. Mai 2024"},
        {"h:mm a", "2:30 PM", "2:30 PM"},
        {"HH:mm:ss.SSS", "14:30:05.250", "14:30:05.250"},
        {"'at' HH:mm 'o''clock'", "at 14:30 o'clock", "at 14:30 o'clock"},
        {"yyyy-MM-dd'T'HH:mm", "2024-05-01T14:30", "2024-05-01T14:30"},
    };
    InTimeZone inZone("UTC");
    const QDateTime instant = utc("2024-05-01T14:30:05.250Z");
    for (const auto& [locale, english] : {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), true},
             std::pair{QLocale(QLocale::German, QLocale::Germany), false}}) {
        // The formatter is given no locale, so the default has to be in place before it is built.
        const DefaultLocale pinned(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.pattern) + (english ? " in English" : " in German"));
            const corvane::DateFormatter formatter(QString::fromUtf8(c.pattern));
            const QString expected = QString::fromUtf8(english ? c.english : c.german);
            EXPECT_EQ(formatter.string(instant), expected);
        }
        // A text read back with its pattern gives the instant, to the millisecond the pattern keeps.
        const corvane::DateFormatter exact(QStringLiteral("EEE d MMM y HH:mm:ss.SSS"));
        EXPECT_EQ(exact.date(exact.string(instant)), instant);
        // The whole text must match the pattern; a correct beginning is not enough.
        EXPECT_FALSE(exact.date(exact.string(instant) + QStringLiteral(" and more")).has_value());
    }
    EXPECT_TRUE(corvane::DateFormatter(QStringLiteral("y")).string(QDateTime()).isEmpty());
}

TEST(DateHelpers, MediaTimeShifts)
{
    const QDateTime start = utc("2024-05-01T14:30:00Z");
    // A media time is a value over a timescale: 5/2 is 2.5 seconds, and 1/3 below is cut to 333
    // ms.
    EXPECT_EQ(removing(start, MediaTime::make(5, 2)), start.addMSecs(-2500));
    EXPECT_EQ(adding(start, MediaTime::make(2500, 1000)), start.addMSecs(2500));
    EXPECT_EQ(adding(start, MediaTime::make(1, 3)), start.addMSecs(333));
    for (const MediaTime& notANumber : {MediaTime::invalid(), MediaTime::indefinite(), MediaTime::positiveInfinity()}) {
        // These shifts report failure through an invalid date, not through an empty result as the
        // day-based adding() does.
        EXPECT_FALSE(adding(start, notANumber).isValid());
        EXPECT_FALSE(removing(start, notANumber).isValid());
    }
    // This many seconds cannot be held as 64-bit milliseconds, so the sum must be invalid instead
    // of wrapping round.
    EXPECT_FALSE(adding(start, MediaTime::make(std::numeric_limits<std::int64_t>::max(), 1)).isValid());
}
