#include "Quillory/tests/support/LoopbackServer.h"
#include "Quillory/tests/support/OpenedLinks.h"
#include "Quillory/updates/FeedUpdater.h"
#include "Quillory/updates/UpdateFeed.h"
#include "testing/EventLoop.h"

#include <gtest/gtest.h>

using namespace quillory;
using quillory_testing::LoopbackServer;

namespace {

// Answers as a user would and remembers what it was shown.
class FakePresenter : public UpdateOfferPresenter {
public:
    explicit FakePresenter(bool accepts_) : accepts(accepts_) {}

    bool offerDownloadPage(const QString& version, const QUrl& page) override
    {
        offered.emplace_back(version, page);
        ++answers;
        return accepts;
    }
    void reportUpToDate() override
    {
        ++upToDate;
        ++answers;
    }
    void reportFailure(const QString&) override
    {
        ++failures;
        ++answers;
    }

    bool accepts;
    std::vector<std::pair<QString, QUrl>> offered;
    int upToDate = 0;
    int failures = 0;
    int answers = 0;
};

QByteArray feedListing(const QByteArray& items)
{
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Vellora</title>" + items + "</channel></rss>";
}

QByteArray item(const QByteArray& version, const QByteArray& link)
{
    return "<item><title>Vellora " + version + "</title><version>" + version + "</version><link>" + link + "</link></item>";
}

NetworkExchange::Rules loopbackRules()
{
    NetworkExchange::Rules rules;
    rules.allowsLoopbackHttp = true;
    return rules;
}

} // namespace

TEST(FeedUpdaterTests, ANewerReleaseOnTheFeedOffersItsDownloadPageAndDownloadsNothing)
{
    const QByteArray listing = feedListing(item("1.3.0", "https://orvalent.example/vellora/1.3") + item("1.5.0", "https://orvalent.example/vellora/1.5")
        + item("1.4.0", "https://orvalent.example/vellora/1.4"));
    LoopbackServer server([&](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(listing, 200, "application/rss+xml"); });
    auto presenter = std::make_shared<FakePresenter>(true);
    quillory_testing::OpenedLinks desktop;
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), presenter, corvane::BundleVersion{1, 4, 0}, loopbackRules());

    updater.checkForUpdatesInBackground();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return presenter->answers > 0; }));
    ASSERT_EQ(presenter->offered.size(), 1u);
    EXPECT_EQ(presenter->offered[0].first, QStringLiteral("1.5.0"));
    EXPECT_EQ(desktop.links, std::vector<QUrl>{QUrl(QStringLiteral("https://orvalent.example/vellora/1.5"))});
    ASSERT_EQ(server.requests().size(), 1u) << "only the feed was fetched";
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/appcast.xml");
}

TEST(FeedUpdaterTests, WhatTheUserIsToldDependsOnHowTheCheckWasAsked)
{
    const QByteArray current = feedListing(item("1.4.0", "https://orvalent.example/vellora/1.4"));
    const struct {
        const char* name;
        QByteArray answer;
        bool interactive;
        int upToDate;
        int failures;
    } cases[] = {
        {"up to date, asked", LoopbackServer::httpAnswer(current), true, 1, 0},
        {"up to date, background", LoopbackServer::httpAnswer(current), false, 0, 0},
        {"not a feed, asked", LoopbackServer::httpAnswer("<html>maintenance</html>"), true, 0, 1},
        {"connection closed, asked", QByteArray(), true, 0, 1},
        {"connection closed, background", QByteArray(), false, 0, 0},
    };
    for (const auto& entry : cases) {
        LoopbackServer server([&](const LoopbackServer::Request&) { return entry.answer; });
        auto presenter = std::make_shared<FakePresenter>(true);
        FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), presenter, corvane::BundleVersion{1, 4, 0}, loopbackRules());
        if (entry.interactive)
            updater.checkForUpdates();
        else
            updater.checkForUpdatesInBackground();
        vellora_testing::processEventsUntil([&] { return !server.requests().empty() && presenter->answers > 0; }, entry.interactive ? 5000 : 300);
        EXPECT_EQ(presenter->upToDate, entry.upToDate) << entry.name;
        EXPECT_EQ(presenter->failures, entry.failures) << entry.name;
        EXPECT_TRUE(presenter->offered.empty()) << entry.name;
    }
}

TEST(FeedUpdaterTests, APlainHttpFeedIsNeverRead)
{
    auto presenter = std::make_shared<FakePresenter>(true);
    FeedUpdater updater(QUrl(QStringLiteral("http://updates.example/appcast.xml")), presenter, corvane::BundleVersion{1, 0, 0});
    updater.checkForUpdates();
    EXPECT_EQ(presenter->failures, 1);
}

TEST(FeedUpdaterTests, AutomaticChecksFollowTheSwitch)
{
    FeedUpdater updater(QUrl(QStringLiteral("https://updates.example/appcast.xml")), std::make_shared<FakePresenter>(false), corvane::BundleVersion{1, 0, 0});
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    updater.setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
}

TEST(FeedUpdaterTests, FeedReadingKeepsOnlyReleasesWithAVersionAndAWebPage)
{
    const auto feed = UpdateFeed::parse(feedListing(item("2.0.0", "file:///usr/bin/evil") + item("", "https://orvalent.example/none")
        + item("1.9.0", "https://orvalent.example/1.9") + item("1.8.0", "javascript:alert(1)") + item("1.7.0", "mailto:updates@orvalent.example")));
    ASSERT_TRUE(feed);
    ASSERT_EQ(feed->releases.size(), 1u);
    EXPECT_EQ(feed->releases[0].version, (corvane::BundleVersion{1, 9, 0}));
    EXPECT_FALSE(feed->newestAfter({1, 9, 0}));
    EXPECT_TRUE(feed->newestAfter({1, 8, 9}));

    EXPECT_FALSE(UpdateFeed::parse("<html></html>"));
    EXPECT_FALSE(UpdateFeed::parse("<rss><channel><item>"));
    EXPECT_FALSE(UpdateFeed::parse(""));
}
