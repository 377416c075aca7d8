#pragma once
// The computer's position for the weather: an authorization state, one fix on request, and a
// reverse lookup of a place name. Backends: GeoClue2 over D-Bus, or nothing at all.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

namespace kb {

struct GeoCoordinate {
    double latitude = 0;   // degrees, north positive
    double longitude = 0;  // degrees, east positive
};

class LocationProvider : public QObject {
    Q_OBJECT
public:
    enum class Authorization { NotDetermined, Restricted, Denied, Authorized };

    using QObject::QObject;
    ~LocationProvider() override = default;

    virtual Authorization authorization() const = 0;
    // Asks the user (or the system's policy) for access; the answer comes as authorizationChanged().
    virtual void requestAuthorization() = 0;
    // Asks for one fix; the answer comes as located() (never empty) or failed().
    virtual void requestLocation() = 0;

signals:
    void authorizationChanged();
    void located(const std::vector<kb::GeoCoordinate>& locations);
    void failed();
};

// No location facility: access is restricted and no fix ever comes.
class NullLocationProvider : public LocationProvider {
    Q_OBJECT
public:
    using LocationProvider::LocationProvider;
    Authorization authorization() const override { return Authorization::Restricted; }
    void requestAuthorization() override {}
    void requestLocation() override {}
};

// Names a place from its coordinates; an empty name means none is known.
class PlaceNamer {
public:
    using Callback = std::function<void(const QString& name)>;
    virtual ~PlaceNamer() = default;
    // `done` runs once, later, on the calling thread, unless `context` is destroyed first.
    virtual void name(GeoCoordinate at, QObject* context, Callback done) = 0;
};

}  // namespace kb
