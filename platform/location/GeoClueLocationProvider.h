#pragma once
// The computer's position from GeoClue2 (org.freedesktop.GeoClue2 on the system bus): a client
// asks at city accuracy; GeoClue's agent applies the user's policy when the client starts, so
// "authorization" is the outcome of that first start. Every call has a time limit.
#include "platform/location/LocationProvider.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QTimer>
#include <memory>
#include <optional>

namespace kb {

class GeoClueLocationProvider : public LocationProvider {
    Q_OBJECT
public:
    struct Timeouts {
        int callMs = 5000;    // plain method calls
        int startMs = 60000;  // Start() may wait for the user's answer to a prompt
        int fixMs = 30000;    // from a fix request to the first position
    };

    // `bus` is the system bus in production; tests pass a private bus.
    GeoClueLocationProvider(QDBusConnection bus, QString desktopId, Timeouts timeouts, QObject* parent = nullptr);
    ~GeoClueLocationProvider() override;

    // The provider over the system bus, or a do-nothing one when there is no system bus.
    static std::shared_ptr<LocationProvider> create();

    Authorization authorization() const override { return authorization_; }
    void requestAuthorization() override;
    void requestLocation() override;

    static constexpr const char* kService = "org.freedesktop.GeoClue2";
    static constexpr unsigned kAccuracyCity = 4;  // GClueAccuracyLevel: city (a few kilometres)

private slots:
    void onLocationUpdated(const QDBusObjectPath& oldPath, const QDBusObjectPath& newPath);

private:
    void settle(Authorization result);
    void startClient();
    void stopClient();
    void deliverFailure();

    QDBusConnection bus_;
    QString desktopId_;
    Timeouts timeouts_;
    Authorization authorization_ = Authorization::NotDetermined;
    bool asking_ = false;        // authorization in progress
    bool active_ = false;        // the client runs
    bool wantFix_ = false;       // a fix was requested and not yet delivered
    QString clientPath_;
    std::optional<GeoCoordinate> fix_;  // the position reported since the client last started
    QTimer fixTimer_;
};

}  // namespace kb
