#include "platform/net/HttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <memory>

namespace kb {

NetworkHttpClient::NetworkHttpClient(int timeoutMs, qint64 maxBodyBytes, QObject* parent)
    : QObject(parent), manager_(new QNetworkAccessManager(this)), timeoutMs_(timeoutMs), maxBodyBytes_(maxBodyBytes) {}

NetworkHttpClient::~NetworkHttpClient() = default;

QString NetworkHttpClient::timedOutText() { return QStringLiteral("The request timed out."); }
QString NetworkHttpClient::tooLargeText() { return QStringLiteral("The answer is too large."); }

void NetworkHttpClient::get(const QUrl& url, QObject* context, Callback done) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Nothing is remembered between requests: no cookies sent or kept, no credentials reused.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = manager_->get(request);
    // The network thread reads on only as fast as the body is taken here, so a flood is never
    // held in memory beyond the cap, even while the main thread is busy elsewhere.
    reply->setReadBufferSize(kReadBufferBytes);

    struct State {
        QByteArray body;
        QString failure;  // set when we ended the request ourselves
        bool tooLarge = false;
        bool guarded = false;
        QPointer<QObject> context;
        Callback done;
    };
    auto state = std::make_shared<State>();
    state->guarded = context != nullptr;
    state->context = context;
    state->done = std::move(done);

    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, state] {
        state->failure = timedOutText();
        reply->abort();
    });
    deadline->start(timeoutMs_);

    const qint64 cap = maxBodyBytes_;
    auto take = [reply, state, cap] {
        if (!state->failure.isEmpty()) return;
        state->body += reply->read(cap + 1 - state->body.size());
        if (state->body.size() > cap) {
            state->failure = tooLargeText();
            state->tooLarge = true;
            state->body.clear();
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::readyRead, reply, take);

    connect(reply, &QNetworkReply::finished, this, [reply, state, take] {
        reply->deleteLater();
        HttpResult result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!state->failure.isEmpty()) {
            result.error = state->failure;
            result.tooLarge = state->tooLarge;
        } else if (status.isValid() && reply->error() != QNetworkReply::OperationCanceledError) {
            // Any HTTP answer counts, error statuses included: the caller decides from the body.
            result.answered = true;
            result.status = status.toInt();
            take();
            result.body = std::move(state->body);
            if (!state->failure.isEmpty()) {
                result = HttpResult();
                result.error = state->failure;
                result.tooLarge = state->tooLarge;
            }
        } else {
            result.error = reply->errorString();
        }
        if ((!state->guarded || state->context) && state->done) state->done(result);
    });
}

}  // namespace kb
