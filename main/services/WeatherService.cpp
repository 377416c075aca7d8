/*
 * Turns a city setting or the computer's position into a weather snapshot, or into a status text
 * when there is none. Control runs from start(), refresh() or the timer to a place (a city search,
 * or a location fix with a name), then to the forecast request, and its answer is decoded into a
 * snapshot. The request building, decoding and snapshot functions hold no state; WeatherService
 * keeps the snapshot, status, last place and a generation counter that its callbacks check before
 * they publish. start() must come before other requests, because it creates the connections they
 * use. Listeners learn of new state through changed().
 */
#include "main/services/WeatherService.h"

#include "main/core/AppSettings.h"

#include "main/core/base/Numeric.h"
#include "main/services/ServicesLog.h"
#include "platform/Clock.h"
#include "platform/location/GeoClueLocationProvider.h"
#include "platform/location/TimeZonePlaceNamer.h"
#include "platform/view/Timeline.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace kb {

// ---------------------------------------------------------------------------------------------
// Weather codes

QString WeatherCode::description(int code) {
    // Codes in the gaps between the ranges fall through to the dash: 61 gives "Rain", while 60 and
    // 4 give "—". The text does not depend on day or night, unlike symbol().
    if (code == 0) return QStringLiteral("Clear");
    if (code == 1) return QStringLiteral("Mostly Clear");
    if (code == 2) return QStringLiteral("Partly Cloudy");
    if (code == 3) return QStringLiteral("Overcast");
    if (code == 45 || code == 48) return QStringLiteral("Fog");
    if (code >= 51 && code <= 57) return QStringLiteral("Drizzle");
    if (code >= 61 && code <= 67) return QStringLiteral("Rain");
    if (code >= 71 && code <= 77) return QStringLiteral("Snow");
    if (code >= 80 && code <= 82) return QStringLiteral("Showers");
    if (code == 85 || code == 86) return QStringLiteral("Snow Showers");
    if (code >= 95 && code <= 99) return QStringLiteral("Thunderstorms");
    return QStringLiteral("\u2014");
}

// isDay matters for codes 0, 1 and 2 alone. Some conditions with different descriptions share a
// symbol, such as 1 and 2, or 71 to 77 with 85 and 86.
QString WeatherCode::symbol(int code, bool isDay) {
    if (code == 0) return isDay ? QStringLiteral("sun.max.fill") : QStringLiteral("moon.stars.fill");
    if (code == 1 || code == 2) return isDay ? QStringLiteral("cloud.sun.fill") : QStringLiteral("cloud.moon.fill");
    if (code == 45 || code == 48) return QStringLiteral("cloud.fog.fill");
    if (code >= 51 && code <= 57) return QStringLiteral("cloud.drizzle.fill");
    if (code >= 61 && code <= 67) return QStringLiteral("cloud.rain.fill");
    if (code >= 71 && code <= 77) return QStringLiteral("cloud.snow.fill");
    if (code >= 80 && code <= 82) return QStringLiteral("cloud.heavyrain.fill");
    if (code == 85 || code == 86) return QStringLiteral("cloud.snow.fill");
    if (code >= 95 && code <= 99) return QStringLiteral("cloud.bolt.rain.fill");
    return QStringLiteral("cloud.fill");  // 3 and every unknown code
}

WeatherSnapshot WeatherSnapshot::inUnit(bool toFahrenheit) const {
    // Returning early when the unit already matches keeps repeated calls from converting twice or
    // adding rounding errors.
    if (toFahrenheit == fahrenheit) return *this;
    // 20 °C becomes 20 * 9 / 5 + 32 = 68 °F, and 68 °F becomes (68 - 32) * 5 / 9 = 20 °C. t is a
    // double, so the divisions keep their fractions.
    const auto convert = [toFahrenheit](double t) { return toFahrenheit ? t * 9 / 5 + 32 : (t - 32) * 5 / 9; };
    WeatherSnapshot s = *this;
    s.fahrenheit = toFahrenheit;
    s.temperature = convert(temperature);
    s.apparent = convert(apparent);
    // The days carry no unit of their own, so they must be converted along with the flag and the
    // current values.
    for (WeatherDay& d : s.days) {
        d.high = convert(d.high);
        d.low = convert(d.low);
    }
    return s;
}

