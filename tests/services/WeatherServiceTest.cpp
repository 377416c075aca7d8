/*
 * Drives the weather service from its inputs to what the user reads, first with fakes and then
 * over real HTTP and D-Bus. With a city set, a refresh searches for the place and then asks for
 * its forecast; without one, it asks for permission, then a position, then the forecast. The fakes
 * hold each request until the test answers it by index, so answers can come late or out of order.
 * The tests on real connections wait with the event loop running. Throughout, a forecast on screen
 * should outlive a failing service but not a city that is unknown or a refused location.
 */
#include "main/services/WeatherService.h"
#include "main/core/WidgetConfig.h"
#include "main/settings/SettingsTab.h"
#include "main/widgets/WidgetBody.h"
#include "platform/Clock.h"
#include "platform/location/GeoClueLocationProvider.h"
#include "platform/location/TimeZonePlaceNamer.h"
#include "tests/services/LoopbackHttpServer.h"
#include "tests/services/PrivateBus.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/FaceStates.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace kb;

namespace {

using kb::test::weatherFixture;


// Holds every request until the test answers it, in any order.
class FakeHttp : public HttpClient {
public:
    // The context is recorded but not consulted: answer() and fail() call done directly, so the
    // service must still exist when a test answers.
    struct Pending {
        QUrl url;
        QPointer<QObject> context;
        Callback done;
    };
    // Nothing is answered here, so the service always returns from get() before any result
    // arrives. Requests are never removed, so an index stays valid and an old request can still be
    // answered after newer ones have gone out.
    void get(const QUrl& url, QObject* context, Callback done) override {
        requests.push_back({url, context, std::move(done)});
    }
    void answer(std::size_t i, const QByteArray& body) { requests.at(i).done({true, 200, body, {}}); }
    // A transport failure has answered false, status 0 and only an error text, unlike an HTTP
    // error status, which is an answer.
    void fail(std::size_t i, const QString& why) { requests.at(i).done({false, 0, {}, why}); }
    QString path(std::size_t i) const { return requests.at(i).url.path(); }
    QString query(std::size_t i, const char* key) const {
        return QUrlQuery(requests.at(i).url).queryItemValue(key, QUrl::FullyDecoded);
    }
    std::vector<Pending> requests;
};

// Counts what the service asks for and does nothing by itself. Tests play the system's part by
// calling answerAuthorization() or by emitting located and failed.
class FakeLocation : public LocationProvider {
public:
    Authorization authorization() const override { return state; }
    void requestAuthorization() override { ++authorizationRequests; }
    void requestLocation() override { ++fixRequests; }
    void answerAuthorization(Authorization a) {
        // The state changes before the signal, so a listener that calls authorization() in
        // response already sees the new answer.
        state = a;
        emit authorizationChanged();
    }
    Authorization state = Authorization::NotDetermined;
    int authorizationRequests = 0;
    int fixRequests = 0;
};

class FakeNamer : public PlaceNamer {
public:
    // Answers within the call, so the forecast request that follows a named position is already in
    // the list when located returns. The default empty result stands for a place without a name.
    void name(GeoCoordinate at, QObject*, Callback done) override {
        asked.push_back(at);
        done(result);
    }
    QString result;
    std::vector<GeoCoordinate> asked;
};

// The service is the last member because it is built from the fakes above it. It is not started
// here, so a test can set the city, the unit or the permission state first.
struct WeatherRig {
    std::shared_ptr<FakeHttp> http = std::make_shared<FakeHttp>();
    std::shared_ptr<FakeLocation> location = std::make_shared<FakeLocation>();
    std::shared_ptr<FakeNamer> namer = std::make_shared<FakeNamer>();
    QString city;
    bool fahrenheit = false;
    WeatherService service{http, location, namer};
    WeatherRig() {
        // The inputs are functions that read the rig's fields when called, so a test changes the
        // city or the unit by assigning the field and then refreshing.
        service.setInputs({[this] { return city; }, [this] { return fahrenheit; }});
    }
};

const QString kTimedOut = QStringLiteral("The request timed out.");

// Real HTTP that counts the answers taken in, so a test knows when a failure has been.
struct CountingHttp : HttpClient {
    NetworkHttpClient network{5000};
    int handled = 0;
    void get(const QUrl& url, QObject* context, Callback done) override {
        // The count goes up after the service's own callback has run. Once handled reaches n, the
        // service has already acted on the nth answer, and a test can check that a failure changed
        // nothing without guessing at a delay.
        network.get(url, context, [this, done = std::move(done)](const HttpResult& r) {
            done(r);
            ++handled;
        });
    }
};

}  // namespace

TEST(WeatherService, StatusTexts) {
    EXPECT_EQ(WeatherService::findingLocationText(), QString::fromUtf8("Finding your location…"));
    EXPECT_EQ(WeatherService::waitingPermissionText(), QString::fromUtf8("Waiting for location permission…"));
    EXPECT_EQ(WeatherService::locationOffText(),
              QString::fromUtf8("Location access is off. Set a city in Kestrelboard Settings ▸ Weather."));
    EXPECT_EQ(WeatherService::locationFailedText(),
              QString::fromUtf8("Couldn't get your location. Set a city in Kestrelboard Settings ▸ Weather."));
    EXPECT_EQ(WeatherService::lookingUpText("Köln"), QString::fromUtf8("Looking up Köln…"));
    EXPECT_EQ(WeatherService::notFoundText("Atlantis"),
              QString::fromUtf8("Couldn't find “Atlantis”. Try another name in Kestrelboard Settings ▸ Weather."));
}

