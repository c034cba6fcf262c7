/*
 * Runs the uploader against a small server on the loopback interface and checks what it sends, how
 * it judges the answer and which endpoints it accepts. upload() does the work for most tests: it
 * makes an uploader, starts one request and turns the event loop until the completion has filled a
 * Delivery. The endpoint and error text tests need no server and call FeedbackUploader directly.
 */
#include "Platform/foundation/MainThread.h"
#include "Quillory/feedback/FeedbackUploader.h"
#include "Quillory/tests/support/LoopbackRules.h"
#include "Quillory/tests/support/LoopbackServer.h"
#include "testing/EventLoop.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonDocument>
#include <QtCore/QUrlQuery>

using namespace quillory;
using quillory_testing::LoopbackServer;
using quillory_testing::loopbackRules;
using Kind = FeedbackUploader::UploadError::Kind;

namespace {

const QString key = QStringLiteral("0F6C1B5E-5D6A-4C1E-9A57-2E3D4B5C6A7F");

ReleaseConfiguration configurationFor(const QUrl& server)
{
    ReleaseConfiguration configuration;
    configuration.feedbackServer = server.toString();
    configuration.feedbackKey = key;
    return configuration;
}

// What the completion reported. An empty error means success only when finished is true, so tests
// check finished first.
struct Delivery {
    bool finished = false;
    bool onMainThread = false;
    std::optional<FeedbackUploader::UploadError> error;
};

// Uploads a support request to `server` and waits for the completion.
Delivery upload(const LoopbackServer& server, NetworkExchange::Rules rules = loopbackRules(std::chrono::milliseconds(5000)))
{
    auto uploader = FeedbackUploader::make(configurationFor(server.url(QStringLiteral("/api/1.0/voxtrel.php"))), rules);
    Delivery delivery;
    // A refused endpoint leaves finished false, which the callers assert on.
    if (!uploader)
        return delivery;
    FeedbackContent content;
    content.kind = FeedbackContent::Kind::supportRequest;
    content.message = QStringLiteral("Export stops at frame 12.");
    // The completion writes to the local delivery by reference, so it has to arrive while this
    // function is still waiting.
    uploader->upload(content, [&](const std::optional<FeedbackUploader::UploadError>& error) {
        delivery.finished = true;
        delivery.onMainThread = platform::MainThread::isCurrent();
        delivery.error = error;
    });
    // Callers may finish their own set-up after upload() returns, because no completion can come
    // before then.
    EXPECT_FALSE(delivery.finished) << "never on the caller's stack";
    uploader.reset(); // The upload keeps what it needs.
    // Gives up after 15 seconds, and finished then stays false, so a completion that never comes
    // fails the test instead of hanging it.
    vellora_testing::processEventsUntil([&] { return delivery.finished; }, 15000);
    return delivery;
}

} // namespace

TEST(FeedbackUploaderTests, AnswersDecideTheOutcome)
{
    // Success takes a whole negative code and a message; zero already counts as a refusal by the
    // server, and the HTTP status plays no part. The nested and the five-megabyte answers are
    // well-formed JSON, since spaces may precede an object, so it is their depth and size that get
    // them rejected. An answer with zero bytes still has its HTTP head and fails in decoding,
    // whereas a closed connection delivers nothing and counts as a sending failure.
    const struct {
        const char* name;
        QByteArray answer;
        std::optional<Kind> expected;
    } cases[] = {
        {"accepted", LoopbackServer::httpAnswer(R"({"code":-1,"message":"Thanks"})"), std::nullopt},
        {"status is not looked at", LoopbackServer::httpAnswer(R"({"code":-5,"message":"Thanks"})", 500), std::nullopt},
        {"code zero", LoopbackServer::httpAnswer(R"({"code":0,"message":"Busy"})"), Kind::serverHandlingFailed},
        {"code positive", LoopbackServer::httpAnswer(R"({"code":7,"message":"Busy"})"), Kind::serverHandlingFailed},
        {"code as text", LoopbackServer::httpAnswer(R"({"code":"-1","message":"Thanks"})"), Kind::responseDecodingFailed},
        {"code not whole", LoopbackServer::httpAnswer(R"({"code":-1.5,"message":"Thanks"})"), Kind::responseDecodingFailed},
        {"no message", LoopbackServer::httpAnswer(R"({"code":-1})"), Kind::responseDecodingFailed},
        {"not an object", LoopbackServer::httpAnswer(R"([-1])"), Kind::responseDecodingFailed},
        {"bytes after the answer", LoopbackServer::httpAnswer(QByteArray(R"({"code":-1,"message":"Thanks"})") + '\0' + "more"),
         Kind::responseDecodingFailed},
        {"nested beyond any answer", LoopbackServer::httpAnswer(R"({"code":-1,"message":"Thanks","more":)" + QByteArray(100, '[') + QByteArray(100, ']') + "}"),
         Kind::responseDecodingFailed},
        {"zero bytes", LoopbackServer::httpAnswer(""), Kind::responseDecodingFailed},
        {"five megabytes", LoopbackServer::httpAnswer(QByteArray(5 * 1024 * 1024, ' ') + R"({"code":-1,"message":"x"})"), Kind::responseDecodingFailed},
        {"connection closed", QByteArray(), Kind::dataSendingFailed},
    };
    for (const auto& entry : cases) {
        LoopbackServer server([&](const LoopbackServer::Request&) { return entry.answer; });
        const Delivery delivery = upload(server);
        ASSERT_TRUE(delivery.finished) << entry.name;
        EXPECT_TRUE(delivery.onMainThread) << entry.name;
        // Reduced to an optional kind, so that success compares equal to the empty expectation.
        EXPECT_EQ(delivery.error ? std::optional(delivery.error->kind()) : std::nullopt, entry.expected) << entry.name;
        if (entry.expected == Kind::dataSendingFailed) {
            EXPECT_TRUE(delivery.error->altDesc() && !delivery.error->altDesc()->isEmpty()) << "the transport's own text";
        }
    }
}

