/*
 * Checks the release configuration as a plain value: what a new one holds, how store addresses are
 * worked out from identifiers, and that changing a copy leaves the original alone. No controller
 * is involved, so the tests set fields and read the results directly.
 */
#include "Platform/foundation/UserDefaults.h"
#include "Quillory/release/ReleaseConfiguration.h"

#include <gtest/gtest.h>

using namespace quillory;

TEST(ReleaseConfigurationTests, FreshConfigurationHasTheDocumentedDefaults)
{
    const QDateTime before = QDateTime::currentDateTime();
    const ReleaseConfiguration configuration;
    EXPECT_EQ(configuration.feedbackConsoleLength, 2000);
    EXPECT_FALSE(configuration.feedbackEnableAttachments);
    EXPECT_FALSE(configuration.checkForUpdatesAtLaunch);
    EXPECT_FALSE(configuration.checkForUpdatesAutomatically);
    EXPECT_EQ(configuration.feedbackExcludedKeys, (std::vector<QString>{QStringLiteral("VoxtrelUserName"), QStringLiteral("VoxtrelUserEmail")}));
    // The span from the log date to now should be 86400 seconds. A clock change moves it by 3600,
    // to 82800 or 90000, and the tolerance of 3700 covers that with 100 seconds left for the test
    // itself.
    EXPECT_NEAR(configuration.feedbackConsoleLogDate.secsTo(before), 24 * 3600, 3700) << "a day back, whatever the clock change";
    EXPECT_FALSE(configuration.feedbackServer);
    EXPECT_FALSE(configuration.feedbackKey);
    EXPECT_FALSE(configuration.openFileURLsHandler);
    EXPECT_EQ(configuration.groupUserDefaults, nullptr);
}

TEST(ReleaseConfigurationTests, StoreAddressesComeFromTheIdentifiers)
{
    ReleaseConfiguration configuration;
    EXPECT_FALSE(configuration.freeAppleStoreURL());
    EXPECT_FALSE(configuration.freeAppleStoreReviewURL());
    // The address is worked out from the identifier on request: this one ends in
    // /app/id1234567890, and the review address adds a query to it. The paid address has its own
    // identifier and stays empty.
    configuration.freeAppleStoreID = QStringLiteral("1234567890");
    ASSERT_TRUE(configuration.freeAppleStoreURL());
    EXPECT_TRUE(configuration.freeAppleStoreURL()->toString().endsWith(QLatin1String("/app/id1234567890")));
    EXPECT_EQ(configuration.freeAppleStoreReviewURL()->toString(), configuration.freeAppleStoreURL()->toString() + QStringLiteral("?action=write-review"));
    EXPECT_FALSE(configuration.paidAppleStoreURL());
    configuration.paidAppleStoreID = QStringLiteral("not a number");
    EXPECT_FALSE(configuration.paidAppleStoreURL()) << "a text that does not parse gives no address";
}

TEST(ReleaseConfigurationTests, CopiesAreIndependent)
{
    int calls = 0;
    ReleaseConfiguration original;
    original.feedbackKey = QStringLiteral("key");
    // The configuration holds a plain pointer to the defaults, so a copy refers to the same
    // object. Setting the copy's pointer to null changes neither the defaults nor the original's
    // pointer.
    original.groupUserDefaults = &platform::UserDefaults::appGroup();
    original.openFileURLsHandler = [&](const std::vector<QUrl>&) { ++calls; };

    ReleaseConfiguration copy = original;
    copy.feedbackKey.reset();
    copy.groupUserDefaults = nullptr;
    // Clearing the copy's handler must leave the original's callable, which the count going from 0
    // to 1 confirms below.
    copy.openFileURLsHandler = nullptr;

    EXPECT_EQ(original.feedbackKey, QStringLiteral("key"));
    EXPECT_EQ(original.groupUserDefaults, &platform::UserDefaults::appGroup());
    ASSERT_TRUE(original.openFileURLsHandler);
    original.openFileURLsHandler({});
    EXPECT_EQ(calls, 1);
}

TEST(ReleaseConfigurationTests, NoFeedbackKeyIsBuiltInByDefault)
{
    // The test build is configured without a key: sending stays off.
    EXPECT_FALSE(ReleaseConfiguration::builtFeedbackKey());
}