// Every fault reads as one of a few plain kinds, in the same words in the faces and in Settings ›
// Weather, whether the place search or the forecast meets it; host names and the system's own
// error texts stay in the log.
TEST(WeatherService, FaultsReadInPlainWords) {
    const QString unreachable = QStringLiteral("Weather unavailable: The weather service can't be reached.");
    const QString failing = QStringLiteral("Weather unavailable: The weather service answered with an error.");
    const QString notFound = QString::fromUtf8("Couldn't find “Qwzxplk”.");
    const auto unanswered = [](const char* why) { return HttpResult{false, 0, {}, QString::fromUtf8(why)}; };
    const auto answer = [](int status, const QByteArray& body) { return HttpResult{true, status, body, {}}; };
    // This result is unanswered like the connection failures, but the tooLarge flag moves it to
    // the other kind: the server was reached and sent too much, so the words say it is failing and
    // not that it is unreachable.
    HttpResult cut = unanswered("The answer is too large.");
    cut.tooLarge = true;
    struct Case {
        const char* what;
        HttpResult result;
        QString search;    // the words when the place search meets it
        QString forecast;  // when the forecast request does
    };
    // Where a result leads depends on the step that meets it. The answer without a place means an
    // unknown city in the search, but in the forecast step the same body is only an answer that
    // lacks a forecast, so the service is failing. An error body with status 200 must not pass for
    // an unknown city either.
    const Case cases[] = {
        {"no network", unanswered("Network unreachable"), unreachable, unreachable},
        {"unknown host", unanswered("Host geocoding-api.open-meteo.com not found"), unreachable, unreachable},
        {"refused", unanswered("Connection refused"), unreachable, unreachable},
        {"timed out", unanswered("The request timed out."), unreachable, unreachable},
        {"secure connection failed", unanswered("SSL handshake failed: The certificate has expired"), unreachable,
         unreachable},
        {"endless answer", cut, failing, failing},
        {"error status", answer(503, "Service Unavailable"), failing, failing},
        {"error body", answer(200, weatherFixture("http-error.json")), failing, failing},
        {"not JSON", answer(200, "<html>502 Bad Gateway</html>"), failing, failing},
        {"a field missing", answer(200, R"({"results":[{"name":"X","latitude":1}]})"), failing, failing},
        {"no place", answer(200, weatherFixture("geocoding-miss.json")), notFound, failing},
    };
    for (const Case& c : cases) {
        for (const bool inForecast : {false, true}) {
            const std::string what = std::string(c.what) + (inForecast ? " (forecast)" : " (search)");
            WeatherRig rig;
            rig.city = "Qwzxplk";
            rig.service.start();
            // To put the fault into the forecast step, the search has to succeed first, which
            // sends the second request. The count checked next makes sure that the result below
            // goes to the intended step.
            if (inForecast) rig.http->answer(0, weatherFixture("geocoding-hit.json"));
            ASSERT_EQ(rig.http->requests.size(), inForecast ? 2u : 1u) << what;
            rig.http->requests.back().done(c.result);
            const QString words = inForecast ? c.forecast : c.search;
            const QString faces = rig.service.status();
            const QString settings = SettingsTab::locationText(rig.city, rig.service.trouble());
            EXPECT_FALSE(rig.service.snapshot()) << what;
            EXPECT_EQ(WeatherService::troubleSentence(rig.service.trouble(), rig.city), words) << what;
            // The faces may add where to mend it; Settings, where it is mended, may add what to do.
            EXPECT_TRUE(faces.startsWith(words)) << what << ": " << faces.toStdString();
            EXPECT_TRUE(settings.startsWith(words)) << what << ": " << settings.toStdString();
            // Only the connection failures and the oversized answer carry an error text of their
            // own; for the other cases there is nothing that could leak into the words shown.
            if (!c.result.error.isEmpty()) {
                EXPECT_FALSE(faces.contains(c.result.error)) << what;
                EXPECT_FALSE(settings.contains(c.result.error)) << what;
            }
        }
    }
}

TEST(WeatherService, StartsOnceAndNothingBefore) {
    WeatherRig rig;
    rig.city = "London";
    EXPECT_EQ(rig.service.status(), WeatherService::findingLocationText());
    // Before start(), neither kind of refresh may send a request or set the timer going. The
    // second start() below must not send a second search either.
    rig.service.refresh(false);
    rig.service.refresh(true);
    EXPECT_TRUE(rig.http->requests.empty());
    EXPECT_FALSE(rig.service.timerActive());
    rig.service.start();
    rig.service.start();
    EXPECT_EQ(rig.http->requests.size(), 1u);
    EXPECT_TRUE(rig.service.timerActive());
}

TEST(WeatherService, CityPathShowsTheGeocodersName) {
    WeatherRig rig;
    // The blanks around the name are dropped before it is used, both in the status text and in the
    // query. The status keeps the user's spelling, london, while the forecast is later shown under
    // the geocoder's name, London.
    rig.city = "  london\n";
    rig.service.start();
    EXPECT_EQ(rig.service.status(), QString::fromUtf8("Looking up london…"));
    ASSERT_EQ(rig.http->requests.size(), 1u);
    EXPECT_EQ(rig.http->path(0), "/v1/search");
    EXPECT_EQ(rig.http->query(0, "name"), "london");
    EXPECT_EQ(rig.http->query(0, "count"), "1");
    rig.http->answer(0, weatherFixture("geocoding-hit.json"));
    ASSERT_EQ(rig.http->requests.size(), 2u);
    EXPECT_EQ(rig.http->path(1), "/v1/forecast");
    // The fixture's latitude of 51.50853 is sent as 51.51.
    EXPECT_EQ(rig.http->query(1, "latitude"), "51.51");
    EXPECT_EQ(rig.http->query(1, "longitude"), "-0.13");
    EXPECT_EQ(rig.http->query(1, "temperature_unit"), "celsius");
    // The place is remembered as soon as the search answers, before any forecast has arrived. A
    // later change of unit relies on it to skip the search.
    ASSERT_TRUE(rig.service.lastPlace());
    EXPECT_EQ(rig.service.lastPlace()->name, "London");
    EXPECT_FALSE(rig.service.snapshot());
    rig.http->answer(1, weatherFixture("forecast-full.json"));
    ASSERT_TRUE(rig.service.snapshot());
    EXPECT_EQ(rig.service.snapshot()->place, "London");
    EXPECT_EQ(rig.service.snapshot()->days.size(), 7u);
    EXPECT_EQ(rig.service.status(), QString::fromUtf8("Looking up london…"));  // never cleared
}

