#include "Quillory/tests/support/LoopbackRules.h"
#include "Quillory/tests/support/LoopbackServer.h"
#include "Quillory/tests/support/OpenedLinks.h"
#include "Quillory/updates/FeedUpdater.h"
#include "Quillory/updates/UpdateFeed.h"
#include "testing/EventLoop.h"
#include "testing/ScriptedAlertPresenter.h"
#include "testing/WindowGrab.h"

#include "Corvane/foundation/defaults/TypedUserDefaults.h"
#include "Platform/appkit/ModalResponse.h"
#include "Platform/foundation/UserDefaults.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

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

FeedVersion version(const char* text)
{
    return *FeedVersion::fromString(QString::fromLatin1(text));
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
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.4.0"), loopbackRules());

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
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.4.0"), loopbackRules());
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
        FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.4.0"), loopbackRules());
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
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.4.0"), loopbackRules());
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
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.4.0"), loopbackRules());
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
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.4.0"), rules);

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
    FeedUpdater updater(QUrl(QStringLiteral("http://updates.example/appcast.xml")), version("1.0.0"));
    updater.checkForUpdates();
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_TRUE(alerts.shown()[0].alert.informativeText.contains(QLatin1String("https")));
}

TEST(FeedUpdaterTests, AutomaticChecksFollowTheSwitch)
{
    // Checked just now: turning automatic checks on reads no feed.
    corvane::TypedUserDefaults::standard().set(QDateTime::currentDateTime(), QYLastUpdateCheckDateKey);
    FeedUpdater updater(QUrl(QStringLiteral("https://updates.example/appcast.xml")), version("1.0.0"));
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    updater.setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
}

TEST(FeedUpdaterTests, ANewerReleaseWhosePageCannotBeOfferedIsToldWithTheReason)
{
    const struct {
        const char* link;
        // What the alert says of the page; none: the release is offered.
        const char* told;
    } cases[] = {
        {"http://orvalent.example/2.0", "it is not a secure (https) web page."},
        {"javascript:alert(1)", "it is not a secure (https) web page."},
        {"file:///usr/bin/evil", "it is not a secure (https) web page."},
        {"mailto:updates@orvalent.example", "it is not a secure (https) web page."},
        {"https://", "its address names no web server."},
        {"https:///vellora/2.0", "its address names no web server."},
        {"https://user:pass@orvalent.example/2.0", "its address carries a user name or password."},
        {"https://user@orvalent.example/2.0", "its address carries a user name or password."},
        {"https://orvalent.example/&lt;b&gt;", "the feed gives no valid address for it."},
        {"", "the feed gives no valid address for it."},
        {"https://orvalent.example/vellora/2.0", nullptr},
    };
    for (const auto& entry : cases) {
        for (const bool interactive : {true, false}) {
            const QByteArray listing = feedListing(item("1.4.0", "https://orvalent.example/vellora/1.4") + item("2.0", entry.link));
            LoopbackServer server([&](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(listing); });
            vellora_testing::ScriptedAlertPresenter alerts;
            alerts.answer(platform::ModalResponse::alertSecondButton);
            FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.4.0"), loopbackRules());
            if (interactive)
                updater.checkForUpdates();
            else
                updater.checkForUpdatesInBackground();
            ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !alerts.shown().empty(); })) << entry.link;
            ASSERT_EQ(alerts.shown().size(), 1u) << entry.link;
            const platform::Alert& told = alerts.shown()[0].alert;
            if (!entry.told) {
                EXPECT_EQ(told.messageText, QStringLiteral("A new version is available")) << entry.link;
                continue;
            }
            EXPECT_EQ(told.messageText, QStringLiteral("A new version cannot be offered")) << entry.link;
            EXPECT_EQ(told.informativeText,
                QStringLiteral("Version 2.0 is listed in the update feed, but its download page is not offered: ") + QString::fromLatin1(entry.told))
                << entry.link;
        }
    }
}

