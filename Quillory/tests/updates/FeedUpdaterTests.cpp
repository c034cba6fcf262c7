#include "Quillory/tests/support/LoopbackRules.h"
#include "Quillory/tests/support/LoopbackServer.h"
#include "Quillory/tests/support/OpenedLinks.h"
#include "Quillory/updates/FeedUpdater.h"
#include "Quillory/updates/UpdateFeed.h"
#include "testing/EventLoop.h"
#include "testing/ScriptedAlertPresenter.h"

#include "Platform/appkit/ModalResponse.h"

#include <gtest/gtest.h>

using namespace quillory;
using quillory_testing::LoopbackServer;
using quillory_testing::loopbackRules;

namespace {

QByteArray feedListing(const QByteArray& items)
{
    return "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>Vellora</title>" + items + "</channel></rss>";
}

QByteArray item(const QByteArray& version, const QByteArray& link)
{
    return "<item><title>Vellora " + version + "</title><version>" + version + "</version><link>" + link + "</link></item>";
}

} // namespace

TEST(FeedUpdaterTests, ANewerReleaseOnTheFeedOffersItsDownloadPageAndDownloadsNothing)
{
    const QByteArray listing = feedListing(item("1.3.0", "https://orvalent.example/vellora/1.3") + item("1.5.0", "https://orvalent.example/vellora/1.5")
        + item("1.4.0", "https://orvalent.example/vellora/1.4"));
    LoopbackServer server([&](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(listing, 200, "application/rss+xml"); });
    vellora_testing::ScriptedAlertPresenter alerts;
    alerts.answer(platform::ModalResponse::alertFirstButton);
    quillory_testing::OpenedLinks desktop;
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), corvane::BundleVersion{1, 4, 0}, loopbackRules());

    updater.checkForUpdatesInBackground();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !alerts.shown().empty(); }));
    ASSERT_EQ(alerts.shown().size(), 1u);
    const platform::Alert& offer = alerts.shown()[0].alert;
    EXPECT_TRUE(offer.informativeText.contains(QLatin1String("1.5.0"))) << offer.informativeText.toStdString();
    EXPECT_TRUE(offer.informativeText.contains(QLatin1String("orvalent.example")));
    EXPECT_EQ(offer.buttonTitles, (QStringList{QStringLiteral("Open Download Page"), QStringLiteral("Later")}));
    EXPECT_EQ(desktop.links, std::vector<QUrl>{QUrl(QStringLiteral("https://orvalent.example/vellora/1.5"))});
    ASSERT_EQ(server.requests().size(), 1u) << "only the feed was fetched";
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/appcast.xml");
}

TEST(FeedUpdaterTests, DecliningTheOfferOpensNothing)
{
    const QByteArray listing = feedListing(item("2.0.0", "https://orvalent.example/vellora/2.0"));
    LoopbackServer server([&](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(listing); });
    vellora_testing::ScriptedAlertPresenter alerts;
    alerts.answer(platform::ModalResponse::alertSecondButton);
    quillory_testing::OpenedLinks desktop;
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), corvane::BundleVersion{1, 4, 0}, loopbackRules());
    updater.checkForUpdates();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !alerts.shown().empty(); }));
    EXPECT_TRUE(desktop.links.empty());
}

TEST(FeedUpdaterTests, WhatTheUserIsToldDependsOnHowTheCheckWasAsked)
{
    const QByteArray current = feedListing(item("1.4.0", "https://orvalent.example/vellora/1.4"));
    const struct {
        const char* name;
        QByteArray answer;
        bool interactive;
        // The message of the one alert shown; none when nothing is said.
        const char* told;
    } cases[] = {
        {"up to date, asked", LoopbackServer::httpAnswer(current), true, "You're up to date"},
        {"up to date, background", LoopbackServer::httpAnswer(current), false, nullptr},
        {"not a feed, asked", LoopbackServer::httpAnswer("<html>maintenance</html>"), true, "Updates could not be checked"},
        {"connection closed, asked", QByteArray(), true, "Updates could not be checked"},
        {"connection closed, background", QByteArray(), false, nullptr},
    };
    for (const auto& entry : cases) {
        LoopbackServer server([&](const LoopbackServer::Request&) { return entry.answer; });
        vellora_testing::ScriptedAlertPresenter alerts;
        FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), corvane::BundleVersion{1, 4, 0}, loopbackRules());
        if (entry.interactive)
            updater.checkForUpdates();
        else
            updater.checkForUpdatesInBackground();
        vellora_testing::processEventsUntil([&] { return !server.requests().empty() && !alerts.shown().empty(); }, entry.interactive ? 5000 : 300);
        ASSERT_EQ(alerts.shown().size(), entry.told ? 1u : 0u) << entry.name;
        if (entry.told) {
            EXPECT_EQ(alerts.shown()[0].alert.messageText, QString::fromUtf8(entry.told)) << entry.name;
        }
    }
}