TEST(WeatherService, FailuresBeforeAndAfterAForecast) {
    WeatherRig rig;
    rig.city = "London";
    rig.service.start();
    // With nothing on screen, a failure has to be told, so the status takes the sentence for an
    // unreachable service.
    rig.http->fail(0, kTimedOut);
    EXPECT_EQ(rig.service.status(), WeatherService::troubleSentence(WeatherTrouble::unreachable));
    EXPECT_FALSE(rig.service.snapshot());

    rig.service.refresh(false);
    rig.http->answer(1, weatherFixture("geocoding-hit.json"));
    rig.http->answer(2, weatherFixture("forecast-full.json"));
    ASSERT_TRUE(rig.service.snapshot());
    // A copy, because the service may replace its own snapshot in the refreshes that follow.
    const WeatherSnapshot shown = *rig.service.snapshot();
    const QString status = rig.service.status();

    // With a forecast on screen, neither a transport error nor an undecodable answer changes anything.
    rig.service.refresh(false);
    rig.http->fail(3, kTimedOut);
    rig.service.refresh(true);
    rig.http->answer(4, weatherFixture("http-error.json"));
    EXPECT_EQ(rig.service.snapshot(), shown);
    EXPECT_EQ(rig.service.status(), status);

    // A city that is not found clears the forecast, whatever was shown.
    rig.city = "Atlantis";
    rig.service.refresh(false);
    // Unlike the two failures above, this is a real answer saying that the place does not exist.
    // Keeping London's forecast would show weather for a city the user has not chosen.
    rig.http->answer(5, weatherFixture("geocoding-miss.json"));
    EXPECT_FALSE(rig.service.snapshot());
    EXPECT_EQ(rig.service.status(), WeatherService::notFoundText("Atlantis"));
}

TEST(WeatherService, UnitChangeRepeatsOnlyTheForecast) {
    WeatherRig rig;
    rig.city = "London";
    rig.service.start();
    rig.fahrenheit = true;
    // The first search, request 0, is still open, so there are no coordinates to repeat a forecast
    // for. The service searches again as request 1 with the new unit in force, and request 0 is
    // never answered.
    rig.service.refresh(true);  // no place yet: the normal path
    EXPECT_EQ(rig.http->path(1), "/v1/search");
    rig.http->answer(1, weatherFixture("geocoding-hit.json"));
    EXPECT_EQ(rig.http->query(2, "temperature_unit"), "fahrenheit");
    rig.http->answer(2, weatherFixture("forecast-full.json"));

    rig.fahrenheit = false;
    // The place is known by now, so request 3 goes straight to the forecast with the coordinates
    // kept from the search.
    rig.service.refresh(true);
    ASSERT_EQ(rig.http->requests.size(), 4u);
    EXPECT_EQ(rig.http->path(3), "/v1/forecast");
    EXPECT_EQ(rig.http->query(3, "temperature_unit"), "celsius");
    EXPECT_EQ(rig.http->query(3, "latitude"), "51.51");
}

TEST(WeatherService, OnlyTheLatestRequestIsApplied) {
    WeatherRig rig;
    rig.city = "London";
    rig.service.start();
    // Request indexes in this test: 0 is the London search, 1 and 2 are its forecasts in Celsius
    // and Fahrenheit, 3 is the search for Atlantis and 4 the one for Paris.
    rig.http->answer(0, weatherFixture("geocoding-hit.json"));  // forecast #1 (celsius) goes out
    rig.fahrenheit = true;
    rig.service.refresh(true);                                    // forecast #2 (fahrenheit)
    // The newer request is answered first, with a different fixture from the older one, so an
    // older answer that slipped through would show up as a changed snapshot.
    rig.http->answer(2, weatherFixture("forecast-no-sunrise-no-offset.json"));
    const auto newest = rig.service.snapshot();
    ASSERT_TRUE(newest);
    // The slow older answer, and a late failure of an older lookup, change nothing.
    rig.http->answer(1, weatherFixture("forecast-full.json"));
    EXPECT_EQ(rig.service.snapshot(), newest);

    rig.city = "Atlantis";
    rig.service.refresh(false);  // #3 lookup
    rig.city = "Paris";
    rig.service.refresh(false);  // #4 lookup
    rig.http->answer(3, weatherFixture("geocoding-miss.json"));
    EXPECT_EQ(rig.service.snapshot(), newest);  // "Atlantis" was superseded: nothing cleared
    // Still five: the outdated answer did not lead to a follow-up request.
    EXPECT_EQ(rig.http->requests.size(), 5u);
}

TEST(WeatherService, LocationPathWithPermission) {
    WeatherRig rig;
    rig.service.start();
    EXPECT_EQ(rig.service.status(), WeatherService::waitingPermissionText());
    // With no city set and permission undecided, the service asks for permission once and sends
    // nothing until it is given.
    EXPECT_EQ(rig.location->authorizationRequests, 1);
    EXPECT_TRUE(rig.http->requests.empty());

    // The grant itself continues the work: the service asks for a position straight away, without
    // another refresh.
    rig.location->answerAuthorization(LocationProvider::Authorization::Authorized);
    EXPECT_EQ(rig.service.status(), WeatherService::findingLocationText());
    EXPECT_EQ(rig.location->fixRequests, 1);

    // Several positions in one update: the last one counts; no name found: "Current Location".
    emit rig.location->located({{10.0, 10.0}, {48.8566, 2.3522}});
    ASSERT_EQ(rig.namer->asked.size(), 1u);
    EXPECT_DOUBLE_EQ(rig.namer->asked[0].latitude, 48.8566);
    ASSERT_EQ(rig.http->requests.size(), 1u);
    // 48.8566 and 2.3522 are the last position in the list, rounded to two decimals. Using the
    // first one would have sent 10.00.
    EXPECT_EQ(rig.http->query(0, "latitude"), "48.86");
    EXPECT_EQ(rig.http->query(0, "longitude"), "2.35");
    rig.http->answer(0, weatherFixture("forecast-full.json"));
    ASSERT_TRUE(rig.service.snapshot());
    EXPECT_EQ(rig.service.snapshot()->place, "Current Location");

    // A named place, and a fix failure once a forecast is shown: the status stays.
    rig.namer->result = "Paris";
    rig.service.refresh(false);
    EXPECT_EQ(rig.service.status(), WeatherService::findingLocationText());
    // The refresh before this had asked for a position, so the failure does concern the service.
    // It is kept quiet because a forecast is on screen.
    emit rig.location->failed();
    EXPECT_EQ(rig.service.status(), WeatherService::findingLocationText());
    rig.service.refresh(false);
    emit rig.location->located({{48.8566, 2.3522}});
    // This is request 1, because the refresh whose position failed never got as far as sending
    // one.
    rig.http->answer(1, weatherFixture("forecast-full.json"));
    EXPECT_EQ(rig.service.snapshot()->place, "Paris");
}

