#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: answers each path with a canned status and body,
// or never answers at all, and records the request targets it saw.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace kb::test {

class LoopbackHttpServer : public QObject {
public:
    struct Route {
        int status = 200;
        QByteArray body;
        bool silent = false;  // accept the request and never answer
    };

    LoopbackHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            }
        });
    }

    QUrl base() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort())); }
    void route(const QString& path, Route r) { routes_[path] = std::move(r); }
    const QStringList& targets() const { return targets_; }

private:
    void serve(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n")) return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffers_.remove(socket);
        if (requestLine.size() < 2) return socket->close();
        const QString target = QString::fromLatin1(requestLine[1]);
        targets_ << target;
        const Route r = routes_.value(QUrl(target).path(), Route{404, "{}", false});
        if (r.silent) return;
        QByteArray response = "HTTP/1.1 " + QByteArray::number(r.status) + " Status\r\n";
        response += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(r.body.size()) +
                    "\r\nConnection: close\r\n\r\n" + r.body;
        socket->write(response);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QString, Route> routes_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QStringList targets_;
};

}  // namespace kb::test
