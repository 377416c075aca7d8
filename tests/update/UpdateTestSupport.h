#pragma once
// Loopback HTTPS for the updater's tests: a throwaway certificate authority and server
// certificate made at run time, a small HTTP/1.1 server on 127.0.0.1, and throwaway signing keys.
#include <QByteArray>
#include <QHash>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QString>

namespace kb::test {

struct TestCertificates {
    QSslCertificate ca;
    QSslCertificate server;  // for 127.0.0.1 and localhost, signed by `ca`
    QSslKey serverKey;
    static TestCertificates make();
};

// A fresh Ed25519 private key in PEM form.
QByteArray newSigningKey();

class TestHttpsServer : public QObject {
    Q_OBJECT
public:
    struct Route {
        Route(int status = 200, QByteArray body = {}, qint64 announcedLength = -1, bool stall = false,
              QByteArray headers = {}, int trickleMs = 0)
            : status(status), body(std::move(body)), announcedLength(announcedLength), stall(stall),
              headers(std::move(headers)), trickleMs(trickleMs) {}
        int status = 200;
        QByteArray body;
        qint64 announcedLength = -1;  // Content-Length to claim instead of the body's size
        bool stall = false;           // send the headers and then nothing, keeping the line open
        QByteArray headers;           // more header lines, each ending in \r\n
        int trickleMs = 0;            // send the body one byte every so many milliseconds
    };

    explicit TestHttpsServer(const TestCertificates& certificates);
    quint16 port() const { return server_.serverPort(); }
    QString url(const QString& path) const;
    void route(const QString& path, Route route) { routes_[path] = std::move(route); }
    int requests(const QString& path) const { return counts_.value(path); }

private:
    void answer(QSslSocket* socket);

    QSslServer server_;
    QHash<QString, Route> routes_;
    QHash<QString, int> counts_;
};

}  // namespace kb::test