TEST(WeatherService, LocationRefusedOrFailing) {
    {
        WeatherRig rig;
        rig.service.start();
        rig.location->answerAuthorization(LocationProvider::Authorization::Denied);
        EXPECT_EQ(rig.service.status(), WeatherService::locationOffText());
        EXPECT_EQ(rig.location->fixRequests, 0);
        EXPECT_TRUE(rig.http->requests.empty());
    }
    {
        WeatherRig rig;
        // Restricted is already a final answer, so the service shows the refusal text without
        // asking for permission at all.
        rig.location->state = LocationProvider::Authorization::Restricted;
        rig.service.start();
        EXPECT_EQ(rig.service.status(), WeatherService::locationOffText());
        EXPECT_EQ(rig.location->authorizationRequests, 0);
    }
    {
        WeatherRig rig;
        // With permission already given, start() goes directly to the position request, which then
        // fails.
        rig.location->state = LocationProvider::Authorization::Authorized;
        rig.service.start();
        emit rig.location->failed();
        EXPECT_EQ(rig.service.status(), WeatherService::locationFailedText());
        // A fix that was not asked for (or was superseded by a city) is ignored.
        rig.city = "London";
        rig.service.refresh(false);
        // Setting the city and refreshing gave up the location path, so this position must not
        // lead to a forecast. The one request in the list is the city's search.
        emit rig.location->located({{1.0, 1.0}});
        EXPECT_EQ(rig.http->requests.size(), 1u);
        EXPECT_EQ(rig.http->path(0), "/v1/search");
    }
    {
        // A permission answer while a city is set does not start the location path.
        WeatherRig rig;
        rig.service.start();
        // Permission was asked for while no city was set, and the city arrives before the answer
        // does. The grant is then of no use, and asking for a position would compete with the
        // city.
        rig.city = "London";
        rig.location->answerAuthorization(LocationProvider::Authorization::Authorized);
        EXPECT_EQ(rig.location->fixRequests, 0);
    }
}

// Why the faces show no weather, step by step, and what the Weather settings say meanwhile: the
// same sentence the faces start with, or the place whose weather they show.
TEST(WeatherService, TheSettingsSayWhatTheFacesShow) {
    WeatherRig rig;
    rig.location->state = LocationProvider::Authorization::Denied;
    // The settings text is made from the city and the trouble alone, so it can only agree with the
    // faces if trouble() is kept in step with status() and the snapshot.
    const auto settingsSay = [&] { return SettingsTab::locationText(rig.city, rig.service.trouble()); };
    const auto facesShow = [&] { return rig.service.snapshot() ? rig.service.snapshot()->place : rig.service.status(); };
    struct Step {
        const char* name;
        std::function<void()> act;
        WeatherTrouble trouble;
        QString settings;  // without the sentence the faces start with
    };
    // The fake's list only grows, so this counter runs on across the steps, and each answer goes
    // to the request the same step has just sent.
    std::size_t request = 0;
    const Step steps[] = {
        {"location access off", [&] { rig.service.start(); }, WeatherTrouble::locationOff, " Set a city to see its weather."},
        {"a city that is not found",
         [&] {
             rig.city = "Atlantis";
             rig.service.refresh(false);
             rig.http->answer(request++, weatherFixture("geocoding-miss.json"));
         },
         WeatherTrouble::cityNotFound, " Try another name."},
        {"a city with weather",
         [&] {
             rig.city = "London";
             rig.service.refresh(false);
             rig.http->answer(request++, weatherFixture("geocoding-hit.json"));
             rig.http->answer(request++, weatherFixture("forecast-full.json"));
         },
         WeatherTrouble::none, "Using London"},
        // The city's forecast is no weather here: it goes, and both say why.
        {"back to the location, access off",
         [&] {
             rig.city.clear();
             rig.service.refresh(false);
         },
         WeatherTrouble::locationOff, " Set a city to see its weather."},
        {"access given, no fix",
         [&] {
             rig.location->answerAuthorization(LocationProvider::Authorization::Authorized);
             emit rig.location->failed();
         },
         WeatherTrouble::locationFailed, " Set a city to see its weather."},
    };
    for (const Step& s : steps) {
        // The steps share one rig and build on each other: access has to be refused from the
        // start, and London's forecast has to be on screen when the city is cleared. Reordering
        // them changes what is tested.
        s.act();
        EXPECT_EQ(rig.service.trouble(), s.trouble) << s.name;
        if (s.trouble == WeatherTrouble::none) {
            EXPECT_EQ(facesShow(), "London") << s.name;
            EXPECT_EQ(settingsSay(), s.settings) << s.name;
            // With weather on screen there is no trouble sentence to compare, so the step ends
            // after checking that both sides name London.
            continue;
        }
        const QString sentence = WeatherService::troubleSentence(s.trouble, rig.city);
        EXPECT_FALSE(rig.service.snapshot()) << s.name;
        // The space after the sentence shows that the faces add advice of their own. The settings
        // must end in exactly the step's own advice, because the user is already at the place the
        // faces point to.
        EXPECT_TRUE(facesShow().startsWith(sentence + ' ')) << s.name << ": " << facesShow().toStdString();
        EXPECT_EQ(settingsSay(), sentence + s.settings) << s.name;
    }
}

TEST(WeatherService, PreviewData) {
    FixedClock clock(QDateTime(QDate(2025, 3, 7), QTime(15, 20), Qt::LocalTime));
    // The preview dates are built from the shared clock, so it is replaced for the one call that
    // reads it. It is put back before the first check, because a failing ASSERT returns early and
    // would leave the shared pointer on a local object.
    Clock::setShared(&clock);
    WeatherRig rig;
    QSignalSpy spy(&rig.service, &WeatherService::changed);
    rig.service.loadPreviewData();
    Clock::setShared(nullptr);
    EXPECT_EQ(spy.count(), 1);
    ASSERT_TRUE(rig.service.snapshot());
    const WeatherSnapshot& s = *rig.service.snapshot();
    EXPECT_EQ(s.place, "New York");
    EXPECT_TRUE(s.fahrenheit);
    EXPECT_EQ(s.temperature, 64);
    EXPECT_EQ(s.apparent, 62);
    EXPECT_EQ(s.code, 0);
    EXPECT_TRUE(s.isDay);
    const int codes[] = {0, 2, 3, 2, 61, 0, 1};
    const int highs[] = {69, 72, 63, 68, 64, 69, 67};
    ASSERT_EQ(s.days.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        // Day i falls on 7 March plus i, and each low is the high minus 9: day 4 is rainy, with 64
        // and 55.
        EXPECT_EQ(s.days[i], (WeatherDay{QDate(2025, 3, 7 + i).startOfDay(), codes[i], double(highs[i]), highs[i] - 9.0}));
    }
    EXPECT_EQ(s.sunrise, QDateTime(QDate(2025, 3, 7), QTime(7, 35), Qt::LocalTime));
    EXPECT_EQ(s.sunset, QDateTime(QDate(2025, 3, 7), QTime(18, 58), Qt::LocalTime));
    // Preview data fills only the snapshot. The status keeps its initial text, and the service
    // counts as not started, with no timer running.
    EXPECT_EQ(rig.service.status(), WeatherService::findingLocationText());
    EXPECT_FALSE(rig.service.isStarted());
    EXPECT_FALSE(rig.service.timerActive());
}

