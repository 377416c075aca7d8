#include "platform/mpris/ArtworkFetcher.h"

#include "platform/MainThread.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent>

namespace kb {

QByteArray readLocalArtwork(const QString& path, qint64 maxBytes) {
    const QFileInfo info(path);
    // A FIFO or device would block or never end; only regular files are read.
    if (!info.isAbsolute() || !info.isFile() || info.size() > maxBytes) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.read(maxBytes + 1);
    if (bytes.size() > maxBytes) return {};
    return bytes;
}

namespace {
QImage decode(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}
}  // namespace

NetworkArtworkFetcher::NetworkArtworkFetcher(QObject* parent, int timeoutMs, qint64 maxBytes)
    : ArtworkFetcher(parent), network_(new QNetworkAccessManager(this)), timeoutMs_(timeoutMs),
      maxBytes_(maxBytes) {
    network_->setCookieJar(nullptr);
}

void NetworkArtworkFetcher::decodeLater(QByteArray bytes, Done done) {
    QPointer<NetworkArtworkFetcher> self(this);
    (void)QtConcurrent::run([self, bytes = std::move(bytes), done = std::move(done)]() mutable {
        QImage image = decode(bytes);
        deliverOnMainThread(self, [image = std::move(image), done = std::move(done)](NetworkArtworkFetcher&) { done(image); });
    });
}

void NetworkArtworkFetcher::fetch(const QString& text, Done done) {
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || text.isEmpty()) {
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    if (scheme == QLatin1String("file")) {
        const QString path = url.toLocalFile();
        const qint64 cap = maxBytes_;
        QPointer<NetworkArtworkFetcher> self(this);
        (void)QtConcurrent::run([self, path, cap, done = std::move(done)]() mutable {
            QByteArray bytes = readLocalArtwork(path, cap);
            deliverOnMainThread(self, [bytes = std::move(bytes), done = std::move(done)](NetworkArtworkFetcher& me) mutable {
                me.decodeLater(std::move(bytes), std::move(done));
            });
        });
        return;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        QMetaObject::invokeMethod(this, [done] { done({}); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    // Taken in as it arrives, and the network thread reads on only as fast: no more than the cap
    // is ever held, even while the main thread is busy elsewhere.
    reply->setReadBufferSize(64 * 1024);
    struct Download {
        QByteArray body;
        bool refused = false;  // too big or too slow
    };
    auto state = std::make_shared<Download>();
    const qint64 cap = maxBytes_;
    auto refuse = [reply, state] {
        state->refused = true;
        state->body.clear();
        reply->abort();
    };
    // The transfer timeout only ends a silent download; one that trickles ends here.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, refuse);
    deadline->start(timeoutMs_);
    auto take = [reply, state, cap, refuse] {
        if (state->refused) return;
        state->body += reply->read(cap + 1 - state->body.size());
        if (state->body.size() > cap) refuse();
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [state, cap, refuse](qint64, qint64 total) {
        if (total > cap && !state->refused) refuse();  // declared too big: not a byte more
    });
    QObject::connect(reply, &QNetworkReply::finished, this, [this, reply, state, take, done = std::move(done)]() mutable {
        reply->deleteLater();
        if (!state->refused && reply->error() == QNetworkReply::NoError) take();
        if (state->refused || reply->error() != QNetworkReply::NoError) {
            done({});
            return;
        }
        decodeLater(std::move(state->body), std::move(done));
    });
}

}  // namespace kb