// ---------------------------------------------------------------------------------------------
// Requests

namespace OpenMeteo {

namespace {

// Joins the encoded pairs by hand so that an "&" or "=" inside a value cannot act as a separator:
// the city "A&B, C" is sent as name=A%26B,%20C.
QUrl withQuery(const QUrl& host, const QString& path, const std::vector<std::pair<QString, QString>>& items) {
    QByteArray query;
    for (const auto& [key, value] : items) {
        if (!query.isEmpty()) query += '&';
        // Commas stay readable; every other reserved character of a value is escaped.
        query += QUrl::toPercentEncoding(key, ",") + '=' + QUrl::toPercentEncoding(value, ",");
    }
    QUrl url(host);
    url.setPath(path);
    // The query is plain ASCII after the encoding above, so reading it as Latin-1 loses nothing.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

}  // namespace

// Asks for a single match, which is the one readGeocoding() takes.
QUrl geocodingUrl(const QUrl& host, const QString& city) {
    return withQuery(host, QStringLiteral("/v1/search"),
                     {{"name", city}, {"count", "1"}, {"format", "json"}});
}

// The names listed under "current" and "daily" are the keys decodeForecast() looks up, so a change
// to one needs a change to the other. With the "auto" time zone the service gives times local to
// the place, and snapshotFrom() combines them with the answer's UTC offset. The unit asked for
// here must also be the one handed to snapshotFrom(), since the decoder does not read a unit from
// the answer.
QUrl forecastUrl(const QUrl& host, double latitude, double longitude, bool fahrenheit) {
    return withQuery(host, QStringLiteral("/v1/forecast"),
                     {{"latitude", formatFixed(latitude, 2)},
                      {"longitude", formatFixed(longitude, 2)},
                      {"current", "temperature_2m,apparent_temperature,weather_code,is_day"},
                      {"daily", "weather_code,temperature_2m_max,temperature_2m_min,sunrise,sunset"},
                      {"timezone", "auto"},
                      {"forecast_days", "7"},
                      {"temperature_unit", fahrenheit ? "fahrenheit" : "celsius"}});
}

// ---------------------------------------------------------------------------------------------
// Strict decoding

namespace {

// The first fault wins; its text goes to the log.
struct Decoder {
    // Missing stands for an absent or null value, Format for one of the wrong type, a number out
    // of range or an unreadable document.
    enum class Fault { None, Missing, Format };
    Fault fault = Fault::None;

    bool ok() const { return fault == Fault::None; }
    // Later faults are often mere consequences of the first one, so they must not replace it. A
    // "current" that is a number fails as Format, and the lookups in the empty object that follows
    // would otherwise turn that into Missing.
    void fail(Fault f) {
        if (fault == Fault::None) fault = f;
    }
    QString message() const {
        return fault == Fault::Missing
                   ? QStringLiteral("The data couldn\u2019t be read because it is missing.")
                   : QStringLiteral("The data couldn\u2019t be read because it isn\u2019t in the correct format.");
    }

    // A value that must be there: absent or null is missing.
    std::optional<QJsonValue> required(const QJsonObject& o, const char* key) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) {
            fail(Fault::Missing);
            return std::nullopt;
        }
        return v;
    }
    // A value that may be left out: absent and null both read as absent.
    static std::optional<QJsonValue> optional(const QJsonObject& o, const char* key) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return std::nullopt;
        return v;
    }