// The shared service is made before anything knows whether it will run live: preview data must
// open no connection, the first start() makes each one exactly once.
TEST(WeatherService, BackendsAreMadeOnTheFirstStartOnly) {
    auto http = std::make_shared<FakeHttp>();
    auto location = std::make_shared<FakeLocation>();
    location->state = LocationProvider::Authorization::Authorized;
    int made[3] = {0, 0, 0};
    // The service receives functions in place of finished backends. Each one counts its calls and
    // returns the fake that the test keeps hold of, so the test can see when a backend was made
    // and still drive it.
    WeatherService service(WeatherService::Backends{
        [&] { ++made[0]; return std::shared_ptr<HttpClient>(http); },
        [&] { ++made[1]; return std::shared_ptr<LocationProvider>(location); },
        [&] { ++made[2]; return std::shared_ptr<PlaceNamer>(std::make_shared<FakeNamer>()); }});
    service.loadPreviewData();
    // A refresh before start() must not create the backends either, so the sum of the three
    // counters stays 0.
    service.refresh(false);
    EXPECT_EQ(made[0] + made[1] + made[2], 0);

    service.start();
    service.start();
    EXPECT_EQ(made[0], 1);
    EXPECT_EQ(made[1], 1);
    EXPECT_EQ(made[2], 1);
    // The location made late is wired up: its fix leads to a forecast request.
    EXPECT_EQ(location->fixRequests, 1);
    // The signal has to be connected when the backend is made and not in the constructor, where
    // there was no provider yet. Without that connection no request would appear here.
    emit location->located({GeoCoordinate{51.5, -0.1}});
    ASSERT_EQ(http->requests.size(), 1u);
    EXPECT_EQ(http->path(0), "/v1/forecast");
}

TEST(PlaceNames, NearestTimeZoneCity) {
    // The position is written as signed degrees and minutes, with optional seconds, so -3436 is
    // -(34 + 36 / 60) = -34.6. The name is the last part of the zone with underscores turned into
    // spaces. The comment line and the line whose position cannot be read are skipped, which
    // leaves two cities.
    const auto cities = TimeZonePlaceNamer::parse(
        "# comment\n"
        "GB,GG,IM,JE\t+513030-0000731\tEurope/London\n"
        "AR\t-3436-05827\tAmerica/Argentina/Buenos_Aires\tBuenos Aires (BA, CF)\n"
        "XX\tbad\tNowhere/Bad\n");
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_EQ(cities[1].name, "Buenos Aires");
    EXPECT_NEAR(cities[1].at.latitude, -34.6, 1e-9);
    EXPECT_EQ(TimeZonePlaceNamer::nearest(cities, {51.5, -0.12}), "London");
    EXPECT_EQ(TimeZonePlaceNamer::nearest(cities, {-34.7, -58.4}), "Buenos Aires");
    // The nearest city counts only if it is near enough. Far from both, the result is empty, and
    // so it is for a position that is not a number.
    EXPECT_EQ(TimeZonePlaceNamer::nearest(cities, {40.0, -35.0}), "");  // mid-Atlantic
    EXPECT_EQ(TimeZonePlaceNamer::nearest(cities, {std::nan(""), 0}), "");
}

// End to end over real HTTP on the loopback interface.
TEST(WeatherService, AgainstALoopbackServer) {
    test::LoopbackHttpServer server;
    server.route("/v1/search", {200, weatherFixture("geocoding-hit.json")});
    server.route("/v1/forecast", {200, weatherFixture("forecast-full.json")});
    auto http = std::make_shared<NetworkHttpClient>(5000);
    // Both services, the search and the forecast, are pointed at the one local server, which tells
    // them apart by path.
    WeatherService service(http, std::make_shared<NullLocationProvider>(), nullptr, {server.base(), server.base()});
    service.setInputs({[] { return QStringLiteral("New York & Co"); }, [] { return true; }});
    service.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.snapshot().has_value(); }, 10000));
    EXPECT_EQ(service.snapshot()->place, "London");
    ASSERT_EQ(server.targets().size(), 2);
    // The & of the typed name travels as %26; unescaped, it would end the name and start another
    // parameter.
    EXPECT_EQ(server.targets()[0], "/v1/search?name=New%20York%20%26%20Co&count=1&format=json");
    EXPECT_EQ(server.targets()[1],
              "/v1/forecast?latitude=51.51&longitude=-0.13"
              "&current=temperature_2m,apparent_temperature,weather_code,is_day"
              "&daily=weather_code,temperature_2m_max,temperature_2m_min,sunrise,sunset"
              "&timezone=auto&forecast_days=7&temperature_unit=fahrenheit");
}

