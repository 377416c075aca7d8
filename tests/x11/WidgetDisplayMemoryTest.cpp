// A widget remembers its display: with two monitors (RandR monitors on the private X server),
// unplugging the widget's monitor hides the widget, keeps what it remembers through saves, and
// plugging the monitor back in shows it again at the same offset. Whatever the window manager
// does with the widget's window meanwhile is never remembered, across restarts too.
#include "main/core/AppSettings.h"
#include "main/core/WidgetConfig.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "platform/DisplayID.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

namespace {

bool xrandr(const QStringList& args) { return QProcess::execute("xrandr", args) == 0; }

bool hasScreen(const QString& name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name) return true;
    return false;
}

// Two monitors side by side on the one X screen, removed again at the end.
struct TwoMonitors {
    bool ok = false;
    TwoMonitors() {
        ok = xrandr({"--setmonitor", "LEFT", "960/254x1080/286+0+0", "screen"}) &&
             xrandr({"--setmonitor", "RIGHT", "960/254x1080/286+960+0", "none"}) &&
             QTest::qWaitFor([] { return hasScreen("LEFT") && hasScreen("RIGHT"); }, 3000);
    }
    ~TwoMonitors() {
        xrandr({"--delmonitor", "RIGHT"});
        xrandr({"--delmonitor", "LEFT"});
        QTest::qWait(200);
    }
};

}  // namespace

TEST(WidgetDisplayMemory, UnpluggedDisplayHidesItsWidgetUntilItReturns) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    TwoMonitors monitors;
    ASSERT_TRUE(monitors.ok) << "RandR monitors unavailable";

    WidgetManager manager;
    manager.load();  // also follows screen changes
    WidgetController* left = manager.add(WidgetKind::cpu, Skin::glass, QPointF(400, 500));
    WidgetController* right = manager.add(WidgetKind::memory, Skin::glass, QPointF(1500, 500));
    ASSERT_TRUE(left && right);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(right->panel()));
    const QPointF origin = right->config().origin;
    const QString rightId = DisplayID::of(right->screen());
    EXPECT_EQ(right->config().display, rightId);
    EXPECT_EQ(right->config().displayOffset, QPointF(origin.x() - 960, origin.y()));
    EXPECT_NE(left->config().display, rightId);

    ASSERT_TRUE(xrandr({"--delmonitor", "RIGHT"}));
    ASSERT_TRUE(QTest::qWaitFor([] { return !hasScreen("RIGHT"); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return right->detached(); }, 3000));
    EXPECT_FALSE(right->panel()->isVisible());
    EXPECT_TRUE(left->panel()->isVisible());

    // A save meanwhile keeps what the hidden widget remembers.
    manager.save();
    const QJsonArray stored = QJsonDocument::fromJson(defaults.store().stringValue("widgets.v2")->toUtf8()).array();
    EXPECT_EQ(stored[1].toObject()["display"].toString(), rightId);

    ASSERT_TRUE(xrandr({"--setmonitor", "RIGHT", "960/254x1080/286+960+0", "none"}));
    ASSERT_TRUE(QTest::qWaitFor([] { return hasScreen("RIGHT"); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !right->detached() && right->panel()->isVisible(); }, 3000));
    EXPECT_EQ(right->config().origin, origin);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(right->panel()));
    // The window itself is back there too, whatever placement the window manager had in mind.
    QTest::qWait(200);
    EXPECT_EQ(right->widgetFrame().topLeft(), origin);
    EXPECT_EQ(right->config().origin, origin);
}

