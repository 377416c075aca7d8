// Texts that must be read whole in every skin: the computer's own words on the shared faces, the
// sample process names, and the weather face's messages before it has a forecast (what every new
// user sees before setting a city). A face may wrap or shrink them as it allows, never cut them.
#include "main/core/WidgetConfig.h"
#include "main/services/ActivityTracker.h"
#include "main/services/DevicesService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/widgets/WidgetBody.h"
#include "platform/location/LocationProvider.h"
#include "platform/net/HttpClient.h"
#include "tests/support/FaceStates.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kb;

namespace {

const QChar ellipsis(0x2026);

// Every text a widget of the kind draws in the skin, over `env`.
QStringList shownBy(Skin skin, WidgetKind kind, const FaceEnvironment& env) {
    const WidgetConfig config(kind, skin, WidgetScale::medium, QPointF(0, 0));
    return test::drawnTexts(widgetBody(config, false, env, false), config.size());
}

QString withoutSpace(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

TEST(FaceFit, TheComputersOwnWordsAreWholeInEverySkin) {
    SystemMonitor::shared().loadPreviewData();  // a battery in the computer: its row comes first
    DevicesService::shared().loadPreviewData();
    ActivityTracker::shared().loadPreviewData();
    ASSERT_TRUE(SystemMonitor::shared().battery());
    for (Skin skin : allSkins)
        for (WidgetKind kind : {WidgetKind::devices, WidgetKind::activity}) {
            const QStringList shown = shownBy(skin, kind, {});
            EXPECT_FALSE(shown.filter(QStringLiteral("omputer"), Qt::CaseInsensitive).isEmpty())
                << rawValue(skin).toStdString() << "/" << rawValue(kind).toStdString() << ": "
                << shown.join(" | ").toStdString();
            for (const QString& t : shown)
                EXPECT_FALSE(t.contains(ellipsis)) << rawValue(skin).toStdString() << "/" << rawValue(kind).toStdString()
                                                   << ": " << t.toStdString();
        }
}

// The sample process names are drawn whole wherever a face shows them: never ending in "…",
// never kept to their first letters (a face that keeps nine or ten). Hi-fi labels its faders with
// three letters, as it would any name.
TEST(FaceFit, SampleProcessNamesAreWholeInEverySkin) {
    SystemMonitor::shared().loadPreviewData();
    QStringList names;
    for (const ProcessRow& row : SystemMonitor::shared().processes()) names << row.name;
    ASSERT_EQ(names.size(), 8);
    for (Skin skin : allSkins) {
        if (skin == Skin::hifi) continue;
        const QStringList shown = shownBy(skin, WidgetKind::processes, {});
        int whole = 0;
        for (const QString& name : names) {
            whole += shown.contains(name, Qt::CaseInsensitive);
            for (QString t : shown) {
                if (t.endsWith(ellipsis)) t.chop(1);
                EXPECT_FALSE(!t.isEmpty() && t.size() < name.size() && name.startsWith(t, Qt::CaseInsensitive))
                    << rawValue(skin).toStdString() << ": " << name.toStdString() << " drawn as " << t.toStdString();
            }
        }
        // Every face lists at least the busiest three.
        EXPECT_GE(whole, 3) << rawValue(skin).toStdString() << ": " << shown.join(" | ").toStdString();
    }
}

// No answer at all: every request fails at once with `why`.
struct FailingHttp : HttpClient {
    QString why;
    explicit FailingHttp(QString w) : why(std::move(w)) {}
    void get(const QUrl&, QObject*, Callback done) override { done({false, 0, {}, why}); }
};

// Access granted, but no fix ever comes.
struct FailingLocation : LocationProvider {
    Authorization authorization() const override { return Authorization::Authorized; }
    void requestAuthorization() override {}
    void requestLocation() override { emit failed(); }
};

TEST(FaceFit, WeatherMessagesAreWholeInEverySkin) {
    struct Case {
        const char* name;
        std::shared_ptr<HttpClient> http;
        std::shared_ptr<LocationProvider> location;
        QString city;
        QString message;
    };
    const QString unreachable = QStringLiteral("Host geocoding-api.open-meteo.com not found");
    const Case cases[] = {
        {"location off", nullptr, nullptr, {}, WeatherService::locationOffText()},
        {"no fix", nullptr, std::make_shared<FailingLocation>(), {}, WeatherService::locationFailedText()},
        {"timed out", std::make_shared<FailingHttp>(QStringLiteral("The request timed out.")), nullptr,
         QStringLiteral("Oslo"), WeatherService::unavailableText(QStringLiteral("The request timed out."))},
        {"unreachable", std::make_shared<FailingHttp>(unreachable), nullptr, QStringLiteral("Oslo"),
         WeatherService::unavailableText(unreachable)},
    };
    for (const Case& c : cases) {
        WeatherService weather(c.http, c.location, nullptr);
        weather.setInputs({[&c] { return c.city; }, [] { return false; }});
        weather.start();
        ASSERT_EQ(weather.status(), c.message) << c.name;
        test::EmptyServices empty;
        FaceEnvironment env = empty.env;
        env.weather = &weather;
        for (Skin skin : allSkins) {
            const QStringList shown = shownBy(skin, WidgetKind::weather, env);
            // Wrapped lines may break inside a long host name: compare without the spaces.
            EXPECT_TRUE(withoutSpace(shown.join(QString())).contains(withoutSpace(c.message), Qt::CaseInsensitive))
                << c.name << " " << rawValue(skin).toStdString() << ": " << shown.join(" | ").toStdString();
            for (const QString& t : shown)
                EXPECT_FALSE(t.endsWith(ellipsis) && !c.message.endsWith(ellipsis))
                    << c.name << " " << rawValue(skin).toStdString() << ": " << t.toStdString();
        }
    }
}

}  // namespace