TEST(WeatherService, LoopbackErrorsAndTimeouts) {
    test::LoopbackHttpServer server;
    server.route("/v1/search", {200, weatherFixture("geocoding-hit.json")});
    // An HTTP error status is the service's failure, whatever its body.
    server.route("/v1/forecast", {400, weatherFixture("http-error.json")});
    {
        WeatherService service(std::make_shared<NetworkHttpClient>(5000), nullptr, nullptr,
                               {server.base(), server.base()});
        service.setInputs({[] { return QStringLiteral("London"); }, [] { return false; }});
        service.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.status().startsWith("Weather unavailable"); }, 10000));
        EXPECT_EQ(service.status(), WeatherService::troubleSentence(WeatherTrouble::serviceFailed));
    }
    // A server that never answers: the request ends at its deadline.
    server.route("/v1/search", {200, {}, true});
    {
        // The client's deadline is 200 ms, so the silent route ends in a failure long before the
        // 10 s wait does. No answer in time counts as unreachable, unlike the error status above.
        WeatherService service(std::make_shared<NetworkHttpClient>(200), nullptr, nullptr,
                               {server.base(), server.base()});
        service.setInputs({[] { return QStringLiteral("London"); }, [] { return false; }});
        service.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.status().startsWith("Weather unavailable"); }, 10000));
        EXPECT_EQ(service.status(), WeatherService::troubleSentence(WeatherTrouble::unreachable));
    }
    // Nobody listening: the transport's own description.
    {
        NetworkHttpClient http(5000);
        QTcpServer closed;
        // Listening on port 0 makes the system pick a free port. Closing the socket again leaves a
        // port number on which nothing listens, so the connection is refused at once.
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        closed.close();
        std::optional<HttpResult> result;
        // This object has to outlive the request, since it is the context that the callback is
        // tied to.
        QObject context;
        http.get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), &context,
                 [&](const HttpResult& r) { result = r; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
        EXPECT_FALSE(result->answered);
        EXPECT_FALSE(result->error.isEmpty());
    }
}

// Offline, or with a city the place search does not know, weather faces and Settings › Weather say
// the same plain words, over real HTTP: no host name, no system error text.
TEST(WeatherService, OfflineAndUnknownCityReadAlikeInFacesAndSettings) {
    test::LoopbackHttpServer server;
    server.route("/v1/search", {200, weatherFixture("geocoding-miss.json")});
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QUrl refusing(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    const QString city = QStringLiteral("Qwzxplk");
    struct Case {
        const char* what;
        QUrl host;
        WeatherTrouble trouble;
    };
    // Names under invalid are reserved and never resolve, so the second case fails before any
    // connection is made. The first finds the machine but nobody listening; both must read the
    // same.
    const Case cases[] = {
        {"nobody listening", refusing, WeatherTrouble::unreachable},
        // Not found, or no answer within the deadline where names cannot be looked up at all.
        {"no such host", QUrl(QStringLiteral("http://weather.invalid")), WeatherTrouble::unreachable},
        {"unknown city", server.base(), WeatherTrouble::cityNotFound},
    };
    // Drawn text may be broken over lines at a blank, so the comparison drops all white space from
    // both sides.
    const auto withoutSpace = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
    for (const Case& c : cases) {
        WeatherService service(std::make_shared<NetworkHttpClient>(5000), nullptr, nullptr, {c.host, c.host});
        service.setInputs({[&] { return city; }, [] { return false; }});
        service.start();
        // The client gives up after 5 s, so a wait of 15 s leaves room for a look-up that runs
        // into its deadline.
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.trouble() != WeatherTrouble::none; }, 15000)) << c.what;
        EXPECT_EQ(service.trouble(), c.trouble) << c.what;
        const QString words = WeatherService::troubleSentence(c.trouble, city);
        const QString settings = SettingsTab::locationText(city, service.trouble());
        EXPECT_TRUE(settings.startsWith(words)) << c.what << ": " << settings.toStdString();
        test::EmptyServices empty;
        FaceEnvironment env = empty.env;
        // Only the weather entry is swapped in the copied environment; the rest stays with the
        // empty services, so what the face says about weather comes from this service.
        env.weather = &service;
        for (const Skin skin : {Skin::glass, Skin::polar, Skin::classic}) {
            const WidgetConfig config(WidgetKind::weather, skin, WidgetScale::medium, QPointF(0, 0));
            const QString face = test::drawnTexts(widgetBody(config, false, env, false), config.size()).join(' ');
            const std::string name = std::string(c.what) + " in " + rawValue(skin).toStdString() + ": " + face.toStdString();
            // A face may wrap the words over lines.
            EXPECT_TRUE(withoutSpace(face).contains(withoutSpace(words))) << name;
            // These words come from the address used, the host name and the usual system error
            // texts. None may show, either on the face or in the settings.
            for (const char* technical : {"127.0.0.1", "invalid", "refused", "Host "})
                EXPECT_FALSE(face.contains(QLatin1String(technical)) || settings.contains(QLatin1String(technical))) << name;
        }
    }
}

TEST(WeatherSnapshot, InTheOtherUnitEveryTemperatureIsConverted) {
    // The fifth case has no round result: (48 - 32) * 5 / 9 = 80 / 9, about 8.89, so a conversion
    // that rounds would fail it.
    struct Case { double fahrenheit, celsius; } cases[] = {{32, 0}, {212, 100}, {-40, -40}, {98.6, 37}, {48, 80.0 / 9}};
    for (const Case& c : cases) {
        WeatherSnapshot f;
        f.fahrenheit = true;
        f.temperature = c.fahrenheit;
        // The offsets are chosen to convert into whole degrees: 9 degrees Fahrenheit are 5 Celsius
        // and 18 are 10. That makes apparent c.celsius - 5, the high c.celsius + 5 and the low
        // c.celsius - 10.
        f.apparent = c.fahrenheit - 9;
        f.days = {{QDate(2025, 3, 7).startOfDay(), 2, c.fahrenheit + 9, c.fahrenheit - 18}};
        const WeatherSnapshot s = f.inUnit(false);
        EXPECT_FALSE(s.fahrenheit);
        EXPECT_NEAR(s.temperature, c.celsius, 1e-9) << c.fahrenheit;
        EXPECT_NEAR(s.apparent, c.celsius - 5, 1e-9) << c.fahrenheit;
        ASSERT_EQ(s.days.size(), 1u);
        EXPECT_NEAR(s.days[0].high, c.celsius + 5, 1e-9) << c.fahrenheit;
        EXPECT_NEAR(s.days[0].low, c.celsius - 10, 1e-9) << c.fahrenheit;
        EXPECT_NEAR(s.inUnit(true).temperature, c.fahrenheit, 1e-9);
        // Asking for the unit the snapshot already has must return it unchanged, with no rounding
        // from a needless conversion.
        EXPECT_EQ(f.inUnit(true), f);
    }
}