TEST(WidgetDisplayMemory, UnplugAndRestartKeepTheUsersPlace) {
    // A widget stays on the left monitor throughout, so the right one's widget waits hidden while
    // its monitor is away (with no remembered display here at all it would stand in on the left).
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    TwoMonitors monitors;
    ASSERT_TRUE(monitors.ok) << "RandR monitors unavailable";
    const auto stored = [&] { return defaults.store().stringValue("widgets.v2").value_or(QString()); };

    QPointF place;
    QString saved;
    {
        WidgetManager manager;
        manager.load();
        ASSERT_TRUE(manager.add(WidgetKind::cpu, Skin::glass, QPointF(400, 500)));
        // Near the far edge of the right monitor: once that monitor is gone the window lies off
        // every screen, and the window manager pulls it back towards the left one.
        WidgetController* c = manager.add(WidgetKind::memory, Skin::glass, QPointF(1780, 500));
        ASSERT_TRUE(c && QTest::qWaitForWindowExposed(c->panel()));
        QTest::qWait(200);
        place = c->config().origin;
        saved = stored();

        ASSERT_TRUE(xrandr({"--delmonitor", "RIGHT"}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->detached(); }, 3000));
        QTest::qWait(500);
        EXPECT_NE(c->widgetFrame().topLeft(), place) << "the window manager left the window alone";
        EXPECT_EQ(c->config().origin, place);
        EXPECT_EQ(stored().toStdString(), saved.toStdString());
        manager.save();
        EXPECT_EQ(stored().toStdString(), saved.toStdString());
    }
    {
        // A restart while the monitor is away: the widget waits, hidden, and its place stays.
        WidgetManager manager;
        manager.load();
        ASSERT_EQ(manager.controllers().size(), 2u);
        EXPECT_TRUE(manager.controllers().back()->detached());
        manager.save();
        EXPECT_EQ(stored().toStdString(), saved.toStdString());
        ASSERT_TRUE(xrandr({"--setmonitor", "RIGHT", "960/254x1080/286+960+0", "none"}));
        WidgetController* c = manager.controllers().back().get();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c->detached() && c->panel()->isVisible(); }, 3000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c->panel()));
        QTest::qWait(300);
        EXPECT_EQ(c->widgetFrame().topLeft(), place);
        EXPECT_EQ(stored().toStdString(), saved.toStdString());
    }
    WidgetManager manager;
    manager.load();
    ASSERT_EQ(manager.controllers().size(), 2u);
    WidgetController* c = manager.controllers().back().get();
    EXPECT_EQ(c->config().origin, place);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c->panel()));
    QTest::qWait(300);
    EXPECT_EQ(c->widgetFrame().topLeft(), place);
}

// The screen shrinks under a desktop laid out for a larger one: every widget that can no longer be
// reached comes fully onto the screen, and no two end up in one place.
TEST(WidgetDisplayMemory, AfterTheScreenShrinksWidgetsComeBackApart) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    WidgetManager manager;
    manager.load();  // also follows screen changes
    // y up from the bottom of the 1920 x 1080 screen: a right column and a top row.
    const QPointF places[] = {{100, 100}, {1400, 100}, {1400, 320}, {1650, 320}, {1400, 540},
                              {1650, 760}, {300, 860}, {600, 860}};
    for (const QPointF& p : places) ASSERT_NE(manager.add(WidgetKind::cpu, Skin::glass, p), nullptr);
    for (const auto& c : manager.controllers()) ASSERT_TRUE(QTest::qWaitForWindowExposed(c->panel()));

    // The same display at a smaller mode, as after `xrandr --output … --mode`.
    xrandr({"--newmode", "1280x720", "74.25", "1280", "1390", "1430", "1650", "720", "725", "730", "750"});
    ASSERT_TRUE(xrandr({"--addmode", "screen", "1280x720"}));
    ASSERT_TRUE(xrandr({"--output", "screen", "--mode", "1280x720"}));
    const auto restore = qScopeGuard([] {
        xrandr({"--output", "screen", "--mode", "1920x1080"});
        (void)QTest::qWaitFor([] { return QGuiApplication::primaryScreen()->geometry().height() == 1080; }, 5000);
    });
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::primaryScreen()->geometry().height() == 720; }, 5000));
    QTest::qWait(500);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const auto& controllers = manager.controllers();
    for (size_t i = 0; i < controllers.size(); ++i) {
        SCOPED_TRACE(i);
        WidgetController* c = controllers[i].get();
        EXPECT_FALSE(c->detached());
        const QRect body = c->panel()->geometry().adjusted(int(WidgetGeometry::margin), int(WidgetGeometry::toolbarHeight),
                                                           -int(c->panel()->width() - WidgetGeometry::margin - c->config().size().width()),
                                                           -int(WidgetGeometry::margin));
        EXPECT_TRUE(available.contains(body)) << body.x() << "," << body.y() << " " << body.width() << "x" << body.height();
        for (size_t j = 0; j < i; ++j) EXPECT_NE(c->panel()->pos(), controllers[j]->panel()->pos()) << j;
    }
}

