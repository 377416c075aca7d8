#pragma once
// A weather service that has read a forecast with the weather of one's choosing: it answers every
// request at once, Lisbon for the city, then a week whose first day (and the current weather) has
// the code and day or night asked for. The shared clock is fixed at 14 March 2026, 09:41, while it
// lives.
#include "main/services/WeatherService.h"
#include "platform/Clock.h"
#include "platform/net/HttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

namespace kb::test {

class CannedHttp : public HttpClient {
public:
    CannedHttp(int code, bool isDay) : code_(code), isDay_(isDay) {}
    void get(const QUrl& url, QObject*, Callback done) override {
        if (url.path().endsWith(QLatin1String("/search"))) {
            done({true, 200, R"({"results":[{"name":"Lisbon","latitude":38.72,"longitude":-9.14}]})", {}});
            return;
        }
        const QDate first = Clock::shared().now().date();
        QJsonArray days, codes, highs, lows;
        const int week[7] = {code_, 2, 61, 95, 71, 45, 3};
        for (int i = 0; i < 7; ++i) {
            days.append(first.addDays(i).toString(Qt::ISODate));
            codes.append(week[i]);
            highs.append(21 - i);
            lows.append(12 - i);
        }
        const QJsonObject forecast{
            {"utc_offset_seconds", 0},
            {"current", QJsonObject{{"temperature_2m", 18.4}, {"apparent_temperature", 17.0},
                                    {"weather_code", code_}, {"is_day", isDay_ ? 1 : 0}}},
            {"daily", QJsonObject{{"time", days}, {"weather_code", codes}, {"temperature_2m_max", highs},
                                  {"temperature_2m_min", lows}}},
        };
        done({true, 200, QJsonDocument(forecast).toJson(QJsonDocument::Compact), {}});
    }

private:
    int code_;
    bool isDay_;
};

struct CannedForecast {
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(9, 41))};
    WeatherService service;
    CannedForecast(int code, bool isDay) : service(std::make_shared<CannedHttp>(code, isDay), nullptr, nullptr) {
        Clock::setShared(&clock);
        service.setInputs({[] { return QStringLiteral("Lisbon"); }, [] { return false; }});
        service.start();
    }
    ~CannedForecast() { Clock::setShared(nullptr); }
};

}  // namespace kb::test