// The forecast service stops answering, then the unit changes: the forecast on screen is kept, in
// the unit chosen now from the moment of the change, through the failed request and the timer's.
TEST(WeatherService, AKeptForecastFollowsTheUnitWhileTheServiceFails) {
    test::LoopbackHttpServer server;
    server.route("/v1/search", {200, weatherFixture("geocoding-hit.json")});
    server.route("/v1/forecast", {200, weatherFixture("forecast-full.json")});
    // The counting client is needed because the failures below leave no visible trace to wait for.
    auto http = std::make_shared<CountingHttp>();
    bool fahrenheit = true;
    WeatherService service(http, std::make_shared<NullLocationProvider>(), nullptr, {server.base(), server.base()});
    service.setInputs({[] { return QStringLiteral("London"); }, [&] { return fahrenheit; }});
    service.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.snapshot().has_value(); }, 10000));
    const WeatherSnapshot asked = *service.snapshot();
    ASSERT_TRUE(asked.fahrenheit);
    const QString status = service.status();

    const test::LoopbackHttpServer::Route down{503, "Service Unavailable"};
    server.route("/v1/forecast", down);
    fahrenheit = false;
    // The new unit must show as soon as this returns, before the request has been answered, so the
    // checks below deliberately do not wait. The forecast on screen is converted, not fetched
    // again.
    service.refresh(true);
    const auto celsius = [](double f) { return (f - 32) * 5 / 9; };
    ASSERT_TRUE(service.snapshot());
    const WeatherSnapshot shown = *service.snapshot();
    EXPECT_FALSE(shown.fahrenheit);
    EXPECT_DOUBLE_EQ(shown.temperature, celsius(asked.temperature));
    EXPECT_DOUBLE_EQ(shown.apparent, celsius(asked.apparent));
    ASSERT_EQ(shown.days.size(), asked.days.size());
    for (size_t i = 0; i < shown.days.size(); ++i) {
        EXPECT_DOUBLE_EQ(shown.days[i].high, celsius(asked.days[i].high)) << i;
        EXPECT_DOUBLE_EQ(shown.days[i].low, celsius(asked.days[i].low)) << i;
        EXPECT_EQ(shown.days[i].date, asked.days[i].date);
    }
    EXPECT_EQ(shown.place, asked.place);
    EXPECT_EQ(shown.sunrise, asked.sunrise);

    // Three answers so far: the search and the forecast that worked, and the forecast that failed.
    // There is no second search, because a change of unit reuses the known place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return http->handled == 3; }, 10000));
    ASSERT_EQ(server.targets().size(), 3);
    EXPECT_TRUE(server.targets()[2].endsWith("temperature_unit=celsius")) << server.targets()[2].toStdString();
    EXPECT_EQ(service.snapshot(), shown);
    EXPECT_EQ(service.status(), status);

    // Back to Fahrenheit on the timer's path, the place search failing as well.
    server.route("/v1/search", down);
    fahrenheit = true;
    // This refresh starts with the place search, which fails, so no forecast request follows and
    // the count ends at 4.
    service.refresh(false);
    ASSERT_TRUE(service.snapshot());
    EXPECT_TRUE(service.snapshot()->fahrenheit);
    // The temperature has gone from Fahrenheit to Celsius and back, so it is compared within a
    // tolerance and not for equality.
    EXPECT_NEAR(service.snapshot()->temperature, asked.temperature, 1e-9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return http->handled == 4; }, 10000));
    EXPECT_EQ(service.snapshot(), shown.inUnit(true));
    EXPECT_EQ(service.status(), status);
}

// GeoClue missing on the bus: access reads as restricted, and the weather shows the refusal text.
TEST(WeatherService, WithoutGeoClue) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) GTEST_SKIP() << "no session bus";
    auto provider = std::make_shared<GeoClueLocationProvider>(bus, "test", GeoClueLocationProvider::Timeouts{2000, 2000, 2000});
    WeatherService service(std::make_shared<NetworkHttpClient>(1000), provider, nullptr);
    service.start();
    // start() does not wait for the bus, so the first status is that of an undecided permission.
    // The refusal text follows once the provider has found no GeoClue.
    EXPECT_EQ(service.status(), WeatherService::waitingPermissionText());
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.status() == WeatherService::locationOffText(); }, 10000));
    EXPECT_EQ(provider->authorization(), LocationProvider::Authorization::Restricted);
}

// GeoClue on a bus of the test's own: a grant gives one fix, a refusal the refusal text.
TEST(WeatherService, WithAGeoClueServer) {
    const QString tmpl = test::fixture("services/geoclue/geoclue_template.py");
    {
        test::PrivateBus bus;
        ASSERT_TRUE(bus.ok());
        // The mock takes the position to report from its parameters and runs on a bus of its own,
        // so neither the desktop's real GeoClue nor its permission settings play a part.
        ASSERT_TRUE(bus.startMock({"--session", "--template", tmpl, "-p", R"({"latitude": 48.8566, "longitude": 2.3522})"},
                                  "org.freedesktop.GeoClue2"));
        auto provider = std::make_shared<GeoClueLocationProvider>(bus.connection(), "com.example.test",
                                                                  GeoClueLocationProvider::Timeouts{5000, 5000, 5000});
        auto http = std::make_shared<FakeHttp>();
        auto namer = std::make_shared<FakeNamer>();
        namer->result = "Paris";
        WeatherService service(http, provider, namer);
        service.start();
        EXPECT_EQ(service.status(), WeatherService::waitingPermissionText());
        // A forecast request appears only after the permission, the position and the place name
        // have all come through, so this one wait covers the whole chain. If it fails, the status
        // shows how far the chain got.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !http->requests.empty(); }, 10000)) << service.status().toStdString();
        EXPECT_EQ(provider->authorization(), LocationProvider::Authorization::Authorized);
        EXPECT_EQ(http->query(0, "latitude"), "48.86");
        EXPECT_EQ(http->query(0, "longitude"), "2.35");
        http->answer(0, weatherFixture("forecast-full.json"));
        ASSERT_TRUE(service.snapshot());
        EXPECT_EQ(service.snapshot()->place, "Paris");

        // The client told GeoClue who it is before starting.
        QDBusMessage get = QDBusMessage::createMethodCall("org.freedesktop.GeoClue2", "/org/freedesktop/GeoClue2/Client/1",
                                                          "org.freedesktop.DBus.Properties", "Get");
        get << QString("org.freedesktop.GeoClue2.Client") << QString("DesktopId");
        const QDBusMessage reply = bus.connection().call(get, QDBus::Block, 5000);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
        // Properties.Get wraps the value in a D-Bus variant, so it has to be unwrapped from
        // QDBusVariant before it can be read as a string.
        EXPECT_EQ(qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toString(), "com.example.test");

        // The next refresh asks for a fix again.
        service.refresh(false);
        // The name and the place were settled by the first round, yet a refresh goes through the
        // location path again and ends in a second forecast request.
        ASSERT_TRUE(QTest::qWaitFor([&] { return http->requests.size() == 2; }, 10000));
    }
    {
        test::PrivateBus bus;
        ASSERT_TRUE(bus.ok());
        ASSERT_TRUE(bus.startMock({"--session", "--template", tmpl, "-p", R"({"deny": true})"}, "org.freedesktop.GeoClue2"));
        // A refusal by GeoClue ends as Denied, while a GeoClue that is not there ends as
        // Restricted. The weather shows the same text for both.
        auto provider = std::make_shared<GeoClueLocationProvider>(bus.connection(), "com.example.test",
                                                                  GeoClueLocationProvider::Timeouts{5000, 5000, 5000});
        WeatherService service(std::make_shared<FakeHttp>(), provider, nullptr);
        service.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.status() == WeatherService::locationOffText(); }, 10000))
            << service.status().toStdString();
        EXPECT_EQ(provider->authorization(), LocationProvider::Authorization::Denied);
    }
}