    // The null test serves array elements, because required() and optional() have already filtered
    // null out of object fields. One null in a list of temperatures therefore fails the whole
    // answer as Missing. After a fault the returned number is a filler, and the final ok() check
    // of the decode function discards it.
    double number(const QJsonValue& v) {
        if (v.isNull()) fail(Fault::Missing);
        else if (!v.isDouble()) fail(Fault::Format);
        return v.toDouble();
    }
    // JSON has a single number type, so whole numbers arrive as doubles: 61.0 reads as 61, while
    // 61.5 and 3000000000 fail as Format.
    int integer(const QJsonValue& v) {
        const double d = number(v);
        if (!ok()) return 0;
        // The range must be tested before the cast, since converting a double that does not fit
        // into an int is undefined behaviour.
        if (!std::isfinite(d) || std::floor(d) != d || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max()) {
            fail(Fault::Format);
            return 0;
        }
        return static_cast<int>(d);
    }
    QString text(const QJsonValue& v) {
        if (v.isNull()) fail(Fault::Missing);
        else if (!v.isString()) fail(Fault::Format);
        return v.toString();
    }
    QJsonObject object(const QJsonValue& v) {
        // A wrong type yields an empty object, so callers can go on with their lookups without a
        // check of their own; the fault is already recorded.
        if (!v.isObject()) fail(Fault::Format);
        return v.toObject();
    }
    // `read` turns one element into a T and reports trouble through this same decoder. That is why
    // ok() is tested after each element, and a bad one discards the whole list instead of leaving
    // a hole that would shift the entries after it.
    template <class T, class Read>
    std::vector<T> list(const QJsonValue& v, Read read) {
        std::vector<T> out;
        if (!v.isArray()) {
            fail(Fault::Format);
            return out;
        }
        const QJsonArray array = v.toArray();
        out.reserve(static_cast<std::size_t>(array.size()));
        for (const QJsonValue& element : array) {
            out.push_back(read(element));
            if (!ok()) return {};
        }
        return out;
    }

    // The root must be an object; a valid JSON array at the top fails as Format too.
    std::optional<QJsonObject> document(const QByteArray& body) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            fail(Fault::Format);
            return std::nullopt;
        }
        return doc.object();
    }
};

}  // namespace

std::optional<GeocodingResponse> decodeGeocoding(const QByteArray& body, QString* error) {
    Decoder d;
    GeocodingResponse response;
    if (const auto root = d.document(body)) {
        // An answer without "results" decodes successfully with none set. readGeocoding() relies
        // on this to tell an unknown city from an unreadable answer.
        if (const auto results = Decoder::optional(*root, "results")) {
            // The lambda captures the decoder by reference, so a fault inside one place stops the
            // list and fails the answer.
            response.results = d.list<GeocodingResult>(*results, [&d](const QJsonValue& v) {
                GeocodingResult r;
                const QJsonObject o = d.object(v);
                if (const auto x = d.required(o, "name")) r.name = d.text(*x);
                if (const auto x = d.required(o, "latitude")) r.latitude = d.number(*x);
                if (const auto x = d.required(o, "longitude")) r.longitude = d.number(*x);
                return r;
            });
        }
    }
    // The fields may be half filled at this point, so the response is handed out only when no
    // fault was recorded.
    if (!d.ok()) {
        if (error) *error = d.message();
        return std::nullopt;
    }
    return response;
}

std::optional<ForecastResponse> decodeForecast(const QByteArray& body, QString* error) {
    Decoder d;
    ForecastResponse f;
    const auto readText = [&d](const QJsonValue& v) { return d.text(v); };
    const auto readInt = [&d](const QJsonValue& v) { return d.integer(v); };
    const auto readNumber = [&d](const QJsonValue& v) { return d.number(v); };
    if (const auto root = d.document(body)) {
        // The offset may be left out, but one that is present with a wrong type still fails the
        // answer.
        if (const auto x = Decoder::optional(*root, "utc_offset_seconds")) f.utc_offset_seconds = d.integer(*x);
        if (const auto cur = d.required(*root, "current")) {
            const QJsonObject c = d.object(*cur);
            if (const auto x = d.required(c, "temperature_2m")) f.current.temperature_2m = d.number(*x);
            if (const auto x = d.required(c, "apparent_temperature")) f.current.apparent_temperature = d.number(*x);
            if (const auto x = d.required(c, "weather_code")) f.current.weather_code = d.integer(*x);
            if (const auto x = d.required(c, "is_day")) f.current.is_day = d.integer(*x);
        }
        if (const auto day = d.required(*root, "daily")) {
            const QJsonObject o = d.object(*day);
            // Only the types are checked here. A date string that cannot be parsed costs its own
            // day later in snapshotFrom(), whereas a list element that is not a string fails
            // everything.
            if (const auto x = d.required(o, "time")) f.daily.time = d.list<QString>(*x, readText);
            if (const auto x = d.required(o, "weather_code")) f.daily.weather_code = d.list<int>(*x, readInt);
            if (const auto x = d.required(o, "temperature_2m_max"))
                f.daily.temperature_2m_max = d.list<double>(*x, readNumber);
            if (const auto x = d.required(o, "temperature_2m_min"))
                f.daily.temperature_2m_min = d.list<double>(*x, readNumber);
            // Sunrise and sunset may be absent without harm to the rest, and the snapshot then has
            // none.
            if (const auto x = Decoder::optional(o, "sunrise")) f.daily.sunrise = d.list<QString>(*x, readText);
            if (const auto x = Decoder::optional(o, "sunset")) f.daily.sunset = d.list<QString>(*x, readText);
        }
    }
    if (!d.ok()) {
        if (error) *error = d.message();
        return std::nullopt;
    }
    return f;
}

