#pragma once

#include "support/VirtualScheduler.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

namespace quorvel::test {

// What the server sends for one path.
struct CannedReply {
    enum class Mode {
        complete,        // status line, headers with Content-Length, body, then close
        withoutLength,   // no Content-Length: the body ends when the connection closes
        neverAnswer,     // reads the request and stays silent
    };

    CannedReply() = default;
    CannedReply(int status, QByteArray body, QList<QPair<QByteArray, QByteArray>> headers = {}, Mode mode = Mode::complete)
        : status(status), body(std::move(body)), headers(std::move(headers)), mode(mode)
    {
    }

    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    Mode mode = Mode::complete;
};

struct ReceivedRequest {
    QByteArray method;
    QByteArray target; // path and query as sent
    QList<QPair<QByteArray, QByteArray>> headers;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }
};

// A small HTTP/1.1 server on 127.0.0.1 with canned replies by path, recording every request it gets.
// It runs on the test's own event loop, so it answers while the test waits.
class LocalHttpServer final : public QObject {
public:
    LocalHttpServer()
    {
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
        server_.listen(QHostAddress::LocalHost, 0);
    }

    bool isListening() const { return server_.isListening(); }
    QUrl url(const QString& pathAndQuery = {}) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(pathAndQuery));
    }

    // Replies for `path` (the target without its query); other paths get `fallback`.
    void answer(const QByteArray& path, const CannedReply& reply) { replies_.insert(path, reply); }
    CannedReply fallback{404, "not found"};

    QList<ReceivedRequest> requests;

    // A port on the loopback that nobody listens on: connecting to it is refused.
    static quint16 closedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = pending_[socket];
        buffer.append(socket->readAll());
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const ReceivedRequest request = parse(buffer.left(end));
        pending_.remove(socket);
        requests.append(request);
        respond(socket, replies_.value(request.target.split('?').value(0), fallback));
    }

    static ReceivedRequest parse(const QByteArray& head)
    {
        const QList<QByteArray> lines = head.split('\n');
        ReceivedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        return request;
    }

    static void respond(QTcpSocket* socket, const CannedReply& reply)
    {
        if (reply.mode == CannedReply::Mode::neverAnswer)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Canned\r\nConnection: close\r\n";
        for (const auto& [name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        if (reply.mode == CannedReply::Mode::complete)
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        socket->write(head + "\r\n" + reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QByteArray, CannedReply> replies_;
    QHash<QTcpSocket*, QByteArray> pending_;
};

// Lets the real event loop run (the server, the network) and the virtual main queue deliver, until
// `condition` holds; false when it still does not after `timeoutMs` of real time.
template <typename Condition>
bool waitUntil(VirtualScheduler& clock, Condition condition, int timeoutMs = 5000)
{
    return QTest::qWaitFor(
        [&] {
            clock.runUntilIdle();
            return condition();
        },
        timeoutMs);
}

} // namespace quorvel::test

Q_DECLARE_METATYPE(quorvel::test::CannedReply)
