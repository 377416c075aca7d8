#include "platform/mpris/ArtworkFetcher.h"

#include "main/core/HandOff.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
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
        handOff(self, [image = decode(bytes), done = std::move(done)](NetworkArtworkFetcher&) { done(image); });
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
            handOff(self, [bytes = readLocalArtwork(path, cap), done = std::move(done)](NetworkArtworkFetcher& f) mutable {
                f.decodeLater(std::move(bytes), std::move(done));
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
    auto tooBig = std::make_shared<bool>(false);
    const qint64 cap = maxBytes_;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, tooBig, cap](qint64 received, qint64 total) {
                         if (received > cap || total > cap) {
                             *tooBig = true;
                             reply->abort();
                         }
                     });
    QObject::connect(reply, &QNetworkReply::finished, this,
                     [this, reply, tooBig, cap, done = std::move(done)]() mutable {
                         reply->deleteLater();
                         if (*tooBig || reply->error() != QNetworkReply::NoError) {
                             done({});
                             return;
                         }
                         QByteArray bytes = reply->read(cap + 1);
                         if (bytes.size() > cap) {
                             done({});
                             return;
                         }
                         decodeLater(std::move(bytes), std::move(done));
                     });
}

}  // namespace kb