// A success status alone is not enough: 200 with {"error": true} is a failure, and so is 429 with
// any body. A 2xx body that is not JSON passes here and is left to the decoder to reject.
std::optional<QString> serviceFailure(int status, const QByteArray& body) {
    const bool success = status >= 200 && status < 300;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (success && !(doc.isObject() && doc.object().value(QLatin1String("error")).toBool())) return std::nullopt;
    return success ? QStringLiteral("The weather service answered with an error.")
                   : QStringLiteral("The weather service answered with error %1.").arg(status);
}

namespace {

// What no answer or a failing service stands for; none for an answer to decode.
std::optional<Fault> transportFault(const HttpResult& answer) {
    // An answer cut off at the cap came from a service that works wrongly; every other failure
    // without an answer means the service was not reached.
    if (!answer.answered)
        return Fault{answer.tooLarge ? WeatherTrouble::serviceFailed : WeatherTrouble::unreachable, answer.error};
    // Tested before any decoding, so that an error body is logged as the service's own failure and
    // not as a forecast with missing fields.
    if (const auto failure = serviceFailure(answer.status, answer.body)) return Fault{WeatherTrouble::serviceFailed, *failure};
    return std::nullopt;
}

}  // namespace

// The order separates the causes: first transport and service failures, then an unreadable body,
// and last a readable answer without places. Only the last gives cityNotFound, on which loadCity()
// drops the forecast on screen.
std::variant<GeocodingResult, Fault> readGeocoding(const HttpResult& answer) {
    if (auto fault = transportFault(answer)) return *std::move(fault);
    QString error;
    const auto response = decodeGeocoding(answer.body, &error);
    if (!response) return Fault{WeatherTrouble::serviceFailed, error};
    if (!response->results || response->results->empty())
        return Fault{WeatherTrouble::cityNotFound, QStringLiteral("The place search found nothing.")};
    return response->results->front();
}

// Each failure leads to unreachable or serviceFailed, both of which leave a forecast on screen in
// place.
std::variant<ForecastResponse, Fault> readForecast(const HttpResult& answer) {
    if (auto fault = transportFault(answer)) return *std::move(fault);
    QString error;
    auto forecast = decodeForecast(answer.body, &error);
    if (!forecast) return Fault{WeatherTrouble::serviceFailed, error};
    return *std::move(forecast);
}

// ---------------------------------------------------------------------------------------------
// Building the snapshot

namespace {

// The pattern fixes the shape and isValid() the calendar: "2025-2-3" fails the first, "2025-02-30"
// the second.
std::optional<QDate> parseDay(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

// Reads the text as clock time in the given zone: "2025-06-01T05:24" with a zone of -14400 seconds
// is 05:24 at UTC-4, or 09:24 UTC. The hour and minute are range-checked through QTime, so "25:00"
// gives nothing.
std::optional<QDateTime> parseLocalMinute(const QString& text, const QTimeZone& zone) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})T(\\d{2}):(\\d{2})$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const auto day = parseDay(m.captured(1));
    const QTime time(m.captured(2).toInt(), m.captured(3).toInt());
    if (!day || !time.isValid()) return std::nullopt;
    const QDateTime at = zone.isValid() ? QDateTime(*day, time, zone) : QDateTime(*day, time, Qt::LocalTime);
    if (!at.isValid()) return std::nullopt;
    return at;
}

