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
#include "tests/skins/FaceProbes.h"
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

// A processes face's title keeps one line at one place whatever the figures beside or under it
// read: a share or a total of 0 to 999 % and the extremes' 51200 % (four processes, each busy on
// 128 processors), so the card never jumps as they change. The title is the first text drawn.
TEST(FaceFit, TheProcessTitleKeepsItsLineWhateverTheFigures) {
    test::EmptyServices empty;
    for (Skin skin : allSkins) {
        std::optional<view::DumpEntry> first;
        for (double cpu : {0.0, 5.0, 99.0, 100.0, 395.0, 400.0, 888.0, 999.0, 51200.0}) {
            test::SampledMonitor m;
            // The busiest carries the figure; glass's total, of the four busiest, reads the same.
            m.src->rows = {test::process(1, "firefox-esr", cpu), test::process(2, "gnome-shell", 0), test::process(3, "Xorg", 0),
                           test::process(4, "nautilus", 0)};
            FaceEnvironment env = empty.env;
            env.monitor = const_cast<SystemMonitor*>(&m.sample());
            const WidgetConfig config(WidgetKind::processes, skin, WidgetScale::medium, QPointF(0, 0));
            const view::Layout l = view::layout(widgetBody(config, false, env, false), config.size(), test::exact());
            std::optional<view::DumpEntry> title;
            for (const view::DumpEntry& e : l.dump())
                if (e.kind == "Text" && !e.text.isEmpty()) {
                    title = e;
                    break;
                }
            ASSERT_TRUE(title) << rawValue(skin).toStdString();
            const std::string name = rawValue(skin).toStdString() + " at " + std::to_string(int(cpu)) + " %";
            EXPECT_FALSE(title->text.contains(QLatin1Char('\n'))) << name << ": " << title->text.toStdString();
            // Chalk's list narrows to its names when every process is idle and centres its title
            // with it (on one line): a shift it keeps for now, in the idle case only.
            if (skin == Skin::chalk && cpu == 0) continue;
            if (!first) {
                first = title;
                continue;
            }
            EXPECT_EQ(title->text, first->text) << name;
            EXPECT_EQ(title->rect, first->rect) << name << ": " << title->rect.x() << "," << title->rect.y() << " "
                                                << title->rect.width() << "x" << title->rect.height();
        }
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
    const Case cases[] = {
        {"location off", nullptr, nullptr, {}, WeatherService::locationOffText()},
        {"no fix", nullptr, std::make_shared<FailingLocation>(), {}, WeatherService::locationFailedText()},
        {"unreachable", std::make_shared<FailingHttp>(QStringLiteral("Host geocoding-api.open-meteo.com not found")),
         nullptr, QStringLiteral("Oslo"), WeatherService::troubleSentence(WeatherTrouble::unreachable)},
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
            // Compared without the spaces, which wrapping turns into line breaks.
            EXPECT_TRUE(withoutSpace(shown.join(QString())).contains(withoutSpace(c.message), Qt::CaseInsensitive))
                << c.name << " " << rawValue(skin).toStdString() << ": " << shown.join(" | ").toStdString();
            for (const QString& t : shown)
                EXPECT_FALSE(t.endsWith(ellipsis) && !c.message.endsWith(ellipsis))
                    << c.name << " " << rawValue(skin).toStdString() << ": " << t.toStdString();
        }
    }
}

}  // namespace
