#pragma once
// Weather for the faces: current conditions, up to seven forecast days and today's sunrise and
// sunset for the city the user set, or for the computer's own position. Data comes from the
// Open-Meteo place search and forecast services (HTTPS GET, JSON answers).
#include "platform/location/LocationProvider.h"
#include "platform/net/HttpClient.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace kb {

// One forecast day. Temperatures are in the unit that was requested.
struct WeatherDay {
    QDateTime date;  // 00:00 of the calendar date, local time
    int code = 0;    // WMO weather code
    double high = 0;
    double low = 0;

    QDateTime id() const { return date; }
    bool operator==(const WeatherDay&) const = default;
};

struct WeatherSnapshot {
    QString place;  // from outside: draw as plain text
    double temperature = 0;
    double apparent = 0;
    int code = 0;
    bool isDay = true;
    std::vector<WeatherDay> days;  // up to seven, today first
    std::optional<QDateTime> sunrise;
    std::optional<QDateTime> sunset;
    bool fahrenheit = false;  // the unit of every temperature above (else degrees Celsius)

    // The same weather with its temperatures in the given unit.
    WeatherSnapshot inUnit(bool fahrenheit) const;
    bool operator==(const WeatherSnapshot&) const = default;
};

// Why no weather can be shown for the place the settings ask for, while the faces say so.
// `unreachable`: no answer came (no network, an unknown host, refused, timed out, a failed secure
// connection); `serviceFailed`: the service answered with an error or with nothing readable.
enum class WeatherTrouble { none, locationOff, locationFailed, cityNotFound, unreachable, serviceFailed };

// Condition texts and symbol names for WMO weather codes.
namespace WeatherCode {
QString description(int code);
QString symbol(int code, bool isDay);
}  // namespace WeatherCode

// The Open-Meteo requests and answers, pure so they can be tested on their own.
namespace OpenMeteo {

inline const QUrl kGeocodingHost{QStringLiteral("https://geocoding-api.open-meteo.com")};
inline const QUrl kForecastHost{QStringLiteral("https://api.open-meteo.com")};

// Every value is percent-encoded on its own, so no text can add or change a parameter; numbers are
// written without the user's locale.
QUrl geocodingUrl(const QUrl& host, const QString& city);
QUrl forecastUrl(const QUrl& host, double latitude, double longitude, bool fahrenheit);

struct GeocodingResult {
    QString name;
    double latitude = 0;
    double longitude = 0;
};
struct GeocodingResponse {
    std::optional<std::vector<GeocodingResult>> results;
};

struct ForecastCurrent {
    double temperature_2m = 0;
    double apparent_temperature = 0;
    int weather_code = 0;
    int is_day = 0;
};
struct ForecastDaily {
    std::vector<QString> time;
    std::vector<int> weather_code;
    std::vector<double> temperature_2m_max;
    std::vector<double> temperature_2m_min;
    std::optional<std::vector<QString>> sunrise;
    std::optional<std::vector<QString>> sunset;
};
struct ForecastResponse {
    std::optional<int> utc_offset_seconds;
    ForecastCurrent current;
    ForecastDaily daily;
};

// Strict decoding: a required field that is missing or of another type fails the whole answer;
// unknown keys are ignored. On failure `error` holds a description for the log.
std::optional<GeocodingResponse> decodeGeocoding(const QByteArray& body, QString* error);
std::optional<ForecastResponse> decodeForecast(const QByteArray& body, QString* error);

// An answer in which the service reports a failure of its own: an HTTP status other than success,
// or a body `{"error": true, "reason": …}`. Its description for the log; none for an ordinary answer.
std::optional<QString> serviceFailure(int status, const QByteArray& body);

// Why an exchange brought no weather: the kind the user is told, and the detail only the log
// keeps (host names and the system's error texts mean nothing to the user).
struct Fault {
    WeatherTrouble trouble = WeatherTrouble::none;
    QString detail;
};
// An answer read: the place search's first place, or the forecast; else why there is none.
std::variant<GeocodingResult, Fault> readGeocoding(const HttpResult& answer);
std::variant<ForecastResponse, Fault> readForecast(const HttpResult& answer);

// The snapshot for a decoded forecast asked in the given unit: unreadable days are left out,
// sunrise and sunset are the first entries read at the answer's UTC offset.
WeatherSnapshot snapshotFrom(const ForecastResponse& forecast, const QString& place, bool fahrenheit = false);

}  // namespace OpenMeteo

// Where the two services are reached; tests point them at a loopback server.
struct WeatherHosts {
    QUrl geocoding = OpenMeteo::kGeocodingHost;
    QUrl forecast = OpenMeteo::kForecastHost;
};