// Looks at the first entry alone, which belongs to the first forecast day; if it is unreadable,
// the result is empty and not the next day's time.
std::optional<QDateTime> firstTime(const std::optional<std::vector<QString>>& list, const QTimeZone& zone) {
    if (!list || list->empty()) return std::nullopt;
    return parseLocalMinute(list->front(), zone);
}

}  // namespace

WeatherSnapshot snapshotFrom(const ForecastResponse& forecast, const QString& place, bool fahrenheit) {
    WeatherSnapshot s;
    s.place = place;
    s.fahrenheit = fahrenheit;
    s.temperature = forecast.current.temperature_2m;
    s.apparent = forecast.current.apparent_temperature;
    s.code = forecast.current.weather_code;
    // Any value other than 1 counts as night.
    s.isDay = forecast.current.is_day == 1;

    const ForecastDaily& d = forecast.daily;
    // The daily lists are parallel: entry i of each belongs to date i. Nothing has compared their
    // lengths before, so a day counts only if all four lists reach it; with seven dates and five
    // highs, at most five days remain.
    for (std::size_t i = 0; i < d.time.size(); ++i) {
        const auto day = parseDay(d.time[i]);
        if (!day) continue;
        if (i >= d.weather_code.size() || i >= d.temperature_2m_max.size() || i >= d.temperature_2m_min.size()) continue;
        // The date is placed at the start of the day in the computer's own time zone, not the
        // place's, so that showing it in local time gives back the same calendar date.
        s.days.push_back({day->startOfDay(), d.weather_code[i], d.temperature_2m_max[i], d.temperature_2m_min[i]});
    }

    // A zone of the answer's fixed offset; an offset no zone can have falls back to local time.
    const QTimeZone zone(forecast.utc_offset_seconds.value_or(0));
    // Unlike the day dates, these are real moments and need the place's offset. An answer without
    // an offset is read at 0, which is UTC.
    s.sunrise = firstTime(d.sunrise, zone);
    s.sunset = firstTime(d.sunset, zone);
    return s;
}

}  // namespace OpenMeteo

// ---------------------------------------------------------------------------------------------
// The service

namespace {

// The city is chosen in the Weather group of our own Settings tab.
QString setCityHint() { return QStringLiteral("Set a city in Kestrelboard Settings \u25B8 Weather."); }

}  // namespace

// The city is used for cityNotFound alone; other callers can leave it out.
QString WeatherService::troubleSentence(WeatherTrouble trouble, const QString& city) {
    switch (trouble) {
    case WeatherTrouble::none: return {};
    case WeatherTrouble::locationOff: return QStringLiteral("Location access is off.");
    case WeatherTrouble::locationFailed: return QStringLiteral("Couldn't get your location.");
    case WeatherTrouble::cityNotFound: return QStringLiteral("Couldn't find \u201C") + city + QStringLiteral("\u201D.");
    case WeatherTrouble::unreachable: return QStringLiteral("Weather unavailable: The weather service can't be reached.");
    case WeatherTrouble::serviceFailed: return QStringLiteral("Weather unavailable: The weather service answered with an error.");
    }
    // Reached only by a value outside the enumeration, since the switch handles each listed one.
    return {};
}

QString WeatherService::findingLocationText() { return QStringLiteral("Finding your location\u2026"); }
QString WeatherService::waitingPermissionText() { return QStringLiteral("Waiting for location permission\u2026"); }
// Built from troubleSentence() so that the status here and the sentence shown in the settings
// cannot drift apart.
QString WeatherService::locationOffText() {
    return troubleSentence(WeatherTrouble::locationOff) + QLatin1Char(' ') + setCityHint();
}
QString WeatherService::locationFailedText() {
    return troubleSentence(WeatherTrouble::locationFailed) + QLatin1Char(' ') + setCityHint();
}
QString WeatherService::lookingUpText(const QString& city) {
    return QStringLiteral("Looking up ") + city + QStringLiteral("\u2026");
}
QString WeatherService::notFoundText(const QString& city) {
    return troubleSentence(WeatherTrouble::cityNotFound, city) +
           QStringLiteral(" Try another name in Kestrelboard Settings \u25B8 Weather.");
}

