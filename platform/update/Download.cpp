#include "platform/update/Download.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace kb {

void download(QNetworkAccessManager& manager, const QUrl& url, const QString& path, const DownloadLimits& limits,
              QObject* context, std::function<void(const DownloadResult&)> done) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(limits.idleTimeoutMs);

    struct State {
        QFile file;
        qint64 received = 0;
        std::optional<DownloadResult> verdict;  // set when we end the transfer ourselves
        QPointer<QObject> context;
        std::function<void(const DownloadResult&)> done;
    };
    auto state = std::make_shared<State>();
    state->file.setFileName(path);
    state->context = context;
    state->done = std::move(done);
    if (!state->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const DownloadResult result{DownloadResult::Outcome::failed, state->file.errorString()};
        QTimer::singleShot(0, context, [state, result] { state->done(result); });
        return;
    }

    QNetworkReply* reply = manager.get(request);
    auto stop = [reply, state](DownloadResult::Outcome outcome, const QString& why) {
        if (!state->verdict) state->verdict = DownloadResult{outcome, why};
        reply->abort();
    };
    const QString timedOut = QStringLiteral("The request timed out.");
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [stop, timedOut] { stop(DownloadResult::Outcome::failed, timedOut); });
    deadline->start(limits.totalTimeoutMs);
    auto* rate = new QTimer(reply);
    QObject::connect(rate, &QTimer::timeout, reply, [stop, timedOut, state, floor = limits.minBytesPerWindow, counted = qint64(0)]() mutable {
        if (state->received - counted < floor) stop(DownloadResult::Outcome::failed, timedOut);
        counted = state->received;
    });
    rate->start(limits.rateWindowMs);

    const qint64 cap = limits.maxBytes;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop, cap] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap)
            stop(DownloadResult::Outcome::tooLarge, {});
    });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [stop](const QUrl& to) {
        if (to.scheme() != QLatin1String("https")) stop(DownloadResult::Outcome::insecure, {});
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, state, stop, cap] {
        if (state->verdict) return;
        const QByteArray chunk = reply->readAll();
        state->received += chunk.size();
        if (state->received > cap) return stop(DownloadResult::Outcome::tooLarge, {});
        if (state->file.write(chunk) != chunk.size()) stop(DownloadResult::Outcome::failed, state->file.errorString());
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state] {
        reply->deleteLater();
        if (!state->verdict) {
            const QByteArray rest = reply->readAll();
            state->received += rest.size();
            if (state->file.write(rest) != rest.size())
                state->verdict = DownloadResult{DownloadResult::Outcome::failed, state->file.errorString()};
        }
        if (!state->file.flush()) state->verdict = DownloadResult{DownloadResult::Outcome::failed, state->file.errorString()};
        state->file.close();
        DownloadResult result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (state->verdict) {
            result = *state->verdict;
        } else if (reply->url().scheme() != QLatin1String("https") ||
                   reply->error() == QNetworkReply::InsecureRedirectError) {
            result.outcome = DownloadResult::Outcome::insecure;
        } else if (status.isValid() && status.toInt() != 200) {
            result.outcome = DownloadResult::Outcome::badStatus;
        } else if (reply->error() != QNetworkReply::NoError) {
            result.error = reply->errorString();
        } else if (!status.isValid()) {
            result.outcome = DownloadResult::Outcome::badStatus;
        } else if (length.isValid() && length.toLongLong() != state->received) {
            result.error = QStringLiteral("The download ended early.");
        } else {
            result.outcome = DownloadResult::Outcome::ok;
        }
        if (state->context) state->done(result);
    });
}

}  // namespace kb