class WeatherService : public QObject {
    Q_OBJECT
public:
    // The settings this service reads, each time it needs them.
    struct Inputs {
        std::function<QString()> weatherCity = [] { return QString(); };
        std::function<bool()> useFahrenheit = [] { return false; };
    };
    using Hosts = WeatherHosts;
    struct Place {
        double lat = 0;
        double lon = 0;
        QString name;
    };
    static constexpr int kRefreshSeconds = 1200;
    // Makers of the outside connections, called once on the first start(), so a service that
    // only shows preview data never opens the network or the system bus. A missing or null
    // location provider is a do-nothing one; a null place namer names no place.
    struct Backends {
        std::function<std::shared_ptr<HttpClient>()> http;
        std::function<std::shared_ptr<LocationProvider>()> location;
        std::function<std::shared_ptr<PlaceNamer>()> placeNamer;
    };

    WeatherService(std::shared_ptr<HttpClient> http, std::shared_ptr<LocationProvider> location,
                   std::shared_ptr<PlaceNamer> placeNamer, Hosts hosts = {}, QObject* parent = nullptr);
    WeatherService(Backends backends, Hosts hosts = {}, QObject* parent = nullptr);
    ~WeatherService() override;

    // The process-wide service over the network, GeoClue2 and tzdata's place names.
    static WeatherService& shared();

    void setInputs(Inputs inputs) { inputs_ = std::move(inputs); }

    // The last forecast, always in the unit chosen now: a snapshot kept after the unit changed
    // (while the forecast is asked again, or after that failed) is shown converted.
    const std::optional<WeatherSnapshot>& snapshot() const { return snapshot_; }
    // What a face shows while there is no snapshot.
    const QString& status() const { return status_; }
    // Why the faces show a status in place of weather, where the place is the cause; none while a
    // forecast is shown. What the Weather settings say of the place follows it.
    WeatherTrouble trouble() const { return snapshot_ ? WeatherTrouble::none : trouble_; }
    bool isStarted() const { return started_; }
    const std::optional<Place>& lastPlace() const { return lastPlace_; }
    bool timerActive() const { return timer_.isActive(); }

    // Starts once: the first request and the refresh timer. Later calls do nothing.
    void start();
    // Fetches anew (nothing before start()). With `reusingPlace` and a known place, only the
    // forecast is asked again (the unit changed); otherwise the city or the location path runs.
    void refresh(bool reusingPlace);
    // Sample data for offline renders: "New York", seven days from today.
    void loadPreviewData();

    // The trouble in one sentence, which the faces' status text starts with and the Weather settings
    // say too: "Location access is off.", "Couldn't get your location.", "Couldn't find “<city>”.",
    // "Weather unavailable: The weather service can't be reached." and so on; empty for none.
    static QString troubleSentence(WeatherTrouble trouble, const QString& city = {});
    // The status texts; for a failing service the faces show its trouble sentence alone.
    static QString findingLocationText();
    static QString waitingPermissionText();
    static QString locationOffText();
    static QString locationFailedText();
    static QString lookingUpText(const QString& city);
    static QString notFoundText(const QString& city);

signals:
    // Emitted whenever `snapshot` or `status` is assigned, also with an equal value.
    void changed();

private:
    void makeBackends();
    void refreshPlace();
    void requestLocation();
    void loadCity(const QString& city);
    void fetch(const Place& place);
    void onAuthorizationChanged();
    void onLocated(const std::vector<GeoCoordinate>& locations);
    void onLocationFailed();
    void setStatus(const QString& text, WeatherTrouble trouble = WeatherTrouble::none);
    void setSnapshot(std::optional<WeatherSnapshot> snapshot);
    // Converts the kept snapshot when the unit setting no longer matches it.
    void followUnit();
    void failed(const QUrl& url, const OpenMeteo::Fault& fault);

    Backends backends_;  // emptied once used
    std::shared_ptr<HttpClient> http_;
    std::shared_ptr<LocationProvider> location_;
    std::shared_ptr<PlaceNamer> placeNamer_;
    Hosts hosts_;
    Inputs inputs_;

    std::optional<WeatherSnapshot> snapshot_;
    QString status_;
    WeatherTrouble trouble_ = WeatherTrouble::none;
    bool started_ = false;
    QTimer timer_;
    std::optional<Place> lastPlace_;
    // Every request that may publish carries the generation it started in; an answer from an
    // older generation is dropped, so a slow old answer never overwrites a newer place or unit.
    quint64 generation_ = 0;
    std::optional<quint64> awaitingFix_;  // the generation that asked for the pending fix
};

}  // namespace kb
