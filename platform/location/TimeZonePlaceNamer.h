#pragma once
// Offline reverse lookup: the city of the nearest time zone in tzdata's zone1970.tab, when one lies
// within a short distance of the position. Most places have none and stay unnamed.
#include "platform/location/LocationProvider.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace kb {

class TimeZonePlaceNamer : public PlaceNamer {
public:
    struct City {
        QString name;  // "Buenos Aires" for America/Argentina/Buenos_Aires
        GeoCoordinate at;
    };
    static constexpr double kMaxDistanceKm = 50.0;

    explicit TimeZonePlaceNamer(QString tablePath = QStringLiteral("/usr/share/zoneinfo/zone1970.tab"));

    void name(GeoCoordinate at, QObject* context, Callback done) override;

    // Pure parts: the table's rows (malformed rows skipped) and the nearest city within `maxKm`.
    static std::vector<City> parse(const QByteArray& table);
    static QString nearest(const std::vector<City>& cities, GeoCoordinate at, double maxKm = kMaxDistanceKm);
    // Great-circle distance in kilometres.
    static double distanceKm(GeoCoordinate a, GeoCoordinate b);

private:
    QString path_;
    std::optional<std::vector<City>> cities_;  // read on first use
};

}  // namespace kb
