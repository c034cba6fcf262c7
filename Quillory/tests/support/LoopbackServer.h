#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QUrl>
#include <QtNetwork/QTcpServer>

#include <functional>
#include <map>
#include <vector>

namespace quillory_testing {

// An HTTP server on 127.0.0.1 for one test: records each request and answers
// it with what the test scripted. Lives on the main thread.
class LoopbackServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target;
        std::map<QByteArray, QByteArray> headers;
        QByteArray body;
    };

    // What to send back for a request: raw bytes of a whole HTTP answer; an
    // empty answer closes the connection without a word.
    using Answerer = std::function<QByteArray(const Request&)>;

    // Never answers: the connection stays open until the client gives up.
    static QByteArray silence() { return QByteArrayLiteral("<silence>"); }
    // A whole HTTP answer with `body` and its length.
    static QByteArray httpAnswer(const QByteArray& body, int status = 200, const QByteArray& contentType = "application/json");

    explicit LoopbackServer(Answerer answerer);

    QUrl url(const QString& pathAndQuery) const;
    const std::vector<Request>& requests() const { return received; }

private:
    void serve(QTcpSocket* socket);

    Answerer answerer;
    QTcpServer server;
    std::vector<Request> received;
};

} // namespace quillory_testing
