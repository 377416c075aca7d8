#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests: answers each path with a canned status and body,
// never answers at all, or trickles a body without end, and records the request targets it saw.
// FloodServer sends an endless body from a thread of its own.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <QUrl>

namespace kb::test {

class LoopbackHttpServer : public QObject {
public:
    struct Route {
        int status = 200;
        QByteArray body;
        bool silent = false;  // accept the request and never answer
        int trickleMs = 0;    // after the headers, one byte every so many milliseconds, without end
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
        if (r.trickleMs > 0) return trickle(socket, r);
        QByteArray response = "HTTP/1.1 " + QByteArray::number(r.status) + " Status\r\n";
        response += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(r.body.size()) +
                    "\r\nConnection: close\r\n\r\n" + r.body;
        socket->write(response);
        socket->disconnectFromHost();
    }

    // A body without a declared length, ended only by the client.
    void trickle(QTcpSocket* socket, const Route& r) {
        socket->write("HTTP/1.1 " + QByteArray::number(r.status) + " Status\r\nConnection: close\r\n\r\n");
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        timer->start(r.trickleMs);
    }

    QTcpServer server_;
    QHash<QString, Route> routes_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QStringList targets_;
};

// One endless answer on 127.0.0.1, sent from a thread of its own as fast as the client takes it,
// so it goes on while the client's main thread is busy. Counts the body bytes the client took.
class FloodServer {
public:
    FloodServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~FloodServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/flood").arg(port_)); }
    qint64 sent() const { return sent_; }

private:
    void serve() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        const timeval step{0, 200'000};  // a stalled client is checked on every 0.2 s
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &step, sizeof step);
        char request[8192];
        (void)::recv(client, request, sizeof request, 0);
        const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        const QByteArray chunk(64 * 1024, 'x');
        bool ok = ::send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL) == head.size();
        while (ok && !stop_) {
            const ssize_t n = ::send(client, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
            if (n > 0) sent_ += n;
            else ok = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        }
        ::close(client);
    }

    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<qint64> sent_{0};
    std::thread thread_;
};

}  // namespace kb::test