TEST(FeedUpdaterTests, AnOfferableReleaseIsOfferedOverANewerOneThatIsNot)
{
    const auto feed = UpdateFeed::parse(feedListing(item("3.0", "http://orvalent.example/3.0") + item("2.1", "https://orvalent.example/2.1")
        + item("2.0", "https://orvalent.example/2.0") + item("", "https://orvalent.example/none") + item("latest", "https://orvalent.example/x")));
    ASSERT_TRUE(feed);
    ASSERT_EQ(feed->releases.size(), 3u) << "releases without a readable version are left out";
    ASSERT_TRUE(feed->newestAfter(version("1.0")));
    EXPECT_EQ(feed->newestAfter(version("1.0"))->version.text(), QStringLiteral("2.1"));
    ASSERT_TRUE(feed->newestAfter(version("2.1")));
    EXPECT_EQ(feed->newestAfter(version("2.1"))->unofferable, UpdateFeed::Unofferable::notSecureWebPage);
    EXPECT_FALSE(feed->newestAfter(version("3.0")));

    EXPECT_FALSE(UpdateFeed::parse("<html></html>"));
    EXPECT_FALSE(UpdateFeed::parse("<rss><channel><item>"));
    EXPECT_FALSE(UpdateFeed::parse(""));
}

TEST(FeedUpdaterTests, FeedVersionsCompareAsTheFeedWritesThem)
{
    const struct {
        const char* running;
        const char* feed;
        // The offer's version as the alert shows it; none: up to date.
        const char* offered;
    } cases[] = {
        {"1.0.0", "2.0-beta", "2.0-beta"},
        {"1.0.0", "v2.0", "v2.0"},
        {"1.0.0", "V2.0", "V2.0"},
        {"1.0.0", "1.0.0.1", "1.0.0.1"},
        {"1.9", "1.10", "1.10"},
        {"1.10", "1.9", nullptr},
        {"1.0.0", "1.0.0", nullptr},
        {"1.0.0", "1.0", nullptr},
        {"1.0.0", " 1.0.0 ", nullptr},
        {"1.0.0", "v1.0.0", nullptr},
        {"2.0", "2.0-beta", nullptr},
        {"2.0-beta", "2.0", "2.0"},
        {"2.0-beta.2", "2.0-beta.10", "2.0-beta.10"},
        {"2.0-beta", "2.0-rc", "2.0-rc"},
        {"2.0-rc", "2.0-beta", nullptr},
        {"1.0", "99999999999999999999999.0", "99999999999999999999999.0"},
        {"1.0", "1.00.1", "1.00.1"},
        {"1.0.0", "newest", nullptr},
    };
    for (const auto& entry : cases) {
        const auto feed = UpdateFeed::parse(feedListing(item(entry.feed, "https://orvalent.example/vellora")));
        ASSERT_TRUE(feed) << entry.feed;
        const auto newest = feed->newestAfter(version(entry.running));
        ASSERT_EQ(newest.has_value(), entry.offered != nullptr) << entry.running << " vs " << entry.feed;
        if (newest) {
            EXPECT_EQ(newest->version.text(), QString::fromLatin1(entry.offered)) << entry.feed;
        }
    }

    // The alert names the version as the feed writes it.
    LoopbackServer server(
        [](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(feedListing(item("2.0-beta", "https://orvalent.example/b"))); });
    vellora_testing::ScriptedAlertPresenter alerts;
    alerts.answer(platform::ModalResponse::alertSecondButton);
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.0.0"), loopbackRules());
    updater.checkForUpdatesInBackground();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !alerts.shown().empty(); }));
    EXPECT_TRUE(alerts.shown()[0].alert.informativeText.startsWith(QLatin1String("Version 2.0-beta can be downloaded")))
        << alerts.shown()[0].alert.informativeText.toStdString();
}

