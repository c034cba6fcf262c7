/*
 * Drives NetworkExchange::send against a server in the same process, whose handler returns the
 * bytes that a test has chosen. A test starts one exchange, then runs the event loop until the
 * callback has filled an optional outcome, because nothing arrives without that loop. The
 * callbacks write to locals by reference, so those locals must stay alive until the exchange has
 * ended. What is checked is how an exchange fails: by size, by time or by a body that will not
 * unpack.
 */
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
    // The answer has no end, so either this limit of 262,144 bytes or the ten seconds must stop
    // it. The check of answerTooLarge tells the two apart.
    rules.answerLimit = 256 * 1024;
    std::optional<NetworkExchange::Outcome> outcome;
    bool connectionClosedWhileTold = false;
    NetworkExchange::send(QNetworkRequest(server.url(QStringLiteral("/appcast.xml"))), std::nullopt, rules,
        [&](const NetworkExchange::Outcome& received) {
            // Stored before the nested loop runs. The outer wait looks at the outcome again only
            // after this callback has returned, so by then connectionClosedWhileTold has its final
            // value too.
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
        // The port stays the same. With https the client speaks first, with its TLS greeting, and
        // gets no reply, so the time runs out before a request is sent.
        address.setScheme(QString::fromLatin1(entry.scheme));
        std::optional<NetworkExchange::Outcome> outcome;
        NetworkExchange::send(QNetworkRequest(address), std::nullopt, loopbackRules(std::chrono::milliseconds(400)),
            [&](const NetworkExchange::Outcome& received) { outcome = received; });
        // The wait is 25 times the 400 ms that the rules allow, so a missing time limit shows as a
        // failed assertion and not as a hang.
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return outcome.has_value(); }, 10000)) << entry.name;
        ASSERT_TRUE(outcome->transportError) << entry.name;
        EXPECT_TRUE(outcome->transportError->contains(QLatin1String("timed out"))) << entry.name << ": " << outcome->transportError->toStdString();
        EXPECT_TRUE(vellora_testing::processEventsUntil([&] { return server.openConnections() == 0; }, 2000)) << entry.name;
    }
}

TEST(NetworkExchangeTests, AnAnswerThatCannotBeDecompressedIsAFailureNotAnAnswer)
{
    // Far more than the system lets a small body unpack to: zeros pack about a thousand to one.
    const QByteArray packedZeros = qCompress(QByteArray(32 * 1024 * 1024, '\0')).mid(4);
    // Both bodies arrive whole and fail only while being unpacked. The first is a bare zlib
    // stream, as the deflate coding wants it: the length that qCompress puts in front took the
    // four bytes cut off above.
    const struct {
        const char* name;
        QByteArray encoding;
        QByteArray body;
    } cases[] = {
        {"compression bomb", "deflate", packedZeros},
        // A gzip header, then a block of the reserved type.
        {"gzip with a broken block", "gzip", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + QByteArray(4096, '\x07')},
    };
    for (const auto& entry : cases) {
        LoopbackServer server([&](const LoopbackServer::Request&) {
            // Content-Length counts the packed bytes, so the transfer itself is complete and
            // cannot be the cause of the failure.
            return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: " + entry.encoding
                + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(entry.body.size()) + "\r\n\r\n" + entry.body;
        });
        std::optional<NetworkExchange::Outcome> outcome;
        NetworkExchange::send(QNetworkRequest(server.url(QStringLiteral("/feedback"))), QByteArray("{}"),
            loopbackRules(std::chrono::milliseconds(10000)), [&](const NetworkExchange::Outcome& received) { outcome = received; });
        ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return outcome.has_value(); }, 10000)) << entry.name;
        // Either report will do, as it depends on where unpacking stops. What must not happen is
        // an outcome that has neither.
        EXPECT_TRUE(outcome->transportError || outcome->answerTooLarge) << entry.name << ": taken as an answer of " << outcome->answer.size() << " bytes";
    }
}
