#pragma once
// Fetches a track's cover from the address a player reports. Only file:, http: and https: are
// followed; a local path must be a regular file; every body is capped at kArtworkMaxBytes (a
// download is dropped as soon as it passes the cap) and a download gives up when its timeout has
// passed, however steadily bytes still arrive. The bytes are decoded off the main thread by QImageReader
// (its allocation limit stays on). No cookies are sent or kept.
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class QNetworkAccessManager;

namespace kb {

inline constexpr qint64 kArtworkMaxBytes = 10 * 1024 * 1024;

class ArtworkFetcher : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(QImage)>;
    explicit ArtworkFetcher(QObject* parent = nullptr) : QObject(parent) {}
    // Calls `done` once, on this object's thread, with the image or a null image. `done` is not
    // called after the fetcher is destroyed.
    virtual void fetch(const QString& url, Done done) = 0;
};

class NetworkArtworkFetcher : public ArtworkFetcher {
    Q_OBJECT
public:
    // `timeoutMs`: the whole download's time, and the longest silence within it.
    explicit NetworkArtworkFetcher(QObject* parent = nullptr, int timeoutMs = 10000,
                                   qint64 maxBytes = kArtworkMaxBytes);
    void fetch(const QString& url, Done done) override;

private:
    void decodeLater(QByteArray bytes, Done done);

    QNetworkAccessManager* network_;
    int timeoutMs_;
    qint64 maxBytes_;
};

// Reads a local cover: a regular file of at most `maxBytes`; empty bytes otherwise.
QByteArray readLocalArtwork(const QString& path, qint64 maxBytes = kArtworkMaxBytes);

}  // namespace kb