// Only a real answer without a place says the city is not found; an error status or an error body
// is the service failing, on the first look-up as on the timer's, and a forecast on screen stays.
TEST(WeatherService, AFailingServiceIsNoAnswerAboutTheCity) {
    const QByteArray errorBody = weatherFixture("http-error.json");
    const QString failing = WeatherService::troubleSentence(WeatherTrouble::serviceFailed);
    const QString notFound = WeatherService::notFoundText("Berlin");
    using Route = test::LoopbackHttpServer::Route;
    enum class Forecast { Kept, Cleared, New };
    struct Case {
        const char* what;
        Route search, forecast;
        // Also tells how far the look-up gets: 1 means that it stops at the search, 2 that the
        // forecast was asked for as well.
        int requests;              // asked in one look-up
        QString statusWithout;     // shown with no forecast yet; empty: a forecast is shown
        Forecast withForecast;     // what becomes of a forecast on screen
        QString statusWith;        // the status then; empty: left as it was
    } cases[] = {
        {"search 503 with an error body", {503, errorBody}, {}, 1, failing, Forecast::Kept, {}},
        {"search 200 with an error body", {200, errorBody}, {}, 1, failing, Forecast::Kept, {}},
        {"search 200 without results", {200, weatherFixture("geocoding-miss.json")}, {}, 1, notFound,
         Forecast::Cleared, notFound},
        {"search 200 with empty results", {200, R"({"results":[]})"}, {}, 1, notFound, Forecast::Cleared, notFound},
        {"search 200 with a result", {200, weatherFixture("geocoding-hit.json")}, {}, 2, {}, Forecast::New, {}},
        {"forecast 503 with an error body", {}, {503, errorBody}, 2, failing, Forecast::Kept, {}},
        {"forecast 200 with an error body", {}, {200, errorBody}, 2, failing, Forecast::Kept, {}},
    };
    const Route hit{200, weatherFixture("geocoding-hit.json")}, full{200, weatherFixture("forecast-full.json")};
    // The service for Berlin, started against `server` answering `search` and `forecast`.
    const auto started = [](test::LoopbackHttpServer& server, const Route& search, const Route& forecast,
                            const std::shared_ptr<CountingHttp>& http) {
        server.route("/v1/search", search);
        server.route("/v1/forecast", forecast);
        auto service = std::make_unique<WeatherService>(http, nullptr, nullptr, WeatherService::Hosts{server.base(), server.base()});
        service->setInputs({[] { return QStringLiteral("Berlin"); }, [] { return false; }});
        service->start();
        return service;
    };
    for (const Case& c : cases) {
        // A case leaves the route it is not about empty, and the good answer takes its place, so
        // each row changes one step only.
        const Route search = c.search.body.isEmpty() ? hit : c.search;
        const Route forecast = c.forecast.body.isEmpty() ? full : c.forecast;
        {
            // Every case runs twice on fresh servers. Here the case's answers meet a service that
            // has nothing to show yet; after this block they meet one that already shows a
            // forecast.
            test::LoopbackHttpServer server;
            auto http = std::make_shared<CountingHttp>();
            const auto owned = started(server, search, forecast, http);
            WeatherService& service = *owned;
            ASSERT_TRUE(QTest::qWaitFor([&] { return http->handled == c.requests; }, 10000)) << c.what;
            // A forecast is expected exactly when the case names no status text for this run.
            EXPECT_EQ(service.snapshot().has_value(), c.statusWithout.isEmpty()) << c.what;
            if (!c.statusWithout.isEmpty()) { EXPECT_EQ(service.status(), c.statusWithout) << c.what; }
        }
        test::LoopbackHttpServer server;
        auto http = std::make_shared<CountingHttp>();
        const auto owned = started(server, hit, full, http);
        WeatherService& service = *owned;
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.snapshot().has_value(); }, 10000)) << c.what;
        // The forecast and status are copied before the routes change, so what the failure leaves
        // behind can be compared with them.
        const WeatherSnapshot shown = *service.snapshot();
        const QString status = service.status();
        server.route("/v1/search", search);
        server.route("/v1/forecast", forecast);
        service.refresh(false);  // what the refresh timer does
        // The 2 stands for the search and the forecast that succeeded at the start. Waiting for
        // the count and not for a change is necessary because in the kept cases nothing visible
        // changes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return http->handled == 2 + c.requests; }, 10000)) << c.what;
        // A failing service leaves the forecast exactly as it was, an unknown place removes it,
        // and a successful look-up must leave one under the geocoder's name, London, although
        // Berlin was typed.
        switch (c.withForecast) {
        case Forecast::Kept: EXPECT_EQ(service.snapshot(), shown) << c.what; break;
        case Forecast::Cleared: EXPECT_FALSE(service.snapshot()) << c.what; break;
        case Forecast::New:
            ASSERT_TRUE(service.snapshot()) << c.what;
            EXPECT_EQ(service.snapshot()->place, "London") << c.what;
            break;
        }
        EXPECT_EQ(service.status(), c.statusWith.isEmpty() ? status : c.statusWith) << c.what;
    }
}
