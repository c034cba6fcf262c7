#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkRequest>

#include <chrono>
#include <functional>
#include <optional>

namespace quillory {

// One request of the kit to a web service, on a network manager of its own
// on the main thread: the rules every exchange follows (which addresses may be reached,
// how long an answer may take and how large it may be), and the outcome.
class NetworkExchange {
public:
    struct Rules {
        // The whole exchange: connection, TLS handshake and the full answer.
        std::chrono::milliseconds timeout{30000};
        // An answer larger than this is dropped unread.
        qint64 answerLimit = 1024 * 1024;
        // Plain http to this machine, which only tests ask for.
        bool allowsLoopbackHttp = false;
    };

    struct Outcome {
        // Why no answer arrived: the transport's own text (no connection,
        // refused, closed, certificate rejected), or ours when the exchange
        // ran out of time.
        std::optional<QString> transportError;
        bool answerTooLarge = false;
        QByteArray answer;
    };

    // An https address with a host, or, when the rules allow it, http to a
    // loopback host.
    static bool isPermittedAddress(const QUrl& url, const Rules& rules);

    // Sends a POST of `body` (a GET when there is none) and calls `finished` on
    // the main thread once, on a later turn of its loop, when the transfer has
    // stopped. Must be called on the main thread; the address must be permitted.
    static void send(const QNetworkRequest& request, const std::optional<QByteArray>& body, const Rules& rules,
        std::function<void(const Outcome&)> finished);
};

} // namespace quillory
