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
    // An answer without a length whose body never ends: bytes as fast as the
    // client takes them, until it closes the connection.
    static QByteArray endlessAnswer() { return QByteArrayLiteral("<endless>"); }
    // An answer that announces a long body and then sends one byte every
    // `trickleInterval`, as a slow server does, until the client gives up.
    static QByteArray trickle() { return QByteArrayLiteral("<trickle>"); }
    // A whole HTTP answer with `body` and its length.
    static QByteArray httpAnswer(const QByteArray& body, int status = 200, const QByteArray& contentType = "application/json");

    explicit LoopbackServer(Answerer answerer);

    QUrl url(const QString& pathAndQuery) const;
    const std::vector<Request>& requests() const { return received; }
    // Connections the client has not closed yet.
    int openConnections() const { return connectionsOpen; }

    int trickleInterval = 50;

private:
    void serve(QTcpSocket* socket);
    void streamEndlessly(QTcpSocket* socket);
    void trickleSlowly(QTcpSocket* socket);

    Answerer answerer;
    QTcpServer server;
    std::vector<Request> received;
    int connectionsOpen = 0;
};

} // namespace quillory_testing
