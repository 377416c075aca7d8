#pragma once
// Downloads one file over HTTPS into a local file, for the updater. Redirects may not leave
// HTTPS; the transfer ends when the server stays silent too long, when it sends less than a floor
// over a whole window (a byte every few seconds is never silence), when the whole download takes
// too long, or when it grows past a cap (a larger announced length is refused before any body).
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

namespace kb {

struct DownloadLimits {
    int idleTimeoutMs = 60000;
    int totalTimeoutMs = 30 * 60 * 1000;
    qint64 maxBytes = qint64(512) * 1024 * 1024;
    // Less than this many bytes in any window of `rateWindowMs` from the start ends the transfer
    // as timed out: 1 KB/s.
    qint64 minBytesPerWindow = 60 * 1024;
    int rateWindowMs = 60000;
};

struct DownloadResult {
    enum class Outcome { ok, insecure, badStatus, tooLarge, failed };
    Outcome outcome = Outcome::failed;
    QString error;  // the transport's own description, for `failed`
};

// Starts the download of `url` into `file` (created or truncated). `done` runs once, later, on
// the calling thread, unless `context` is destroyed first.
void download(QNetworkAccessManager& manager, const QUrl& url, const QString& file, const DownloadLimits& limits,
              QObject* context, std::function<void(const DownloadResult&)> done);

}  // namespace kb
