#include "platform/location/TimeZonePlaceNamer.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>

namespace kb {

namespace {

// "+513030" / "-0000731": sign, degrees (2 or 3 digits), minutes, optional seconds.
std::optional<double> parseIso6709Part(const QString& text, int degreeDigits) {
    if (text.size() != 1 + degreeDigits + 2 && text.size() != 1 + degreeDigits + 4) return std::nullopt;
    const QChar sign = text[0];
    if (sign != '+' && sign != '-') return std::nullopt;
    for (int i = 1; i < text.size(); ++i)
        if (!text[i].isDigit()) return std::nullopt;
    const double deg = text.mid(1, degreeDigits).toInt();
    const double min = text.mid(1 + degreeDigits, 2).toInt();
    const double sec = text.size() > 1 + degreeDigits + 2 ? text.mid(1 + degreeDigits + 2, 2).toInt() : 0;
    const double value = deg + min / 60.0 + sec / 3600.0;
    return sign == '-' ? -value : value;
}

}  // namespace

TimeZonePlaceNamer::TimeZonePlaceNamer(QString tablePath) : path_(std::move(tablePath)) {}

std::vector<TimeZonePlaceNamer::City> TimeZonePlaceNamer::parse(const QByteArray& table) {
    std::vector<City> cities;
    static const QRegularExpression coords(QStringLiteral("^([+-]\\d{4}(?:\\d{2})?)([+-]\\d{5}(?:\\d{2})?)$"));
    for (const QByteArray& rawLine : table.split('\n')) {
        const QString line = QString::fromUtf8(rawLine);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList fields = line.split('\t');
        if (fields.size() < 3) continue;
        const auto m = coords.match(fields[1]);
        if (!m.hasMatch()) continue;
        const auto lat = parseIso6709Part(m.captured(1), 2);
        const auto lon = parseIso6709Part(m.captured(2), 3);
        if (!lat || !lon) continue;
        QString name = fields[2].section('/', -1);
        name.replace('_', ' ');
        if (name.isEmpty()) continue;
        cities.push_back({name, {*lat, *lon}});
    }
    return cities;
}

double TimeZonePlaceNamer::distanceKm(GeoCoordinate a, GeoCoordinate b) {
    constexpr double kEarthRadiusKm = 6371.0;
    constexpr double rad = M_PI / 180.0;
    const double dLat = (b.latitude - a.latitude) * rad, dLon = (b.longitude - a.longitude) * rad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitude * rad) * std::cos(b.latitude * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kEarthRadiusKm * std::asin(std::sqrt(std::min(1.0, h)));
}

QString TimeZonePlaceNamer::nearest(const std::vector<City>& cities, GeoCoordinate at, double maxKm) {
    if (!std::isfinite(at.latitude) || !std::isfinite(at.longitude)) return {};
    const City* best = nullptr;
    double bestKm = maxKm;
    for (const City& c : cities) {
        const double km = distanceKm(at, c.at);
        if (km <= bestKm) {
            bestKm = km;
            best = &c;
        }
    }
    return best ? best->name : QString();
}

void TimeZonePlaceNamer::name(GeoCoordinate at, QObject* context, Callback done) {
    if (!cities_) {
        QFile file(path_);
        cities_ = file.open(QIODevice::ReadOnly) ? parse(file.read(1 << 20)) : std::vector<City>{};
    }
    const QString found = nearest(*cities_, at);
    QPointer<QObject> guard(context);
    QTimer::singleShot(0, context, [guard, found, done = std::move(done)] {
        if (guard && done) done(found);
    });
}

}  // namespace kb
