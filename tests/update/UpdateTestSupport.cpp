/*
 * Makes throwaway keys and certificates with OpenSSL and serves canned answers over TLS on the
 * loopback interface. Key material crosses from OpenSSL to Qt as PEM text, so no OpenSSL object
 * outlives the function that made it. The server takes its certificate and key at construction and
 * listens at once. Each request then goes through answer(), which counts it by path and looks up
 * the route to send. Everything on the server side is driven by signals, so the test needs a
 * running event loop.
 */
#include "UpdateTestSupport.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace kb::test {

namespace {
// PEM text of a key or certificate.
template <class Write>
QByteArray pem(Write write) {
    BIO* bio = BIO_new(BIO_s_mem());
    write(bio);
    char* data = nullptr;
    // data points into the BIO's own buffer, so the bytes are copied into text before BIO_free
    // releases it.
    const long n = BIO_get_mem_data(bio, &data);
    QByteArray text(data, int(n));
    BIO_free(bio);
    return text;
}

QByteArray pemOf(EVP_PKEY* key) {
    // No cipher and no passphrase: the key is written unencrypted and can be loaded without a
    // prompt.
    return pem([key](BIO* bio) { PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
}

QByteArray pemOf(X509* cert) {
    return pem([cert](BIO* bio) { PEM_write_bio_X509(bio, cert); });
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    // The context supplies the certificates some values are computed from: "hash" is derived from
    // the subject's public key, which must already be set.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    // Appends a copy, so ext still has to be freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Returns an unsigned certificate owned by the caller. Extensions must be added before signing,
// because the signature covers them. A null issuer makes the certificate name itself as issuer.
X509* certificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer) {
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago until a day from now, so a small clock difference does not matter.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(cert, X509_get_subject_name(issuer ? issuer : cert));
    return cert;
}
}  // namespace

TestCertificates TestCertificates::make() {
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    X509* ca = certificate(caKey, "Kestrelboard test CA", 1, nullptr);
    addExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(ca, ca, NID_subject_key_identifier, "hash");
    X509_sign(ca, caKey, EVP_sha256());

    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    X509* server = certificate(serverKey, "127.0.0.1", 2, ca);
    addExtension(server, ca, NID_basic_constraints, "critical,CA:FALSE");
    // Clients match the host against these names; url() uses the IP address, so the IP entry is
    // needed.
    addExtension(server, ca, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    addExtension(server, ca, NID_ext_key_usage, "serverAuth");
    // Signed with the CA's key, not its own, so a client that trusts ca accepts it.
    X509_sign(server, caKey, EVP_sha256());

    TestCertificates out{QSslCertificate(pemOf(ca)), QSslCertificate(pemOf(server)),
                         QSslKey(pemOf(serverKey), QSsl::Ec)};
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
    return out;
}

QByteArray newSigningKey() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    const QByteArray pem = pemOf(key);
    EVP_PKEY_free(key);
    return pem;
}

TestHttpsServer::TestHttpsServer(const TestCertificates& certificates) {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificates.server);
    config.setPrivateKey(certificates.serverKey);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(config);
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* next = server_.nextPendingConnection()) {
            auto* socket = static_cast<QSslSocket*>(next);
            socket->setParent(this);
            connect(socket, &QSslSocket::readyRead, this, [this, socket] { answer(socket); });
            // Data may have arrived before readyRead was connected; without this call such a
            // request could wait for a signal that never comes.
            if (socket->bytesAvailable()) answer(socket);
        }
    });
    // Port 0 lets the system choose a free one, which port() and url() then report.
    server_.listen(QHostAddress::LocalHost, 0);
}

QString TestHttpsServer::url(const QString& path) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(port()).arg(path);
}

void TestHttpsServer::answer(QSslSocket* socket) {
    // GET requests only: answer once the head is complete.
    const QByteArray pending = socket->peek(socket->bytesAvailable());
    // Peeking leaves an incomplete head in the socket, so the next readyRead sees it again from
    // the start.
    const qsizetype end = pending.indexOf("\r\n\r\n");
    if (end < 0) return;
    socket->read(end + 4);
    // "GET /feed.json HTTP/1.1" gives "/feed.json", which must equal the route's key exactly,
    // leading slash included.
    const QList<QByteArray> words = pending.left(pending.indexOf("\r\n")).split(' ');
    const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
    // Counted before the lookup, so requests answered with 404 are included.
    ++counts_[path];
    const Route route = routes_.value(path, Route{404, "not here"});
    const qint64 length = route.announcedLength >= 0 ? route.announcedLength : route.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " X\r\nContent-Type: application/octet-stream\r\n" +
                      "Content-Length: " + QByteArray::number(length) + "\r\n" + route.headers;
    // With 100 bytes announced and 40 in the body, closing the connection tells the client the
    // rest will not come.
    const bool closeAfter = route.announcedLength > route.body.size();
    head += closeAfter ? "Connection: close\r\n\r\n" : "\r\n";
    socket->write(head);
    if (route.stall) return;
    if (route.trickleMs > 0) {
        auto* drip = new QTimer(socket);
        // Body and position live in the lambda because route is gone when the timer fires. Three
        // bytes take three ticks, and the fourth stops the timer.
        QObject::connect(drip, &QTimer::timeout, socket, [socket, drip, body = route.body, sent = qsizetype(0)]() mutable {
            if (sent < body.size()) socket->write(body.mid(sent++, 1));
            else drip->stop();
        });
        drip->start(route.trickleMs);
        return;
    }
    socket->write(route.body);
    if (closeAfter) {
        socket->flush();
        socket->disconnectFromHost();
    }
}

}  // namespace kb::test