TEST(FeedUpdaterTests, ALaunchADayAfterTheLastCheckChecksAtOnceAndOneBeforeDoesNot)
{
    const QByteArray listing = feedListing(item("1.4.0", "https://orvalent.example/vellora/1.4"));
    const QDateTime launch = QDateTime::fromString(QStringLiteral("2026-03-02T09:00:00Z"), Qt::ISODate);
    const corvane::TypedUserDefaults defaults = corvane::TypedUserDefaults::standard();
    const struct {
        const char* name;
        std::optional<QDateTime> lastCheck;
        bool checks;
    } cases[] = {
        {"never checked", std::nullopt, true},
        {"checked a day ago", launch.addSecs(-24 * 3600), true},
        {"checked a week ago", launch.addDays(-7), true},
        {"checked an hour ago", launch.addSecs(-3600), false},
        {"checked almost a day ago", launch.addSecs(-24 * 3600 + 60), false},
        // A clock set back puts no check off.
        {"checked tomorrow", launch.addDays(1), true},
    };
    for (const auto& entry : cases) {
        if (entry.lastCheck)
            defaults.set(*entry.lastCheck, QYLastUpdateCheckDateKey);
        else
            platform::UserDefaults::standard().removeObjectForKey(QYLastUpdateCheckDateKey);
        LoopbackServer server([&](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(listing); });
        vellora_testing::ScriptedAlertPresenter alerts;
        FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.4.0"), loopbackRules(), [&] { return launch; });

        updater.setAutomaticallyChecksForUpdates(true);
        EXPECT_TRUE(updater.automaticallyChecksForUpdates()) << entry.name;
        vellora_testing::processEventsUntil([&] { return !server.requests().empty(); }, entry.checks ? 5000 : 300);
        EXPECT_EQ(server.requests().size(), entry.checks ? 1u : 0u) << entry.name;
        EXPECT_EQ(defaults.date(QYLastUpdateCheckDateKey), entry.checks ? launch : entry.lastCheck) << entry.name;
        EXPECT_TRUE(alerts.shown().empty()) << entry.name << ": up to date, in the background";
    }

    // A check asked for by the user is recorded as well.
    LoopbackServer server([&](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(listing); });
    vellora_testing::ScriptedAlertPresenter alerts;
    const QDateTime later = launch.addSecs(600);
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.4.0"), loopbackRules(), [&] { return later; });
    updater.checkForUpdates();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !alerts.shown().empty(); }));
    EXPECT_EQ(defaults.date(QYLastUpdateCheckDateKey), later);
    platform::UserDefaults::standard().removeObjectForKey(QYLastUpdateCheckDateKey);
}

TEST(FeedUpdaterTests, AFeedWithMoreAttributesALongerVersionOrDeclarationsOfItsOwnThanAnyReleaseNeedsCannotBeRead)
{
    const auto attributes = [](int count) {
        QByteArray written;
        for (int index = 0; index < count; ++index)
            written += " a" + QByteArray::number(index) + "=\"\"";
        return written;
    };
    const QByteArray equalSigns(UpdateFeed::maximumAttributes + 1, '=');
    const QByteArray releases = item("2.0", "https://orvalent.example/vellora/2.0");
    const auto declared = [&](const QByteArray& declaration) { return feedListing(releases).replace("<rss ", declaration + "<rss "); };
    const struct {
        const char* name;
        QByteArray feed;
        bool readable;
    } cases[] = {
        {"as many attributes as allowed", feedListing("<item" + attributes(UpdateFeed::maximumAttributes) + "/>" + releases), true},
        {"one attribute more", feedListing("<item" + attributes(UpdateFeed::maximumAttributes + 1) + "/>" + releases), false},
        {"one more on the feed's root",
            "<rss version=\"2.0\"" + attributes(UpdateFeed::maximumAttributes) + "><channel>" + releases + "</channel></rss>", false},
        {"signs in a quoted value", feedListing("<item title=\"" + equalSigns + "\"/>" + releases), true},
        {"signs in a comment", feedListing("<!-- " + equalSigns + " -->" + releases), true},
        {"signs in character data", feedListing("<title><![CDATA[" + equalSigns + "]]></title>" + releases), true},
        {"signs in a processing instruction", feedListing("<?note " + equalSigns + "?>" + releases), true},
        {"a document type named only", declared("<!DOCTYPE rss SYSTEM \"rss[0.91].dtd\">"), true},
        {"declared attributes", declared("<!DOCTYPE rss [<!ATTLIST rss a0 CDATA \"\" a1 CDATA \"\">]>"), false},
        {"a declared entity", declared("<!DOCTYPE rss SYSTEM \"rss.dtd\" [<!ENTITY maker \"Orvalent\">]>"), false},
        {"as long a version as allowed", feedListing(item("2." + QByteArray(UpdateFeed::maximumVersionLength - 2, '0'), "https://orvalent.example/2")), true},
        {"one character longer", feedListing(item("2." + QByteArray(UpdateFeed::maximumVersionLength - 1, '0'), "https://orvalent.example/2")), false},
    };
    for (const auto& entry : cases) {
        const auto feed = UpdateFeed::parse(entry.feed);
        EXPECT_EQ(feed.has_value(), entry.readable) << entry.name;
        if (feed) {
            EXPECT_EQ(feed->releases.size(), 1u) << entry.name;
        }
    }

    // Told as a feed that could not be read.
    LoopbackServer server([&](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(cases[1].feed); });
    vellora_testing::ScriptedAlertPresenter alerts;
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.4.0"), loopbackRules());
    updater.checkForUpdates();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !alerts.shown().empty(); }));
    EXPECT_EQ(alerts.shown()[0].alert.messageText, QStringLiteral("Updates could not be checked"));
    EXPECT_EQ(alerts.shown()[0].alert.informativeText, QStringLiteral("The update feed could not be read."));
}

