#include "Quillory/tests/support/LoopbackServer.h"

#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

namespace quillory_testing {

QByteArray LoopbackServer::httpAnswer(const QByteArray& body, int status, const QByteArray& contentType)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: " + contentType
        + "\r\nConnection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

LoopbackServer::LoopbackServer(Answerer answerer_) : answerer(std::move(answerer_))
{
    server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server.nextPendingConnection())
            serve(socket);
    });
}

QUrl LoopbackServer::url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(pathAndQuery));
}

void LoopbackServer::serve(QTcpSocket* socket)
{
    ++connectionsOpen;
    QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        --connectionsOpen;
        socket->deleteLater();
    });
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (qsizetype index = 1; index < lines.size(); ++index) {
            const qsizetype colon = lines[index].indexOf(':');
            if (colon > 0)
                request.headers[lines[index].left(colon).trimmed().toLower()] = lines[index].mid(colon + 1).trimmed();
        }
        const qsizetype length = request.headers.count("content-length") ? request.headers["content-length"].toLongLong() : 0;
        if (buffer->size() < headerEnd + 4 + length)
            return;
        request.body = buffer->mid(headerEnd + 4, length);
        buffer->clear();
        received.push_back(request);
        const QByteArray answer = answerer(request);
        if (answer == silence())
            return;
        if (answer == endlessAnswer())
            return streamEndlessly(socket);
        if (answer == trickle())
            return trickleSlowly(socket);
        if (!answer.isEmpty())
            socket->write(answer);
        socket->disconnectFromHost();
    });
}

void LoopbackServer::streamEndlessly(QTcpSocket* socket)
{
    socket->write("HTTP/1.1 200 Status\r\nContent-Type: application/rss+xml\r\nConnection: close\r\n\r\n<rss><channel>");
    const QByteArray chunk(64 * 1024, ' ');
    const auto topUp = [socket, chunk] {
        if (socket->bytesToWrite() < chunk.size())
            socket->write(chunk);
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, topUp);
    topUp();
}

void LoopbackServer::trickleSlowly(QTcpSocket* socket)
{
    socket->write("HTTP/1.1 200 Status\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: 100000\r\n\r\n");
    auto* timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
    timer->start(trickleInterval);
}

} // namespace quillory_testing
