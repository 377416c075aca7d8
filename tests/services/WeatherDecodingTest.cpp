/*
 * Checks the weather code that needs no network: building the request addresses, turning weather
 * codes into words and symbols, and decoding answers. Recorded answers go through decodeGeocoding
 * or decodeForecast, which return nothing and set an error text when they fail; a decoded forecast
 * then goes to snapshotFrom together with a place name to become what the widgets show. Decoding
 * is strict, since one bad element fails the answer, while snapshotFrom is lenient and drops
 * single days or sun times it cannot read. The address tests also run under a German locale, which
 * is process-wide and has to be put back.
 */
#include "main/services/WeatherService.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QLocale>
#include <QTimeZone>
#include <QUrlQuery>
#include <clocale>
#include <gtest/gtest.h>

using namespace kb;
using namespace kb::OpenMeteo;

namespace {

using kb::test::weatherFixture;


const QUrl kHost(QStringLiteral("https://api.open-meteo.com"));
const QUrl kGeoHost(QStringLiteral("https://geocoding-api.open-meteo.com"));

// Runs the body under a German number locale, for Qt and for the C library.
template <class F>
void underGermanLocale(F body) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The name is copied into a string because setlocale returns a pointer to storage that the
    // next setlocale call may overwrite.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing on the machine; Qt's default is set anyway
    body();
    std::setlocale(LC_ALL, savedC.c_str());
    QLocale::setDefault(saved);
}

}  // namespace

