#include "Quillory/feedback/NetworkExchange.h"

#include "Platform/foundation/MainThread.h"
#include "Quillory/release/LocalizerDumbClass.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <memory>

namespace quillory {

namespace {

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// No error, or the error Qt derives from a 4xx or 5xx status the web service
// answered with. An error after a successful status (a body that cannot be
// decompressed, a connection cut mid-body) is the transport's, whatever its number.
bool isAnswer(const QNetworkReply& reply)
{
    const int code = static_cast<int>(reply.error());
    if (code == 0)
        return true;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 400 && ((code > 200 && code < 300) || (code > 400 && code < 500));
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
    // Redirects could lead off the permitted addresses.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A manager of its own, gone with the exchange, so no connection outlives
    // it: an aborted TLS handshake would otherwise keep its socket open.
    auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkReply* reply = body ? manager->post(request, *body) : manager->get(request);

    // Why the exchange was cut short, when it was.
    struct Cut {
        bool tooLarge = false;
        bool timedOut = false;
    };
    auto cut = std::make_shared<Cut>();
    // A server that stalls the handshake or sends a byte now and then would
    // keep an inactivity timeout waiting for good: the whole exchange has one limit.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, cut] {
        cut->timedOut = true;
        reply->abort();
    });
    deadline->start(rules.timeout);
    const auto checkSize = [reply, cut, limit = rules.answerLimit] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if ((announced.isValid() && announced.toLongLong() > limit) || reply->bytesAvailable() > limit) {
            cut->tooLarge = true;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, checkSize);
    QObject::connect(reply, &QNetworkReply::finished, reply, [manager, reply, cut, deadline, finished = std::move(finished)] {
        deadline->stop();
        manager->deleteLater();
        Outcome outcome;
        if (cut->tooLarge) {
            outcome.answerTooLarge = true;
        } else if (cut->timedOut) {
            outcome.transportError = LocalizerDumbClass::localized("NetworkExchangeTimedOutText");
        } else if (isAnswer(*reply)) {
            // An answer arrived: its status does not matter, its body does.
            outcome.answer = reply->readAll();
        } else {
            outcome.transportError = reply->errorString();
        }
        // An abort announces the end before the transfer stops, and whoever
        // is told may run an alert's loop: told once the abort is over.
        platform::MainThread::async([finished, outcome] { finished(outcome); });
    });
}

} // namespace quillory