// Wraps objects that already exist in makers that hand them back, so both constructors share one
// path through makeBackends().
WeatherService::WeatherService(std::shared_ptr<HttpClient> http, std::shared_ptr<LocationProvider> location,
                               std::shared_ptr<PlaceNamer> placeNamer, Hosts hosts, QObject* parent)
    : WeatherService(Backends{[http = std::move(http)] { return http; },
                              [location = std::move(location)] { return location; },
                              [placeNamer = std::move(placeNamer)] { return placeNamer; }},
                     std::move(hosts), parent) {}

// Opens no connection and starts no timer; both wait for start(). The interval is in milliseconds:
// 1200 s * 1000 = 1200000, or 20 minutes.
WeatherService::WeatherService(Backends backends, Hosts hosts, QObject* parent)
    : QObject(parent), backends_(std::move(backends)), hosts_(std::move(hosts)), status_(findingLocationText()) {
    timer_.setInterval(kRefreshSeconds * 1000);
    connect(&timer_, &QTimer::timeout, this, view::PauseGate::deferWhilePaused(this, [this] {
        // The requests below use http_ and location_, which are null until start() has run.
        if (!started_) return;
        followUnit();
        refreshPlace();  // the timer never reuses the last place
    }));
}

WeatherService::~WeatherService() = default;

// http_ doubles as the mark that the makers have run, so the HTTP maker must be set and must
// return a client. The location provider is replaced when null, which lets later code use it
// without a check; the place namer may stay null, and onLocated() tests for that.
void WeatherService::makeBackends() {
    if (http_) return;
    http_ = backends_.http();
    Q_ASSERT(http_);
    if (backends_.location) location_ = backends_.location();
    if (!location_) location_ = std::make_shared<NullLocationProvider>();
    if (backends_.placeNamer) placeNamer_ = backends_.placeNamer();
    // Drops the makers together with whatever their captures hold; the shared pointers above keep
    // the connections alive.
    backends_ = {};
    // Connected before start() goes on to its first refresh, so no reply of the provider is lost.
    connect(location_.get(), &LocationProvider::authorizationChanged, this, &WeatherService::onAuthorizationChanged);
    connect(location_.get(), &LocationProvider::located, this, &WeatherService::onLocated);
    connect(location_.get(), &LocationProvider::failed, this, &WeatherService::onLocationFailed);
}

// Created on first use and kept for the rest of the process. The inputs are set before the
// reference is handed out, since the defaults would mean no city and Celsius.
WeatherService& WeatherService::shared() {
    static WeatherService* service = [] {
        auto* s = new WeatherService(Backends{[] { return std::make_shared<NetworkHttpClient>(); },
                                              [] { return GeoClueLocationProvider::create(); },
                                              [] { return std::make_shared<TimeZonePlaceNamer>(); }});
        s->setInputs({[] { return AppSettings::shared().weatherCity(); },
                      [] { return AppSettings::shared().useFahrenheit(); }});
        return s;
    }();
    return *service;
}

// Progress texts leave `trouble` at its default, which clears the trouble of an earlier attempt.
// Both fields are set before the signal, so a slot that reads them sees a matching pair.
void WeatherService::setStatus(const QString& text, WeatherTrouble trouble) {
    status_ = text;
    trouble_ = trouble;
    emit changed();
}

// Before start() the snapshot is taken as it comes, which leaves preview data in its own unit
// whatever the setting says.
void WeatherService::setSnapshot(std::optional<WeatherSnapshot> snapshot) {
    // An answer to a request made before the unit changed is shown in the new one too.
    if (snapshot && started_) snapshot = snapshot->inUnit(inputs_.useFahrenheit());
    snapshot_ = std::move(snapshot);
    emit changed();
}

