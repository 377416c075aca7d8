#pragma once
// HTTP GET for the services, behind a small interface so tests can answer with a fake or a
// loopback server. Answers are delivered on the thread that asked, once per request.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

namespace kb {

struct HttpResult {
    bool answered = false;  // a response arrived, whatever its HTTP status
    int status = 0;         // the HTTP status code, 0 when there was no response
    QByteArray body;        // the response body (capped)
    QString error;          // why there is no answer, for the log: set exactly when !answered
    bool tooLarge = false;  // no answer because the body went past the cap: the server was reached
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;
    virtual ~HttpClient() = default;
    // Sends a GET without credentials or cookies. `done` runs once, later, on the calling thread;
    // it is dropped when a non-null `context` is destroyed before the answer arrives.
    virtual void get(const QUrl& url, QObject* context, Callback done) = 0;
};

// The real transport: QNetworkAccessManager with an overall deadline per request and a cap on
// the body, so a stalled or endless answer ends as an error instead of hanging.
class NetworkHttpClient : public QObject, public HttpClient {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 60000;
    static constexpr qint64 kDefaultMaxBodyBytes = 8 * 1024 * 1024;
    // What the network thread may hold before the body is taken in.
    static constexpr qint64 kReadBufferBytes = 64 * 1024;

    explicit NetworkHttpClient(int timeoutMs = kDefaultTimeoutMs, qint64 maxBodyBytes = kDefaultMaxBodyBytes,
                               QObject* parent = nullptr);
    ~NetworkHttpClient() override;

    void get(const QUrl& url, QObject* context, Callback done) override;

    // The descriptions of the failures this layer detects itself.
    static QString timedOutText();
    static QString tooLargeText();

private:
    QNetworkAccessManager* manager_;
    int timeoutMs_;
    qint64 maxBodyBytes_;
};

}  // namespace kb
