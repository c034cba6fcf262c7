/*
 * Posts a feedback message as JSON and turns whatever comes back into either no error or an
 * UploadError. make() checks the configuration and builds the endpoint once; upload() then builds
 * the body on the work pool, returns to the main thread to send it through NetworkExchange, and
 * passes the answer to outcome(). The steps share no state with the uploader: endpoint, rules and
 * completion travel along as copies. HTTP status plays no part here, only the answer's text does.
 */
#include "Quillory/feedback/FeedbackUploader.h"

#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/JsonParser.h"
#include "Platform/foundation/JsonParsingError.h"
#include "Platform/foundation/MainThread.h"
#include "Quillory/feedback/FeedbackKeys.h"
#include "Quillory/release/LocalizerDumbClass.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QThreadPool>
#include <QtNetwork/QNetworkRequest>

#include <cmath>

namespace quillory {

namespace {

// A JSON number that is a whole number, as the service's "code" must be.
std::optional<qint64> integerMember(const nlohmann::ordered_json& value)
{
    if (!value.is_number())
        return std::nullopt;
    // Reading as a double lets 1.0 pass as the whole number 1, while 1.5 is refused. The bound
    // lies just under 2^53 (about 9.007e15), up to which a double holds every whole number
    // exactly, so the cast below is exact and in range.
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

QString FeedbackUploader::UploadError::errorDescription() const
{
    // A given text wins over the kind's own, so a transport failure shows the reason
    // NetworkExchange reported.
    if (alternative)
        return *alternative;
    // The keys keep the kit's original spelling.
    switch (errorKind) {
    case Kind::dataEncodingFailed:
        return LocalizerDumbClass::localized(QStringLiteral("FeedbackUploderDataEncodingFailed"));
    case Kind::dataSendingFailed:
        return LocalizerDumbClass::localized(QStringLiteral("FeedbackUploderDataSendingFailed"));
    case Kind::responseIsEmpty:
        return LocalizerDumbClass::localized(QStringLiteral("FeedbackUploderResponseIsEmpty"));
    case Kind::responseDecodingFailed:
        return LocalizerDumbClass::localized(QStringLiteral("FeedbackUploderResponseDecodingFailed"));
    case Kind::serverHandlingFailed:
        return LocalizerDumbClass::localized(QStringLiteral("FeedbackUploderCorruptedResponseError"));
    }
    return {};
}

std::unique_ptr<FeedbackUploader> FeedbackUploader::make(const ReleaseConfiguration& configuration, NetworkExchange::Rules rules)
{
    // Both values are needed; having just one is treated like having neither.
    if (!configuration.feedbackServer || !configuration.feedbackKey)
        return nullptr;
    const QString joined = *configuration.feedbackServer + QLatin1Char('?') + QLatin1String(QYParamApiKeyKey) + QLatin1Char('=') + *configuration.feedbackKey;
    // Percent-encoded as a whole, keeping what a query may hold as it is.
    const QByteArray encoded = joined.toUtf8().toPercentEncoding("!$&'()*+,;=:@/?~-._");
    // The encoding above escapes a "#" or "%" in the configured values as "%23" or "%25", so
    // neither can start a fragment or pass for an escape. The result is ASCII, and strict mode
    // refuses what is still malformed instead of repairing it.
    const QUrl url(QString::fromLatin1(encoded), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        platform::reportDiagnostic(platform::DiagnosticStream::standardOutput, "FeedbackReporter configuration cannot be encoded.");
        return nullptr;
    }
    if (!NetworkExchange::isPermittedAddress(url, rules)) {
        platform::reportDiagnostic(platform::DiagnosticStream::standardOutput, "FeedbackReporter server must be an https address.");
        return nullptr;
    }
    // The constructor is protected, so make_unique cannot reach it.
    return std::unique_ptr<FeedbackUploader>(new FeedbackUploader(url, rules));
}

FeedbackUploader::FeedbackUploader(QUrl serverURL_, NetworkExchange::Rules rules_) : endpoint(std::move(serverURL_)), rules(rules_) {}

std::optional<FeedbackUploader::UploadError> FeedbackUploader::outcome(const QByteArray& answer)
{
    nlohmann::ordered_json document;
    try {
        document = platform::JsonParser::parse(std::string_view(answer.constData(), static_cast<std::size_t>(answer.size())));
    } catch (const platform::JsonParsingError&) {
        return UploadError(UploadError::Kind::responseDecodingFailed);
    }
    if (!document.is_object())
        return UploadError(UploadError::Kind::responseDecodingFailed);
    // Both members are required and must have the right type, though the message's text is not
    // used afterwards.
    const auto message = document.find(QYResponseMessageKey);
    const auto codeMember = document.find(QYResponseCodeKey);
    const auto code = codeMember == document.end() ? std::nullopt : integerMember(*codeMember);
    if (message == document.end() || !message->is_string() || !code)
        return UploadError(UploadError::Kind::responseDecodingFailed);
    // The service reports success with a negative code: -1 gives no error, while 0 or 1 gives
    // serverHandlingFailed.
    if (*code < 0)
        return std::nullopt;
    return UploadError(UploadError::Kind::serverHandlingFailed);
}

void FeedbackUploader::upload(const FeedbackContent& content, Completion completion)
{
    // Captures only the completion, not the uploader, so the result can still be delivered when
    // the uploader is gone by then.
    const auto deliver = [completion](std::optional<UploadError> result) {
        // Always queued, so the completion never runs on the caller's stack.
        platform::MainThread::async([completion, result = std::move(result)] {
            // An empty completion is allowed; the result is then dropped.
            if (completion)
                completion(result);
        });
    };
    // The body is built off the main thread; the bundle facts are read there
    // too. A body of strings always encodes, so encoding never fails here.
    platform::workPool().start([content, deliver, url = endpoint, exchangeRules = rules] {
        const QByteArray body = QJsonDocument(content.dictionaryRepresentation()).toJson(QJsonDocument::Compact);
        // NetworkExchange::send must be called on the main thread, so the finished body is handed
        // back there.
        platform::MainThread::async([body, deliver, url, exchangeRules] {
            QNetworkRequest request(url);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            // The two failures are tested first because they leave the answer empty, and outcome()
            // would report a lost connection as a decoding failure.
            NetworkExchange::send(request, body, exchangeRules, [deliver](const NetworkExchange::Outcome& exchange) {
                if (exchange.transportError)
                    deliver(UploadError(UploadError::Kind::dataSendingFailed, exchange.transportError));
                else if (exchange.answerTooLarge)
                    deliver(UploadError(UploadError::Kind::responseDecodingFailed));
                else
                    deliver(outcome(exchange.answer));
            });
        });
    });
}

} // namespace quillory