// The forecast on screen is kept through a failed refresh; after a change of unit it is shown in
// the new unit at once, not only once the forecast asked in it arrives.
void WeatherService::followUnit() {
    // Hands in a copy and leaves the conversion to setSnapshot(), which does it only after
    // start(); both callers check that first.
    if (snapshot_ && snapshot_->fahrenheit != inputs_.useFahrenheit()) setSnapshot(snapshot_);
}

// Logs the host and not the full address, whose query holds the city or the coordinates.
void WeatherService::failed(const QUrl& url, const OpenMeteo::Fault& fault) {
    logOnce(lcWeather(), QtInfoMsg, QStringLiteral("Weather request to %1 failed: %2").arg(url.host(), fault.detail));
    // With a forecast on screen a failure changes nothing; the next refresh tries again.
    if (!snapshot_) setStatus(troubleSentence(fault.trouble), fault.trouble);
}

// The order matters: refresh() needs the backends and returns at once unless started_ is set.
void WeatherService::start() {
    if (started_) return;
    makeBackends();
    started_ = true;
    refresh(false);
    timer_.start();
}

void WeatherService::refresh(bool reusingPlace) {
    if (!started_) return;
    followUnit();
    // With no place known yet, a request to reuse it falls through to the full path.
    if (reusingPlace && lastPlace_) {
        fetch(*lastPlace_);
        return;
    }
    refreshPlace();
}

// A setting of blanks alone counts as no city. Both branches raise the generation, so answers
// still on their way from the previous attempt are dropped.
void WeatherService::refreshPlace() {
    const QString city = inputs_.weatherCity().trimmed();
    if (city.isEmpty())
        requestLocation();
    else
        loadCity(city);
}

// The generation rises even when no fix can be asked for, so a late answer for a former city
// cannot bring its weather back after access was found to be off.
void WeatherService::requestLocation() {
    const quint64 generation = ++generation_;
    awaitingFix_.reset();
    switch (location_->authorization()) {
    case LocationProvider::Authorization::Restricted:
    case LocationProvider::Authorization::Denied:
        // A forecast kept from a city set before is not the weather here: the faces say what the
        // settings say, that there is none for the current location.
        snapshot_.reset();
        setStatus(locationOffText(), WeatherTrouble::locationOff);
        return;
    case LocationProvider::Authorization::NotDetermined:
        setStatus(waitingPermissionText());
        // No fix is asked for yet. The user's decision comes back through
        // onAuthorizationChanged(), which runs this method again.
        location_->requestAuthorization();
        return;
    case LocationProvider::Authorization::Authorized:
        if (!snapshot_) setStatus(findingLocationText());
        // Recorded before the call, because a provider that answers within requestLocation() would
        // otherwise have its fix ignored by onLocated().
        awaitingFix_ = generation;
        location_->requestLocation();
        return;
    }
}

// A change of permission is of no interest while a city is set. The undecided state is skipped
// too, since requestLocation() would answer it by asking for permission again.
void WeatherService::onAuthorizationChanged() {
    if (!started_ || !inputs_.weatherCity().isEmpty()) return;
    if (location_->authorization() == LocationProvider::Authorization::NotDetermined) return;
    requestLocation();
}

void WeatherService::onLocated(const std::vector<GeoCoordinate>& locations) {
    // An empty awaitingFix_ compares unequal to any generation, so a fix nobody waits for is
    // dropped. An empty list leaves the request pending.
    if (locations.empty() || awaitingFix_ != generation_) return;
    // Clearing the mark lets one request accept one fix; further reports from the provider are
    // ignored until the next request.
    awaitingFix_.reset();
    const GeoCoordinate at = locations.back();
    const quint64 generation = generation_;
    // The name may arrive after a newer request has begun, hence the check against the generation
    // held when the fix came in. An empty name still leads to a forecast, under a generic label.
    const auto named = [this, at, generation](const QString& name) {
        if (generation != generation_) return;
        fetch({at.latitude, at.longitude, name.isEmpty() ? QStringLiteral("Current Location") : name});
    };
    if (placeNamer_)
        placeNamer_->name(at, this, named);
    else
        named(QString());
}