TEST(FeedUpdaterTests, ANewerLookingVersionWrittenInAFormThatCannotBeComparedIsToldAsWritten)
{
    const struct {
        const char* written;
        // Whether it is told as a release that cannot be offered; else the check is up to date.
        bool told;
    } cases[] = {
        {"Vellora 2.0", true},
        {"\u0662.\u0660", true},
        {"\uFF12.0", true},
        {"\uFF12\uFF0E\uFF10", true},
        {"Vellora 1.4", false},
        {"\u0661.\u0664", false},
        {"latest", false},
    };
    for (const auto& entry : cases) {
        const QByteArray listing = feedListing(item("1.4.0", "https://orvalent.example/vellora/1.4") + item(entry.written, "https://orvalent.example/vellora/next"));
        LoopbackServer server([&](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(listing); });
        vellora_testing::ScriptedAlertPresenter alerts;
        FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.4.0"), loopbackRules());
        updater.checkForUpdates();
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !alerts.shown().empty(); })) << entry.written;
        const platform::Alert& told = alerts.shown()[0].alert;
        if (!entry.told) {
            EXPECT_EQ(told.messageText, QStringLiteral("You're up to date")) << entry.written;
            continue;
        }
        EXPECT_EQ(told.messageText, QStringLiteral("A new version cannot be offered")) << entry.written;
        EXPECT_EQ(told.informativeText,
            QStringLiteral("Version ") + QString::fromUtf8(entry.written)
                + QStringLiteral(" is listed in the update feed, but its download page is not offered: its version is written in a form that cannot be compared with this one."))
            << entry.written;
    }

    // A release that can be offered still ranks above it.
    const auto feed = UpdateFeed::parse(feedListing(item("Vellora 3.0", "https://orvalent.example/3.0") + item("2.0", "https://orvalent.example/2.0")));
    ASSERT_TRUE(feed && feed->newestAfter(version("1.0")));
    EXPECT_EQ(feed->newestAfter(version("1.0"))->version.text(), QStringLiteral("2.0"));
}

TEST(FeedUpdaterTests, MarkupInAFeedsVersionIsShownAsTextAndOpensNothing)
{
    const QByteArray listing = feedListing("<item><version><![CDATA[2.0<a href=\"http://evil.example/x\">Click here for the safe download</a>]]></version>"
                                           "<link>https://orvalent.example/vellora/2.0</link></item>");
    LoopbackServer server([&](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(listing); });
    quillory_testing::OpenedLinks desktop;
    FeedUpdater updater(server.url(QStringLiteral("/appcast.xml")), version("1.4.0"), loopbackRules());
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    // The message box of the shared presenter, clicked all over as a user might, then declined.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        clicker.stop();
        box->setObjectName(QStringLiteral("UpdateAlert"));
        vellora_testing::saveWindowGrab(box, QStringLiteral("markup-in-version"));
        auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        if (!informative) {
            box->reject();
            return;
        }
        shown = informative->text();
        format = informative->textFormat();
        for (int y = 2; y < informative->height(); y += 4) {
            for (int x = 2; x < informative->width(); x += 8)
                QTest::mouseClick(informative, Qt::LeftButton, {}, QPoint(x, y));
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QStringLiteral("Later"))
                button->click();
        }
    });
    clicker.start(10);
    updater.checkForUpdates();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return !clicker.isActive(); }));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Version 2.0<a href=\"http://evil.example/x\">Click here for the safe download</a> can be downloaded")))
        << shown.toStdString();
    EXPECT_TRUE(desktop.links.empty()) << desktop.links.front().toString().toStdString();
}
