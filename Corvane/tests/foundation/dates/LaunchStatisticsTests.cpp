/*
 * Checks what one application launch records in the standard user defaults: the version, a launch
 * count, two dates and a flag for updates. The fixture empties the application's domain and
 * listens for did-set notifications; its launch() sets a version, runs the update and returns the
 * posted key names in order. Earlier launches are imitated by calling launch() several times, with
 * old dates written in between.
 */
#include "Corvane/foundation/dates/LaunchStatistics.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>

#include <limits>

using namespace corvane;
using platform::Notification;
using platform::NotificationCenter;

namespace {

class LaunchStatisticsTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousVersion = QCoreApplication::applicationVersion();
        store.removePersistentDomain(store.suiteName());
        // Only notifications from this store are recorded. One without a key name would appear as
        // an empty string and make the list comparison fail.
        token = NotificationCenter::defaultCenter().addObserver(TypedUserDefaults::didSetKeyNotification(), &store,
            [this](const Notification& note) { posted.push_back(TypedUserDefaults::editedKeyName(note).value_or("")); });
    }
    void TearDown() override
    {
        // The observer's closure holds a pointer to this fixture, so it has to be removed before
        // the fixture is destroyed.
        NotificationCenter::defaultCenter().removeObserver(token);
        QCoreApplication::setApplicationVersion(previousVersion);
        store.removePersistentDomain(store.suiteName());
    }

    // The list is cleared just before the update, so writes that a test makes between launches are
    // not in the result.
    std::vector<std::string> launch(const QString& version)
    {
        QCoreApplication::setApplicationVersion(version);
        posted.clear();
        updateStatisticsAtLaunch(defaults);
        return posted;
    }

    platform::UserDefaults& store = platform::UserDefaults::standard();
    TypedUserDefaults defaults{store};
    std::vector<std::string> posted;
    QString previousVersion;
    NotificationCenter::ObserverToken token = 0;
};

// A moment in September 2001, well before any date a launch in these tests can record.
const QDateTime longAgo = QDateTime::fromMSecsSinceEpoch(1'000'000'000'000, Qt::UTC);

} // namespace

TEST_F(LaunchStatisticsTest, FirstLaunchRecordsEverything)
{
    const auto before = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(launch("1.2.3"), (std::vector<std::string>{"VersionNumber", "LaunchesCount", "FirstLaunchDate", "VersionDidUpdate", "UpdateLaunchDate"}));
    EXPECT_EQ(store.stringForKey("VersionNumber"), QStringLiteral("1.2.3"));
    EXPECT_EQ(defaults[UserDefaultsKeys::launchesCount()], 1);
    EXPECT_TRUE(defaults[UserDefaultsKeys::versionDidUpdate()]);
    const auto first = defaults[UserDefaultsKeys::firstLaunchDate()];
    ASSERT_TRUE(first);
    // The recorded date must lie between clock readings taken before and after the launch.
    EXPECT_LE(before.toMSecsSinceEpoch(), first->toMSecsSinceEpoch());
    EXPECT_LE(first->toMSecsSinceEpoch(), QDateTime::currentMSecsSinceEpoch());
    EXPECT_TRUE(defaults[UserDefaultsKeys::updateLaunchDate()]);
}

TEST_F(LaunchStatisticsTest, RelaunchOfTheSameVersionOnlyCounts)
{
    launch("1.2.3");
    // With old dates in place a rewrite is sure to show; two quick launches could otherwise record
    // the same millisecond.
    defaults.set(UserDefaultsKeys::firstLaunchDate(), longAgo);
    defaults.set(UserDefaultsKeys::updateLaunchDate(), longAgo);

    // The update flag is written at this launch as well, now as false, while both dates stay
    // untouched.
    EXPECT_EQ(launch("1.2.3"), (std::vector<std::string>{"VersionNumber", "LaunchesCount", "VersionDidUpdate"}));
    EXPECT_EQ(defaults[UserDefaultsKeys::launchesCount()], 2);
    EXPECT_FALSE(defaults[UserDefaultsKeys::versionDidUpdate()]);
    EXPECT_EQ(defaults[UserDefaultsKeys::firstLaunchDate()], longAgo);
    EXPECT_EQ(defaults[UserDefaultsKeys::updateLaunchDate()], longAgo);
}

TEST_F(LaunchStatisticsTest, AnUpdateComparesVersionsAsNumbers)
{
    launch("1.9.5");
    defaults.set(UserDefaultsKeys::updateLaunchDate(), longAgo);

    EXPECT_EQ(launch("1.10.0"), (std::vector<std::string>{"VersionNumber", "LaunchesCount", "VersionDidUpdate", "UpdateLaunchDate"}));
    EXPECT_TRUE(defaults[UserDefaultsKeys::versionDidUpdate()]);
    EXPECT_GT(defaults[UserDefaultsKeys::updateLaunchDate()], longAgo);

    // Going back to an older version is not an update, yet the version is stored and the launch is
    // counted.
    launch("1.9.5");
    EXPECT_FALSE(defaults[UserDefaultsKeys::versionDidUpdate()]);
    EXPECT_EQ(defaults[UserDefaultsKeys::versionNumber()], (BundleVersion{1, 9, 5}));
    EXPECT_EQ(defaults[UserDefaultsKeys::launchesCount()], 3);
}

TEST_F(LaunchStatisticsTest, VersionsAreStoredInFullForm)
{
    launch("2.1");
    EXPECT_EQ(store.stringForKey("VersionNumber"), QStringLiteral("2.1.0"));
    // An empty version is stored as zero, which is lower than 2.1.0 and so no update.
    launch("");
    EXPECT_EQ(store.stringForKey("VersionNumber"), QStringLiteral("0.0.0"));
    EXPECT_FALSE(defaults[UserDefaultsKeys::versionDidUpdate()]);
}

TEST_F(LaunchStatisticsTest, AnUnusableCountStartsOverAndAFullCountStays)
{
    // A count of 0 or a text without a number is treated like a first launch: the count becomes 1
    // and the first-launch date is written anew.
    for (const auto& stored : {platform::PropertyListValue(0), platform::PropertyListValue(QStringLiteral("many"))}) {
        store.setObject("LaunchesCount", stored);
        defaults.set(UserDefaultsKeys::firstLaunchDate(), longAgo);
        launch("1.0.0");
        EXPECT_EQ(defaults[UserDefaultsKeys::launchesCount()], 1);
        EXPECT_GT(defaults[UserDefaultsKeys::firstLaunchDate()], longAgo);
    }

    // Adding 1 to the largest 64-bit number would overflow, so the count keeps its value although
    // its key is still written.
    const auto full = std::numeric_limits<std::int64_t>::max();
    defaults.set(UserDefaultsKeys::launchesCount(), full);
    EXPECT_EQ(launch("1.0.0"), (std::vector<std::string>{"VersionNumber", "LaunchesCount", "VersionDidUpdate"}));
    EXPECT_EQ(defaults[UserDefaultsKeys::launchesCount()], full);
}