TEST(WeatherRequests, GeocodingUrlEncodesEachValueOnItsOwn) {
    struct Case {
        QString city;
        QByteArray expected;
    };
    // The characters in these names that have a meaning of their own in an address must arrive
    // escaped. Left as they are, & would start a new parameter, # would cut the query off, % would
    // begin an escape, and + may be read as a space. A comma may stay as it is.
    const Case cases[] = {
        {"London", "https://geocoding-api.open-meteo.com/v1/search?name=London&count=1&format=json"},
        {"New York", "https://geocoding-api.open-meteo.com/v1/search?name=New%20York&count=1&format=json"},
        {"São Paulo", "https://geocoding-api.open-meteo.com/v1/search?name=S%C3%A3o%20Paulo&count=1&format=json"},
        {"Zürich", "https://geocoding-api.open-meteo.com/v1/search?name=Z%C3%BCrich&count=1&format=json"},
        {"東京", "https://geocoding-api.open-meteo.com/v1/search?name=%E6%9D%B1%E4%BA%AC&count=1&format=json"},
        // User text can never add or change a parameter.
        {"A&count=50&format=xml", "https://geocoding-api.open-meteo.com/v1/search?name=A%26count%3D50%26format%3Dxml&count=1&format=json"},
        {"C++ #1 100%", "https://geocoding-api.open-meteo.com/v1/search?name=C%2B%2B%20%231%20100%25&count=1&format=json"},
        {"Stratford-upon-Avon, UK", "https://geocoding-api.open-meteo.com/v1/search?name=Stratford-upon-Avon,%20UK&count=1&format=json"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(geocodingUrl(kGeoHost, c.city).toEncoded(), c.expected) << c.city.toStdString();
        // The server sees the city exactly as typed.
        EXPECT_EQ(QUrlQuery(geocodingUrl(kGeoHost, c.city)).queryItemValue("name", QUrl::FullyDecoded), c.city);
    }
}

TEST(WeatherRequests, ForecastUrlIsExactUnderAnyLocale) {
    struct Case {
        double lat, lon;
        bool fahrenheit;
        QByteArray coords;
    };
    // Coordinates are rounded to two decimals and always show both: 51.5074 becomes 51.51 and
    // 89.999 becomes 90.00. A longitude of -0.001 rounds to zero and must lose its minus sign,
    // giving 0.00 and not -0.00.
    const Case cases[] = {
        {51.5074, -0.1278, false, "latitude=51.51&longitude=-0.13"},
        {40.7128, -74.006, true, "latitude=40.71&longitude=-74.01"},
        {-33.8688, 151.2093, false, "latitude=-33.87&longitude=151.21"},
        {0.0, -0.001, false, "latitude=0.00&longitude=0.00"},
        {89.999, 179.996, true, "latitude=90.00&longitude=180.00"},
    };
    const auto check = [&] {
        for (const Case& c : cases) {
            const QByteArray expected =
                "https://api.open-meteo.com/v1/forecast?" + c.coords +
                "&current=temperature_2m,apparent_temperature,weather_code,is_day"
                "&daily=weather_code,temperature_2m_max,temperature_2m_min,sunrise,sunset"
                "&timezone=auto&forecast_days=7&temperature_unit=" +
                (c.fahrenheit ? "fahrenheit" : "celsius");
            EXPECT_EQ(forecastUrl(kHost, c.lat, c.lon, c.fahrenheit).toEncoded(), expected);
        }
    };
    check();
    // German writes 51,51 with a decimal comma, so an address built with locale-aware number
    // formatting would pass the first check and fail this one.
    underGermanLocale(check);
}

TEST(WeatherCode, DescriptionAndSymbolTable) {
    struct Case {
        int code;
        const char* description;
        const char* day;
        const char* night;
    };
    // Codes outside the known groups, such as 4, 47, 58, 100 and -1, get a dash and a plain cloud
    // instead of the neighbouring group's text. In this table only codes 0, 1 and 2 have a night
    // symbol that differs from the day one.
    const Case cases[] = {
        {0, "Clear", "sun.max.fill", "moon.stars.fill"},
        {1, "Mostly Clear", "cloud.sun.fill", "cloud.moon.fill"},
        {2, "Partly Cloudy", "cloud.sun.fill", "cloud.moon.fill"},
        {3, "Overcast", "cloud.fill", "cloud.fill"},
        {45, "Fog", "cloud.fog.fill", "cloud.fog.fill"},
        {48, "Fog", "cloud.fog.fill", "cloud.fog.fill"},
        {47, "\u2014", "cloud.fill", "cloud.fill"},
        {51, "Drizzle", "cloud.drizzle.fill", "cloud.drizzle.fill"},
        {52, "Drizzle", "cloud.drizzle.fill", "cloud.drizzle.fill"},
        {57, "Drizzle", "cloud.drizzle.fill", "cloud.drizzle.fill"},
        {58, "\u2014", "cloud.fill", "cloud.fill"},
        {61, "Rain", "cloud.rain.fill", "cloud.rain.fill"},
        {67, "Rain", "cloud.rain.fill", "cloud.rain.fill"},
        {71, "Snow", "cloud.snow.fill", "cloud.snow.fill"},
        {77, "Snow", "cloud.snow.fill", "cloud.snow.fill"},
        {80, "Showers", "cloud.heavyrain.fill", "cloud.heavyrain.fill"},
        {82, "Showers", "cloud.heavyrain.fill", "cloud.heavyrain.fill"},
        {85, "Snow Showers", "cloud.snow.fill", "cloud.snow.fill"},
        {86, "Snow Showers", "cloud.snow.fill", "cloud.snow.fill"},
        {95, "Thunderstorms", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill"},
        {99, "Thunderstorms", "cloud.bolt.rain.fill", "cloud.bolt.rain.fill"},
        {4, "\u2014", "cloud.fill", "cloud.fill"},
        {100, "\u2014", "cloud.fill", "cloud.fill"},
        {-1, "\u2014", "cloud.fill", "cloud.fill"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WeatherCode::description(c.code), QString::fromUtf8(c.description)) << c.code;
        EXPECT_EQ(WeatherCode::symbol(c.code, true), c.day) << c.code;
        EXPECT_EQ(WeatherCode::symbol(c.code, false), c.night) << c.code;
    }
}

TEST(WeatherDecoding, Geocoding) {
    QString error;
    const auto hit = decodeGeocoding(weatherFixture("geocoding-hit.json"), &error);
    ASSERT_TRUE(hit && hit->results);
    ASSERT_EQ(hit->results->size(), 1u);
    EXPECT_EQ(hit->results->front().name, "London");
    EXPECT_DOUBLE_EQ(hit->results->front().latitude, 51.50853);

    const auto miss = decodeGeocoding(weatherFixture("geocoding-miss.json"), &error);
    // A search without a match decodes successfully and merely has no results. Callers depend on
    // the difference: this means the city is unknown, while a failed decode says nothing about the
    // city.
    ASSERT_TRUE(miss);
    EXPECT_FALSE(miss->results);

    // One bad element fails the whole answer.
    EXPECT_FALSE(decodeGeocoding(weatherFixture("geocoding-bad-result.json"), &error));
    EXPECT_EQ(error, QString::fromUtf8("The data couldn’t be read because it isn’t in the correct format."));
    EXPECT_FALSE(decodeGeocoding("<html>502 Bad Gateway</html>", &error));
    // The place has no longitude, so the answer fails with the missing-data text and not with the
    // format one.
    EXPECT_FALSE(decodeGeocoding(R"({"results":[{"name":"X","latitude":1}]})", &error));
    EXPECT_EQ(error, QString::fromUtf8("The data couldn’t be read because it is missing."));
}

TEST(WeatherDecoding, FailuresAndTheirDescriptions) {
    const QString missing = QString::fromUtf8("The data couldn’t be read because it is missing.");
    const QString format = QString::fromUtf8("The data couldn’t be read because it isn’t in the correct format.");
    struct Case {
        const char* fixture;
        QString error;
    };
    // A value of the wrong kind, including a weather code with a fraction, reads as a format
    // error, while a null or an absent field reads as missing data. Valid JSON of another sort,
    // such as a geocoding answer, is missing data too, because the forecast's fields are not in
    // it.
    const Case cases[] = {
        {"forecast-wrong-type.json", format},
        {"forecast-fractional-code.json", format},
        {"forecast-null-in-list.json", missing},
        {"forecast-missing-daily.json", missing},
        {"http-error.json", missing},
        {"geocoding-hit.json", missing},
    };
    for (const Case& c : cases) {
        // The text starts empty for each case, so one left by the case before cannot make this one
        // pass.
        QString error;
        EXPECT_FALSE(decodeForecast(weatherFixture(c.fixture), &error)) << c.fixture;
        EXPECT_EQ(error, c.error) << c.fixture;
    }
}

TEST(WeatherDecoding, CompleteForecast) {
    QString error;
    const auto f = decodeForecast(weatherFixture("forecast-full.json"), &error);
    ASSERT_TRUE(f) << error.toStdString();
    // The place name is handed in by the caller and stored as it is given.
    const WeatherSnapshot s = snapshotFrom(*f, "London");
    EXPECT_EQ(s.place, "London");
    EXPECT_DOUBLE_EQ(s.temperature, 11.3);
    EXPECT_DOUBLE_EQ(s.apparent, 8.9);
    EXPECT_EQ(s.code, 2);
    EXPECT_TRUE(s.isDay);
    ASSERT_EQ(s.days.size(), 7u);
    // A day is stored as local midnight of its date, with the code, the high and the low in that
    // order.
    EXPECT_EQ(s.days[0], (WeatherDay{QDate(2025, 3, 7).startOfDay(), 2, 12.1, 4.2}));
    EXPECT_EQ(s.days[6], (WeatherDay{QDate(2025, 3, 13).startOfDay(), 45, 8.5, 1.8}));
    EXPECT_EQ(s.days[0].date.time(), QTime(0, 0));
    // The first entries only, read at the answer's offset (UTC+1).
    ASSERT_TRUE(s.sunrise && s.sunset);
    // With an offset of one hour, 05:31 UTC is 06:31 on the place's own clock.
    EXPECT_EQ(s.sunrise->toUTC(), QDateTime(QDate(2025, 3, 7), QTime(5, 31), QTimeZone::utc()));
    EXPECT_EQ(s.sunset->toUTC(), QDateTime(QDate(2025, 3, 7), QTime(16, 54), QTimeZone::utc()));
}

TEST(WeatherDecoding, MissingSunriseAndOffset) {
    QString error;
    const auto f = decodeForecast(weatherFixture("forecast-no-sunrise-no-offset.json"), &error);
    ASSERT_TRUE(f) << error.toStdString();
    const WeatherSnapshot s = snapshotFrom(*f, "Oslo");
    EXPECT_FALSE(s.isDay);
    // In the symbol table above, this symbol belongs to code 0 at night, so the line checks the
    // decoded code together with isDay.
    EXPECT_EQ(WeatherCode::symbol(s.code, s.isDay), "moon.stars.fill");
    EXPECT_FALSE(s.sunrise);
    ASSERT_TRUE(s.sunset);  // no offset: read as UTC
    // Without an offset the clock time is taken as UTC unchanged, so the result does not depend on
    // the time zone of the machine running the test.
    EXPECT_EQ(s.sunset->toUTC(), QDateTime(QDate(2025, 3, 7), QTime(17, 54), QTimeZone::utc()));
    EXPECT_EQ(s.days.size(), 2u);
}

TEST(WeatherDecoding, UnreadableDaysAreLeftOut) {
    QString error;
    const auto f = decodeForecast(weatherFixture("forecast-bad-date-short-list.json"), &error);
    ASSERT_TRUE(f) << error.toStdString();
    const WeatherSnapshot s = snapshotFrom(*f, "Boston");
    // Index 1 has no date, index 3 no low: days 0 and 2 stay, in order.
    ASSERT_EQ(s.days.size(), 2u);
    EXPECT_EQ(s.days[0].date.date(), QDate(2025, 3, 7));
    EXPECT_EQ(s.days[1].date.date(), QDate(2025, 3, 9));
    // Code 51 and the low of 62 belong to index 2 of the answer's lists. Leaving out index 1 must
    // drop that index from every list at once, or the later days would take their neighbours'
    // values.
    EXPECT_EQ(s.days[1].code, 51);
    EXPECT_DOUBLE_EQ(s.days[1].low, 62);
    EXPECT_FALSE(s.sunrise);  // not a time
    EXPECT_FALSE(s.sunset);   // empty list
}