// Applies the same test as onLocated(), so a failure that comes after the fix or after a switch to
// a city has no effect.
void WeatherService::onLocationFailed() {
    if (awaitingFix_ != generation_) return;
    awaitingFix_.reset();
    logOnce(lcWeather(), QtInfoMsg, QStringLiteral("No location fix for the weather"));
    if (!snapshot_) setStatus(locationFailedText(), WeatherTrouble::locationFailed);
}

// The search and the forecast are two generations in a row: if this call makes it 7, the search
// answer is accepted while the counter is 7, and fetch() then raises it to 8 for the forecast.
void WeatherService::loadCity(const QString& city) {
    const quint64 generation = ++generation_;
    awaitingFix_.reset();
    if (!snapshot_) setStatus(lookingUpText(city));
    const QUrl url = OpenMeteo::geocodingUrl(hosts_.geocoding, city);
    http_->get(url, this, [this, url, city, generation](const HttpResult& r) {
        if (generation != generation_) return;
        const auto read = OpenMeteo::readGeocoding(r);
        // The place is shown under the name the service returned, not the text the user typed.
        if (const auto* hit = std::get_if<OpenMeteo::GeocodingResult>(&read))
            return fetch({hit->latitude, hit->longitude, hit->name});
        const auto& fault = std::get<OpenMeteo::Fault>(read);
        // A failing service is no answer about the city: the forecast on screen stays.
        if (fault.trouble != WeatherTrouble::cityNotFound) return failed(url, fault);
        // The old forecast belongs to another place and has to go: while a snapshot exists,
        // trouble() reports none and the new status would stay hidden.
        setSnapshot(std::nullopt);
        setStatus(notFoundText(city), WeatherTrouble::cityNotFound);
    });
}

// Common end of the city, location and reuse paths. Raising the generation here means that of two
// overlapping forecast requests only the later one can publish.
void WeatherService::fetch(const Place& place) {
    const quint64 generation = ++generation_;
    awaitingFix_.reset();
    // Remembered before the answer arrives, so refresh(true) can ask again for this place even if
    // the request fails.
    lastPlace_ = place;
    const bool fahrenheit = inputs_.useFahrenheit();
    const QUrl url = OpenMeteo::forecastUrl(hosts_.forecast, place.lat, place.lon, fahrenheit);
    // The name and unit are captured by value because the answer comes later: `place` may refer to
    // lastPlace_, which can change by then, and the numbers are in the unit that was asked for. If
    // the setting has changed since, setSnapshot() converts them.
    http_->get(url, this, [this, url, name = place.name, generation, fahrenheit](const HttpResult& r) {
        if (generation != generation_) return;
        const auto read = OpenMeteo::readForecast(r);
        if (const auto* fault = std::get_if<OpenMeteo::Fault>(&read)) return failed(url, *fault);
        setSnapshot(OpenMeteo::snapshotFrom(std::get<OpenMeteo::ForecastResponse>(read), name, fahrenheit));
    });
}

// Needs neither start() nor any connection. The values are fixed apart from the dates, which
// follow the application's clock.
void WeatherService::loadPreviewData() {
    const QDate today = Clock::shared().now().date();
    const QDateTime start = today.startOfDay();
    static constexpr int kCodes[7] = {0, 2, 3, 2, 61, 0, 1};
    static constexpr int kHighs[7] = {69, 72, 63, 68, 64, 69, 67};
    WeatherSnapshot s;
    s.place = QStringLiteral("New York");
    s.fahrenheit = true;
    s.temperature = 64;
    s.apparent = 62;
    s.code = 0;
    s.isDay = true;
    // Each low is 9 degrees below its high, so the first day is 69 and 60. The casts are needed
    // because braces do not allow an implicit int to double conversion of a value that is not
    // constant.
    for (int i = 0; i < 7; ++i)
        s.days.push_back({today.addDays(i).startOfDay(), kCodes[i], double(kHighs[i]), double(kHighs[i] - 9)});
    // Minutes after midnight: 455 is 07:35 and 1138 is 18:58, on a day without a clock change.
    s.sunrise = start.addSecs(455 * 60);
    s.sunset = start.addSecs(1138 * 60);
    setSnapshot(std::move(s));
}

}  // namespace kb
