#include "Quillory/feedback/NetworkExchange.h"

#include "Platform/foundation/MainThread.h"

#include <QtCore/QCoreApplication>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <memory>

namespace quillory {

namespace {

QNetworkAccessManager& mainManager()
{
    static QNetworkAccessManager* const manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// No error, or an error the web service answered with (a 4xx or 5xx status).
bool isAnswer(QNetworkReply::NetworkError error)
{
    const int code = static_cast<int>(error);
    return code == 0 || (code > 200 && code < 300) || (code > 400 && code < 500);
}

} // namespace

bool NetworkExchange::isPermittedAddress(const QUrl& url, const Rules& rules)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && rules.allowsLoopbackHttp && isLoopbackHost(url.host());
}

void NetworkExchange::send(const QNetworkRequest& request_, const std::optional<QByteArray>& body, const Rules& rules,
    std::function<void(const Outcome&)> finished)
{
    Q_ASSERT(platform::MainThread::isCurrent());
    QNetworkRequest request = request_;
    request.setTransferTimeout(static_cast<int>(rules.timeout.count()));
    // Redirects could lead off the permitted addresses.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = body ? mainManager().post(request, *body) : mainManager().get(request);

    auto tooLarge = std::make_shared<bool>(false);
    const auto checkSize = [reply, tooLarge, limit = rules.answerLimit] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if ((announced.isValid() && announced.toLongLong() > limit) || reply->bytesAvailable() > limit) {
            *tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, tooLarge, finished = std::move(finished)] {
        reply->deleteLater();
        Outcome outcome;
        if (*tooLarge) {
            outcome.answerTooLarge = true;
        } else if (isAnswer(reply->error())) {
            // An answer arrived: its status does not matter, its body does.
            outcome.answer = reply->readAll();
        } else {
            outcome.transportError = reply->errorString();
        }
        finished(outcome);
    });
}

} // namespace quillory