TEST(FeedUpdaterTests, ADownloadPageTheDesktopCannotOpenIsSaidSo)
{
    const QByteArray listing = feedListing(item("2.0.0", "https://orvalent.example/vellora/2.0"));
    LoopbackServer server([&](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(listing); });
    vellora_testing::ScriptedAlertPresenter alerts;
    alerts.answer(platform::ModalResponse::alertFirstButton);
    // No stand-in for the desktop: the offscreen one opens nothing.
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), corvane::BundleVersion{1, 4, 0}, loopbackRules());
    updater.checkForUpdates();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return alerts.shown().size() == 2; }));
    const platform::Alert& told = alerts.shown()[1].alert;
    EXPECT_EQ(told.messageText, QStringLiteral("The download page could not be opened"));
    EXPECT_TRUE(told.informativeText.contains(QLatin1String("https://orvalent.example/vellora/2.0"))) << told.informativeText.toStdString();
}

TEST(FeedUpdaterTests, ALookAlikeHostIsOfferedAsTheHostThatIsOpened)
{
    // Cyrillic "е" and "х" among Latin letters.
    const QByteArray listing = feedListing(item("2.0.0", "https://\u0435\u0445ample.com/download"));
    LoopbackServer server([&](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(listing); });
    vellora_testing::ScriptedAlertPresenter alerts;
    alerts.answer(platform::ModalResponse::alertFirstButton);
    quillory_testing::OpenedLinks desktop;
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), corvane::BundleVersion{1, 4, 0}, loopbackRules());
    updater.checkForUpdates();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !alerts.shown().empty(); }));
    const QString offer = alerts.shown()[0].alert.informativeText;
    EXPECT_TRUE(offer.contains(QLatin1String("can be downloaded from xn--ample-ywe6i.com."))) << offer.toStdString();
    ASSERT_EQ(desktop.links.size(), 1u);
    EXPECT_EQ(desktop.links[0].host(QUrl::EncodeUnicode), QStringLiteral("xn--ample-ywe6i.com"));
}

TEST(FeedUpdaterTests, ACheckAskedForWhileASlowOneRunsIsAnsweredWhenThatOneRunsOutOfTime)
{
    LoopbackServer server([](const LoopbackServer::Request&) { return LoopbackServer::trickle(); });
    vellora_testing::ScriptedAlertPresenter alerts;
    NetworkExchange::Rules rules = loopbackRules();
    rules.timeout = std::chrono::milliseconds(400);
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), corvane::BundleVersion{1, 4, 0}, rules);

    updater.checkForUpdatesInBackground();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !server.requests().empty(); }));
    updater.checkForUpdates();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !alerts.shown().empty(); }, 10000));
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].alert.messageText, QStringLiteral("Updates could not be checked"));
    EXPECT_TRUE(alerts.shown()[0].alert.informativeText.contains(QLatin1String("timed out"))) << alerts.shown()[0].alert.informativeText.toStdString();
    EXPECT_EQ(server.requests().size(), 1u) << "the second check was answered by the first";

    // The updater is free again: the next check reads the feed anew.
    updater.checkForUpdates();
    EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return server.requests().size() == 2; }));
}

TEST(FeedUpdaterTests, APlainHttpFeedIsNeverRead)
{
    vellora_testing::ScriptedAlertPresenter alerts;
    FeedUpdater updater(QUrl(QStringLiteral("http://updates.example/appcast.xml")), corvane::BundleVersion{1, 0, 0});
    updater.checkForUpdates();
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_TRUE(alerts.shown()[0].alert.informativeText.contains(QLatin1String("https")));
}

TEST(FeedUpdaterTests, AutomaticChecksFollowTheSwitch)
{
    FeedUpdater updater(QUrl(QStringLiteral("https://updates.example/appcast.xml")), corvane::BundleVersion{1, 0, 0});
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    updater.setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
}

TEST(FeedUpdaterTests, FeedReadingKeepsOnlyReleasesWithAVersionAndAWebPage)
{
    const auto feed = UpdateFeed::parse(feedListing(item("2.0.0", "file:///usr/bin/evil") + item("", "https://orvalent.example/none")
        + item("1.9.0", "https://orvalent.example/1.9") + item("1.8.0", "javascript:alert(1)") + item("1.7.0", "mailto:updates@orvalent.example")
        + item("2.1.0", "http://orvalent.example/2.1") + item("2.2.0", "https://orvalent.example/&lt;b&gt;")
        + item("2.3.0", "https://user:pass@orvalent.example/2.3") + item("2.4.0", "https://user@orvalent.example/2.4")));
    ASSERT_TRUE(feed);
    ASSERT_EQ(feed->releases.size(), 1u);
    EXPECT_EQ(feed->releases[0].version, (corvane::BundleVersion{1, 9, 0}));
    EXPECT_FALSE(feed->newestAfter({1, 9, 0}));
    EXPECT_TRUE(feed->newestAfter({1, 8, 9}));

    EXPECT_FALSE(UpdateFeed::parse("<html></html>"));
    EXPECT_FALSE(UpdateFeed::parse("<rss><channel><item>"));
    EXPECT_FALSE(UpdateFeed::parse(""));
}