TEST(WidgetDisplayMemory, DisplaysAllRenamedShowTheirWidgetsOnTheMainDisplay) {
    // Settings made on monitors LEFT and RIGHT, started where the one display has another name
    // (the X screen's own monitor): the widgets show on it at their offsets instead of waiting,
    // hidden, for displays that may never come; a theme applied there leaves them stored; and when
    // their displays return, so do they.
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    const auto storedList = [&] { return QJsonDocument::fromJson(defaults.store().stringValue("widgets.v2")->toUtf8()).array(); };
    struct Remembered {
        QString display;
        QPointF offset, origin;
    };
    std::vector<Remembered> remembered;
    {
        TwoMonitors monitors;
        ASSERT_TRUE(monitors.ok) << "RandR monitors unavailable";
        WidgetManager manager;
        manager.load();
        for (const QPointF at : {QPointF(400, 500), QPointF(1500, 300)}) {
            WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass, at);
            ASSERT_TRUE(c && QTest::qWaitForWindowExposed(c->panel()));
        }
        manager.save();
        for (const auto& c : manager.controllers())
            remembered.push_back({*c->config().display, *c->config().displayOffset, c->config().origin});
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return !hasScreen("LEFT") && !hasScreen("RIGHT"); }, 3000));
    ASSERT_NE(remembered[0].display, remembered[1].display);

    WidgetManager manager;
    manager.load();
    ASSERT_EQ(manager.controllers().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        WidgetController* c = manager.controllers()[i].get();
        EXPECT_FALSE(c->detached()) << i;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(c->panel())) << i;
        EXPECT_EQ(c->config().origin, remembered[i].offset) << "at its offset on the main display, " << i;
        QTest::qWait(200);
        EXPECT_EQ(c->widgetFrame().topLeft(), remembered[i].offset) << "the window too, " << i;
        EXPECT_EQ(c->config().display, remembered[i].display) << i;
    }
    manager.save();
    for (qsizetype i = 0; i < 2; ++i) {
        EXPECT_EQ(storedList()[i].toObject()["display"].toString(), remembered[size_t(i)].display) << i;
        const QPointF offset = remembered[size_t(i)].offset;
        EXPECT_EQ(storedList()[i].toObject()["displayOffset"].toArray(), QJsonArray({offset.x(), offset.y()})) << i;
    }

    // A theme applied to the display there: its widgets replace what stood in, which waits again.
    WidgetConfig clock(WidgetKind::clock, Skin::glass, WidgetScale::medium, QPointF(800, 400));
    ASSERT_TRUE(manager.applyPreset(Skin::glass, {clock}, false));
    ASSERT_EQ(manager.controllers().size(), 3u);
    EXPECT_EQ(storedList().size(), 3);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(manager.controllers()[i]->detached()) << i;
        EXPECT_FALSE(manager.controllers()[i]->panel()->isVisible()) << i;
        EXPECT_EQ(storedList()[qsizetype(i)].toObject()["display"].toString(), remembered[i].display) << i;
    }

    // Their displays come back: each widget returns to its place there.
    TwoMonitors monitors;
    ASSERT_TRUE(monitors.ok);
    for (size_t i = 0; i < 2; ++i) {
        WidgetController* c = manager.controllers()[i].get();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c->detached() && c->panel()->isVisible(); }, 3000)) << i;
        EXPECT_EQ(c->config().origin, remembered[i].origin) << i;
    }
}
