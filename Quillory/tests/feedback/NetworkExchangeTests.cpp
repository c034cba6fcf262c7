#include "Quillory/feedback/NetworkExchange.h"
#include "Quillory/tests/support/LoopbackRules.h"
#include "Quillory/tests/support/LoopbackServer.h"
#include "testing/EventLoop.h"

#include <gtest/gtest.h>

using namespace quillory;
using quillory_testing::LoopbackServer;
using quillory_testing::loopbackRules;

TEST(NetworkExchangeTests, AnEndlessAnswerHasStoppedDownloadingWhenItsOutcomeArrives)
{
    LoopbackServer server([](const LoopbackServer::Request&) { return LoopbackServer::endlessAnswer(); });
    NetworkExchange::Rules rules = loopbackRules(std::chrono::milliseconds(10000));
    rules.answerLimit = 256 * 1024;
    std::optional<NetworkExchange::Outcome> outcome;
    bool connectionClosedWhileTold = false;
    NetworkExchange::send(QNetworkRequest(server.url(QStringLiteral("/appcast.xml"))), std::nullopt, rules,
        [&](const NetworkExchange::Outcome& received) {
            outcome = received;
            // Whoever is told may run an alert's loop for as long as the user
            // takes: the transfer must not go on meanwhile.
            connectionClosedWhileTold = vellora_testing::processEventsUntil([&] { return server.openConnections() == 0; }, 2000);
        });
    EXPECT_FALSE(outcome) << "never on the caller's stack";
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return outcome.has_value(); }, 10000));
    EXPECT_TRUE(outcome->answerTooLarge);
    EXPECT_TRUE(connectionClosedWhileTold);
}

TEST(NetworkExchangeTests, AServerThatStallsOrTricklesRunsOutOfTimeAndSaysSo)
{
    const struct {
        const char* name;
        QByteArray answer;
        const char* scheme;
    } cases[] = {
        // The server accepts but never answers the client's greeting.
        {"stalled TLS handshake", LoopbackServer::silence(), "https"},
        // A byte now and then, well inside any inactivity timeout.
        {"trickling answer", LoopbackServer::trickle(), "http"},
    };
    for (const auto& entry : cases) {
        LoopbackServer server([&](const LoopbackServer::Request&) { return entry.answer; });
        QUrl address = server.url(QStringLiteral("/appcast.xml"));
        address.setScheme(QString::fromLatin1(entry.scheme));
        std::optional<NetworkExchange::Outcome> outcome;
        NetworkExchange::send(QNetworkRequest(address), std::nullopt, loopbackRules(std::chrono::milliseconds(400)),
            [&](const NetworkExchange::Outcome& received) { outcome = received; });
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return outcome.has_value(); }, 10000)) << entry.name;
        ASSERT_TRUE(outcome->transportError) << entry.name;
        EXPECT_TRUE(outcome->transportError->contains(QLatin1String("timed out"))) << entry.name << ": " << outcome->transportError->toStdString();
        EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return server.openConnections() == 0; }, 2000)) << entry.name;
    }
}