TEST(FeedbackUploaderTests, RequestCarriesTheKeyInTheQueryAndTheBodyAsJson)
{
    LoopbackServer server([](const LoopbackServer::Request&) { return LoopbackServer::httpAnswer(R"({"code":-1,"message":"ok"})"); });
    ASSERT_TRUE(upload(server).finished);
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    // The request line holds only path and query, which QUrl parses as a relative address.
    const QUrl target(QString::fromLatin1(request.target));
    EXPECT_EQ(target.path(), QStringLiteral("/api/1.0/voxtrel.php"));
    EXPECT_EQ(QUrlQuery(target).queryItemValue(QStringLiteral("apiKey")), key);
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    EXPECT_EQ(body.value(QStringLiteral("type")).toString(), QStringLiteral("1"));
    EXPECT_EQ(body.value(QStringLiteral("message")).toString(), QStringLiteral("Export stops at frame 12."));
    // Eleven members again, as for a newsletter: console and preferences were not set, so they are
    // not sent.
    EXPECT_EQ(body.size(), 11);
}

TEST(FeedbackUploaderTests, AShortTimeoutEndsASilentOrSlowExchangeAndSaysSo)
{
    // A slow answer has to end like a silent one, so the timeout must cover the whole exchange and
    // not just the wait for the first byte.
    for (const QByteArray& answer : {LoopbackServer::silence(), LoopbackServer::trickle()}) {
        LoopbackServer server([&](const LoopbackServer::Request&) { return answer; });
        NetworkExchange::Rules rules = loopbackRules(std::chrono::milliseconds(5000));
        // Far below the 15 seconds that upload() waits, so the timeout arrives as a completion
        // with an error.
        rules.timeout = std::chrono::milliseconds(300);
        const Delivery delivery = upload(server, rules);
        ASSERT_TRUE(delivery.finished) << answer.toStdString();
        ASSERT_TRUE(delivery.error) << answer.toStdString();
        EXPECT_EQ(delivery.error->kind(), Kind::dataSendingFailed);
        EXPECT_TRUE(delivery.error->errorDescription().contains(QLatin1String("timed out"))) << delivery.error->errorDescription().toStdString();
    }
}

TEST(FeedbackUploaderTests, EndpointRules)
{
    // A missing key or server gives no uploader and prints nothing, since an application may go
    // without feedback; a server that is set but unusable prints a line saying why. Plain http
    // passes only when the address is loopback and the rules allow it: the flag alone does not
    // admit another host, and the loopback address alone is refused without the flag.
    const struct {
        const char* name;
        std::optional<QString> server;
        std::optional<QString> apiKey;
        bool allowsLoopbackHttp;
        bool made;
        const char* printed;
    } cases[] = {
        {"no key", QStringLiteral("https://feedback.example/api/1.0/voxtrel.php"), std::nullopt, false, false, ""},
        {"no server", std::nullopt, key, false, false, ""},
        {"https", QStringLiteral("https://feedback.example/api/1.0/voxtrel.php"), key, false, true, ""},
        {"plain http elsewhere", QStringLiteral("http://feedback.example/api/1.0/voxtrel.php"), key, true, false,
            "FeedbackReporter server must be an https address.\n"},
        {"loopback http outside tests", QStringLiteral("http://127.0.0.1:9/x"), key, false, false,
            "FeedbackReporter server must be an https address.\n"},
        {"loopback http in tests", QStringLiteral("http://127.0.0.1:9/x"), key, true, true, ""},
        {"not an address", QString(), key, false, false, "FeedbackReporter configuration cannot be encoded.\n"},
    };
    for (const auto& entry : cases) {
        ReleaseConfiguration configuration;
        configuration.feedbackServer = entry.server;
        configuration.feedbackKey = entry.apiKey;
        NetworkExchange::Rules rules;
        rules.allowsLoopbackHttp = entry.allowsLoopbackHttp;
        // The capture encloses make() alone, so the comparison sees exactly what it printed.
        // Reading the text below also ends the capture, which has to happen before the next case
        // starts another.
        testing::internal::CaptureStdout();
        const auto uploader = FeedbackUploader::make(configuration, rules);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), entry.printed) << entry.name;
        EXPECT_EQ(uploader != nullptr, entry.made) << entry.name;
        if (uploader) {
            // The key is already part of the address when the uploader is made, before any upload.
            EXPECT_TRUE(uploader->serverURL().toString().endsWith(QStringLiteral("?apiKey=") + key)) << entry.name;
        }
    }
}

TEST(FeedbackUploaderTests, ErrorDescriptionIsTheAlternativeOrTheKitsText)
{
    // A text given with the error wins over the kit's own text for that kind.
    EXPECT_EQ(FeedbackUploader::UploadError(Kind::responseIsEmpty, QStringLiteral("Nothing came back.")).errorDescription(), QStringLiteral("Nothing came back."));
    EXPECT_EQ(FeedbackUploader::UploadError(Kind::responseIsEmpty).errorDescription(), QStringLiteral("The server did not answer."));
    // The description has to be a readable sentence, not the name of a table entry, which is what
    // StringTable::text() returns for a key it lacks.
    EXPECT_NE(FeedbackUploader::UploadError(Kind::serverHandlingFailed).errorDescription(), QStringLiteral("FeedbackUploderCorruptedResponseError"));
}
