// A widget remembers its display: with two monitors (RandR monitors on the private X server),
// unplugging the widget's monitor hides the widget, keeps what it remembers through saves, and
// plugging the monitor back in shows it again at the same offset. A widget whose display has not
// been connected since the start stands in on the main display meanwhile. Whatever the window
// manager does with the widget's window is never remembered, across restarts too; a change of the
// screen's size is, as the user saw it.
#include "main/core/AppSettings.h"
#include "main/core/WidgetConfig.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/ScreenModel.h"
#include "main/widgets/WidgetPanel.h"
#include "main/themes/Presets.h"
#include "main/skins/SkinRegistry.h"
#include "main/themes/Themes.h"
#include "main/widgets/WidgetLayout.h"
#include "main/widgets/WidgetPlacement.h"
#include "main/scene/SceneModel.h"
#include "main/scene/SceneWindow.h"
#include "platform/DisplayID.h"
#include "platform/ScreenCoordinates.h"
#include "platform/x11/WindowLevels.h"
#include "platform/x11/X11.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutOrder.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/X11TestSupport.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegion>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace kb;

namespace {

bool xrandr(const QStringList& args) { return QProcess::execute("xrandr", args) == 0; }

bool hasScreen(const QString& name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name) return true;
    return false;
}

bool setMonitors(const QString& left, const QString& right) {
    return xrandr({"--setmonitor", left, "960/254x1080/286+0+0", "screen"}) &&
           (right.isEmpty() || xrandr({"--setmonitor", right, "960/254x1080/286+960+0", "none"})) &&
           QTest::qWaitFor([&] { return hasScreen(left) && (right.isEmpty() || hasScreen(right)); }, 3000);
}

bool removeMonitors(const QStringList& names) {
    bool ok = true;
    for (const QString& name : names)
        if (hasScreen(name)) ok = xrandr({"--delmonitor", name}) && ok;
    return ok && QTest::qWaitFor([&] { return std::none_of(names.begin(), names.end(), hasScreen); }, 3000);
}

// Two monitors side by side on the one X screen (or the left one alone), removed again at the end.
struct TwoMonitors {
    bool ok = false;
    QString right;
    explicit TwoMonitors(QString rightName = QStringLiteral("RIGHT")) : right(std::move(rightName)) {
        ok = setMonitors("LEFT", right);
    }
    ~TwoMonitors() {
        for (const QString& name : {QStringLiteral("RIGHT"), QStringLiteral("LEFT"), QStringLiteral("C"), QStringLiteral("D")})
            if (hasScreen(name)) xrandr({"--delmonitor", name});
        (void)QTest::qWaitFor([] {
            return QGuiApplication::screens().size() == 1 && hasScreen("screen") &&
                   QGuiApplication::primaryScreen()->availableGeometry().width() == 1920;
        }, 3000);
    }
};

// The stored list, normalised so that key order makes no difference.
QString storedText(test::ScopedDefaults& defaults) {
    const QString text = defaults.store().stringValue("widgets.v2").value_or(QString());
    return QString::fromUtf8(QJsonDocument::fromJson(text.toUtf8()).toJson(QJsonDocument::Compact));
}

// The body of `c`'s window where the X server has it, in Qt coordinates.
QRectF bodyOnServerQt(const WidgetController& c) {
    const QRect window = x11::windowRect(test::idOf(c.panel()));
    return QRectF(window.topLeft() + QPointF(WidgetGeometry::margin, WidgetGeometry::toolbarHeight), c.config().size());
}
// The same in global coordinates (y up).
QRectF bodyOnServer(const WidgetController& c) { return ScreenCoordinates::fromQt(bodyOnServerQt(c)); }

// Bodies in Qt coordinates, for comparing with a screen's available geometry.
QRectF bodyQt(const WidgetController& c) { return ScreenCoordinates::toQt(c.widgetFrame()); }

// Whether `c`'s window stands where its panel placed it on the X server (the window manager may
// put a new window elsewhere first), waiting for it.
bool standsAtItsPlace(const WidgetController& c) {
    return QTest::qWaitForWindowExposed(c.panel()) &&
           test::standsAt(c.panel(), ScreenCoordinates::toQt(c.panel()->frameRect()).toRect());
}

// A rectangle as a failure message shows it.
std::string text(const QRectF& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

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
    EXPECT_TRUE(test::standsAt(right->panel(), ScreenCoordinates::toQt(right->panel()->frameRect()).toRect()));
    EXPECT_EQ(right->widgetFrame().topLeft(), origin);
    EXPECT_EQ(right->config().origin, origin);
}

TEST(WidgetDisplayMemory, UnplugAndRestartKeepTheUsersPlace) {
    // A widget stays on the left monitor throughout; the right one's widget waits hidden while its
    // monitor is away, and after a restart without that monitor it stands in on the left one.
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    TwoMonitors monitors;
    ASSERT_TRUE(monitors.ok) << "RandR monitors unavailable";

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
        // Its place is read once the window stands there, whatever the window manager did first.
        ASSERT_TRUE(test::standsAt(c->panel(), ScreenCoordinates::toQt(c->panel()->frameRect()).toRect()));
        place = c->config().origin;
        saved = storedText(defaults);

        ASSERT_TRUE(removeMonitors({"RIGHT"}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->detached(); }, 3000));
        EXPECT_EQ(c->config().origin, place);
        EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString());
        manager.save();
        EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString());
    }
    {
        // A restart while the monitor is away: the widget stands in on the left one, on it in full,
        // and its place stays stored.
        WidgetManager manager;
        manager.load();
        ASSERT_EQ(manager.controllers().size(), 2u);
        WidgetController* c = manager.controllers().back().get();
        EXPECT_TRUE(c->standingIn());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c->panel()));
        EXPECT_TRUE(QRectF(QGuiApplication::primaryScreen()->availableGeometry()).contains(bodyQt(*c)));
        manager.save();
        EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString());
        ASSERT_TRUE(xrandr({"--setmonitor", "RIGHT", "960/254x1080/286+960+0", "none"}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c->standingIn() && c->widgetFrame().topLeft() == place; }, 3000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return bodyOnServer(*c).topLeft() == place; }, 3000));
        EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString());
    }
    WidgetManager manager;
    manager.load();
    ASSERT_EQ(manager.controllers().size(), 2u);
    WidgetController* c = manager.controllers().back().get();
    EXPECT_EQ(c->config().origin, place);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c->panel()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bodyOnServer(*c).topLeft() == place; }, 3000));
}

// Every widget of the right monitor (a laptop's external monitor): unplugged and plugged back, or
// both monitors renamed and named back. Each window waits hidden meanwhile and comes back at its
// place; nothing stored changes.
TEST(WidgetDisplayMemory, EveryWidgetOfAMonitorComesBackWithIt) {
    struct Case {
        const char* what;
        std::function<bool()> away, back;
    } cases[] = {
        {"unplugged and plugged back", [] { return removeMonitors({"RIGHT"}); },
         [] { return xrandr({"--setmonitor", "RIGHT", "960/254x1080/286+960+0", "none"}) &&
                     QTest::qWaitFor([] { return hasScreen("RIGHT"); }, 3000); }},
        {"renamed and named back", [] { return removeMonitors({"RIGHT", "LEFT"}) && setMonitors("C", "D"); },
         [] { return removeMonitors({"D", "C"}) && setMonitors("LEFT", "RIGHT"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::ScopedDefaults defaults;
        AppSettings::shared().reload();
        TwoMonitors monitors;
        ASSERT_TRUE(monitors.ok) << "RandR monitors unavailable";
        WidgetManager manager;
        manager.load();
        std::vector<QPointF> places;
        for (int i = 0; i < 6; ++i) {
            WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass, QPointF(1100 + 190 * (i % 3), 250 + 200 * (i / 3)));
            ASSERT_TRUE(c && QTest::qWaitForWindowExposed(c->panel()));
            places.push_back(c->config().origin);
        }
        const QString saved = storedText(defaults);

        ASSERT_TRUE(k.away());
        for (const auto& c : manager.controllers()) EXPECT_TRUE(QTest::qWaitFor([&] { return c->detached(); }, 3000));
        for (const auto& c : manager.controllers()) EXPECT_FALSE(c->panel()->isVisible());
        manager.save();
        EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString());

        ASSERT_TRUE(k.back());
        for (size_t i = 0; i < places.size(); ++i) {
            WidgetController& c = *manager.controllers()[i];
            EXPECT_TRUE(QTest::qWaitFor([&] { return !c.detached() && c.panel()->isVisible(); }, 3000)) << i;
            EXPECT_EQ(c.widgetFrame().topLeft(), places[i]) << i;
            EXPECT_TRUE(QTest::qWaitFor([&] { return bodyOnServer(c).topLeft() == places[i]; }, 3000)) << i;
        }
        manager.save();
        EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString());
    }
}

// Settings whose widgets remember a display that is not connected at the start, and one that is:
// every widget shows, the ones standing in apart from each other and fully on the main display;
// a desktop saved there takes them as shown; they keep what they remember and go to their places
// when their display comes.
TEST(WidgetDisplayMemory, WidgetsOfADisplayNotConnectedSinceTheStartStandIn) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    const auto cleanup = qScopeGuard([] { removeMonitors({"RIGHT", "LEFT"}); });
    ASSERT_TRUE(setMonitors("LEFT", {}));

    // Offsets on a 960 x 1080 monitor: a few on one place, some beyond the left monitor's reach.
    const QPointF offsets[] = {{700, 500}, {700, 500}, {700, 500}, {790, 900}, {790, 900}, {20, 20},
                               {400, 300}, {400, 300}, {100, 700}, {600, 100}, {300, 880}, {780, 10}};
    QJsonArray list;
    for (size_t i = 0; i < std::size(offsets); ++i) {
        WidgetConfig c(WidgetKind::cpu, Skin::glass, WidgetScale::medium, QPointF(960 + offsets[i].x(), offsets[i].y()));
        c.display = QStringLiteral("RIGHT");
        c.displayOffset = offsets[i];
        list.append(c.toJsonObject());
    }
    WidgetConfig own(WidgetKind::memory, Skin::glass, WidgetScale::medium, QPointF(700, 500));
    own.display = QStringLiteral("LEFT");
    own.displayOffset = QPointF(700, 500);
    list.append(own.toJsonObject());
    defaults.store().set("widgets.v2", QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
    const QString saved = storedText(defaults);

    WidgetManager manager;
    manager.load();
    const auto& all = manager.controllers();
    ASSERT_EQ(all.size(), std::size(offsets) + 1);
    const QRectF available = QGuiApplication::primaryScreen()->availableGeometry();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(all[i]->panel()));
        EXPECT_EQ(all[i]->standingIn(), i < std::size(offsets));
        EXPECT_TRUE(available.contains(bodyQt(*all[i])));
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(all[i]->widgetFrame().intersects(all[j]->widgetFrame())) << j;
    }
    EXPECT_EQ(all.back()->config().origin, QPointF(700, 500)) << "the display's own widget keeps its place";
    manager.save();
    EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString());

    // Saved as a desktop on the one screen: every widget, where it shows.
    const SavedTheme desk = Themes::snapshot(QStringLiteral("Desk"), nullptr, manager);
    ASSERT_EQ(desk.widgets.size(), all.size());
    const QRectF vf = ScreenCoordinates::fromQt(available);
    for (size_t i = 0; i < all.size(); ++i) {
        const SavedWidget& w = desk.widgets[i];
        EXPECT_EQ(WidgetPlacement::apply(vf, {w.fx, w.fy}, w.config.size()), all[i]->widgetFrame().topLeft()) << i;
    }

    // Their display comes: each goes to its offset there.
    ASSERT_TRUE(xrandr({"--setmonitor", "RIGHT", "960/254x1080/286+960+0", "none"}));
    for (size_t i = 0; i < std::size(offsets); ++i) {
        WidgetController& c = *all[i];
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c.standingIn() && c.widgetFrame().topLeft() == QPointF(960, 0) + offsets[i]; }, 3000)) << i;
    }
    EXPECT_EQ(all.back()->widgetFrame().topLeft(), QPointF(700, 500)) << "the display's own widget is at its place again";
    manager.save();
    EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString());
}

// Beside the main monitor's own widget, widgets of a display not connected since the start stand in
// on it: they are its widgets for now. A desktop saved there takes them where they show and not the
// other monitor's widget; a preset applied there replaces them all, and the other monitor's widget
// stays where it is.
TEST(WidgetDisplayMemory, WidgetsStandingInOnTheMainMonitorAreItsWidgets) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    TwoMonitors monitors;
    ASSERT_TRUE(monitors.ok) << "RandR monitors unavailable";
    QScreen* left = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QStringLiteral("LEFT")) left = s;
    ASSERT_TRUE(left);
    ASSERT_EQ(QGuiApplication::primaryScreen(), left);

    // Offsets on a 960 x 1080 monitor; two of the absent display's lie where the left one's own widget does.
    const struct {
        WidgetKind kind;
        QString display;
        QPointF offset;
    } stored[] = {{WidgetKind::cpu, "GONE", {700, 500}},  {WidgetKind::memory, "LEFT", {700, 500}},
                  {WidgetKind::disk, "GONE", {760, 560}}, {WidgetKind::clock, "RIGHT", {300, 400}},
                  {WidgetKind::network, "GONE", {100, 100}}};
    QJsonArray list;
    for (const auto& w : stored) {
        // The absent display lay right of both monitors.
        const double x = w.display == "LEFT" ? 0 : w.display == "RIGHT" ? 960 : 1920;
        WidgetConfig c(w.kind, Skin::glass, WidgetScale::medium, QPointF(x, 0) + w.offset);
        c.display = w.display;
        c.displayOffset = w.offset;
        list.append(c.toJsonObject());
    }
    defaults.store().set("widgets.v2", QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));

    WidgetManager manager;
    manager.load();
    ASSERT_EQ(manager.controllers().size(), std::size(stored));
    std::map<QUuid, QRectF> shows;  // bodies on the X server
    QSet<QUuid> leftOnes;
    QUuid rightOne;
    std::vector<xcb_window_t> leftWindows;
    std::vector<QRectF> leftBodies;
    for (size_t i = 0; i < std::size(stored); ++i) {
        SCOPED_TRACE(i);
        WidgetController* c = manager.controllers()[i].get();
        EXPECT_EQ(c->standingIn(), stored[i].display == "GONE");
        EXPECT_TRUE(standsAtItsPlace(*c)) << "on the X server at " << text(x11::windowRect(test::idOf(c->panel())));
        const QRectF body = bodyOnServerQt(*c);
        shows[c->config().id] = body;
        if (stored[i].display == "RIGHT") {
            rightOne = c->config().id;
            continue;
        }
        // On the left monitor, apart from its own widget and from each other.
        EXPECT_TRUE(QRectF(left->availableGeometry()).contains(body)) << text(body);
        for (const QRectF& other : leftBodies) EXPECT_FALSE(body.intersects(other)) << text(body) << " on " << text(other);
        leftOnes.insert(c->config().id);
        leftWindows.push_back(test::idOf(c->panel()));
        leftBodies.push_back(body);
    }

    // Saved as a desktop on the left monitor: its own widget and those standing in, where they show.
    const SavedTheme desk = Themes::snapshot(QStringLiteral("Desk"), left, manager);
    QSet<QUuid> saved;
    const QRectF vf = ScreenCoordinates::fromQt(left->availableGeometry());
    for (const SavedWidget& w : desk.widgets) {
        saved.insert(w.config.id);
        if (!shows.count(w.config.id)) continue;
        const QPointF place = WidgetPlacement::apply(vf, {w.fx, w.fy}, w.config.size());
        const QPointF seen = ScreenCoordinates::fromQt(shows[w.config.id]).topLeft();
        EXPECT_LT(std::abs(place.x() - seen.x()) + std::abs(place.y() - seen.y()), 1)
            << w.config.id.toString().toStdString() << " saved at " << place.x() << "," << place.y() << ", shows at "
            << seen.x() << "," << seen.y();
    }
    const auto names = [](const QSet<QUuid>& ids) {
        QStringList out;
        for (const QUuid& id : ids) out.append(id.toString());
        out.sort();
        return out.join(' ').toStdString();
    };
    EXPECT_EQ(names(saved), names(leftOnes));

    // A preset applied to the left monitor takes their place; the right one's widget stays.
    ASSERT_TRUE(Themes::applyPreset(Skin::glass, false, left, manager));
    for (const auto& c : manager.controllers()) EXPECT_FALSE(leftOnes.contains(c->config().id)) << "still open";
    const auto right = std::find_if(manager.controllers().begin(), manager.controllers().end(),
                                    [&](const auto& c) { return c->config().id == rightOne; });
    ASSERT_NE(right, manager.controllers().end()) << "the right monitor's widget was removed";
    EXPECT_EQ(manager.controllers().size(), 1 + preset(Skin::glass).spots.size());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto managed = x11::property32(x11::rootWindow(), x11::atoms().netClientListStacking);
        return std::none_of(leftWindows.begin(), leftWindows.end(), [&](xcb_window_t w) { return managed.contains(w); });
    }, 5000)) << "the replaced widgets' windows are gone from the screen";
    std::vector<QRectF> onLeft;
    for (const auto& c : manager.controllers()) {
        EXPECT_TRUE(standsAtItsPlace(*c)) << "on the X server at " << text(x11::windowRect(test::idOf(c->panel())));
        const QRectF body = bodyOnServerQt(*c);
        if (c->config().id == rightOne) EXPECT_EQ(body, shows[rightOne]) << "the right monitor's widget moved";
        else onLeft.push_back(body);
    }
    for (size_t i = 0; i < onLeft.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(QRectF(left->geometry()).contains(onLeft[i].center()));
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(onLeft[i].intersects(onLeft[j])) << j;
    }
}

namespace {

// The one X screen at 1280 x 720 for the scope of a test, as after `xrandr --output … --mode`.
// The test screen's mode set to a laptop's for the scope of a test, and back to 1920 x 1080.
struct SmallMode {
    bool ok = false;
    explicit SmallMode(const QSize& size = {1280, 720}) {
        const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // Xvfb shows any mode it is given; the timings only have to be well formed.
        const int w = size.width(), h = size.height();
        QProcess::execute("sh", {"-c", QStringLiteral("xrandr --newmode %1 80 %2 %3 %4 %5 %6 %7 %8 %9 2>/dev/null")
                                           .arg(name).arg(w).arg(w + 48).arg(w + 80).arg(w + 160)
                                           .arg(h).arg(h + 3).arg(h + 8).arg(h + 30)});
        ok = xrandr({"--addmode", "screen", name}) && set(name, h);
    }
    ~SmallMode() { set(QStringLiteral("1920x1080"), 1080); }
    static bool set(const QString& mode, int height) {
        // The work area follows the mode a moment later (the window manager sets it): wait for both,
        // or a later test may see the one without the other.
        return xrandr({"--output", "screen", "--mode", mode}) && QTest::qWaitFor([=] {
                   const QScreen* s = QGuiApplication::primaryScreen();
                   return s->geometry().height() == height && s->availableGeometry().height() == height;
               }, 5000);
    }
};

// The places the window manager reports for windows as it maps and moves them (its synthetic
// configure notices, in root coordinates), per window, while in scope.
class ReportedPlaces : public QAbstractNativeEventFilter {
public:
    ReportedPlaces() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~ReportedPlaces() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if (type == "xcb_generic_event_t" && e->response_type == (XCB_CONFIGURE_NOTIFY | 0x80)) {
            const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
            places[c->window].emplace_back(c->x, c->y);
        }
        return false;
    }
    std::map<xcb_window_t, std::vector<QPoint>> places;
};

// Each widget's body where the X server has its window, once every window stands at its place.
std::vector<QRectF> bodiesOnServer(const WidgetManager& manager) {
    std::vector<QRectF> out;
    for (const auto& c : manager.controllers()) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return standsAtItsPlace(*c); }, 5000))
            << "placed at " << text(ScreenCoordinates::toQt(c->panel()->frameRect())) << ", on the X server at "
            << text(x11::windowRect(test::idOf(c->panel())));
        out.push_back(bodyOnServerQt(*c));
    }
    return out;
}

void expectApartInside(const std::vector<QRectF>& bodies) {
    const QRectF available = QGuiApplication::primaryScreen()->availableGeometry();
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(available.contains(bodies[i])) << text(bodies[i]);
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(bodies[i].intersects(bodies[j])) << j;
    }
}

}  // namespace

// A skin's preset applied on a 1920 x 1080 screen and started on the common laptop screens: every
// body fully on the screen, none on another, the preset's rows and columns in their order (apollo's
// four rows with the name plates above them are too tall for these screens: reflowed in reading
// order), and the stored list as the preset left it. Back at 1920 x 1080, after a restart or with the mode changed
// while running, every window stands where it first stood; the same small screen shows the same
// places whichever way it came.
TEST(WidgetDisplayMemory, APresetStartedOnALaptopScreenComesOnItWholeAndGoesBackToItsPlaces) {
    const Skin skins[] = {Skin::glass, Skin::apollo};
    const QSize sizes[] = {{1366, 768}, {1280, 800}, {1280, 720}, {1024, 768}};
    for (Skin skin : skins)
        for (const QSize& size : sizes) {
            SCOPED_TRACE(testing::Message() << rawValue(skin).toStdString() << " on " << size.width() << " x " << size.height());
            test::ScopedDefaults defaults;
            AppSettings::shared().reload();
            std::vector<QRectF> arranged;  // where the preset put each body on the X server
            {
                WidgetManager manager;
                manager.load();
                ASSERT_TRUE(Themes::applyPreset(skin, false, nullptr, manager));
                arranged = bodiesOnServer(manager);
            }
            const QString saved = storedText(defaults);
            std::vector<QRectF> small;
            {
                SmallMode mode(size);
                ASSERT_TRUE(mode.ok);
                ReportedPlaces reported;
                WidgetManager manager;
                manager.load();
                ASSERT_EQ(manager.controllers().size(), arranged.size());
                small = bodiesOnServer(manager);
                // Each window was mapped where it shows, never first at its place on the large screen.
                for (const auto& c : manager.controllers()) {
                    const xcb_window_t id = test::idOf(c->panel());
                    for (QPoint p : reported.places[id]) EXPECT_EQ(p, x11::windowRect(id).topLeft());
                }
                expectApartInside(small);
                test::expectOrderKept(arranged, small, skin == Skin::apollo);
                manager.save();
                EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString()) << "nothing stored";
            }
            // Back at full size after a restart, then through a mode change while running.
            WidgetManager manager;
            manager.load();
            EXPECT_EQ(bodiesOnServer(manager), arranged) << "after a restart";
            QSignalSpy matched(&manager, &WidgetManager::displaysMatched);
            {
                SmallMode mode(size);
                ASSERT_TRUE(mode.ok);
                ASSERT_TRUE(QTest::qWaitFor([&] { return !matched.isEmpty(); }, 5000));
                EXPECT_EQ(bodiesOnServer(manager), small) << "the same places as at a start";
                matched.clear();
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return !matched.isEmpty(); }, 5000));
            EXPECT_EQ(bodiesOnServer(manager), arranged) << "after the mode came back";
            manager.save();
            EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString()) << "nothing stored";
        }
}

namespace {

// The preset of `skin` applied on the full 1920 x 1080 screen: where each body stands on the X server.
std::vector<QRectF> presetApplied(Skin skin) {
    WidgetManager manager;
    manager.load();
    EXPECT_TRUE(Themes::applyPreset(skin, false, nullptr, manager));
    return bodiesOnServer(manager);
}

// Drags `c`'s body by `by` (Qt coordinates) with the real pointer, at a hand's pace, and waits until
// the drop has been stored.
void drag(WidgetController& c, QPoint by, test::ScopedDefaults& defaults) {
    const QString before = storedText(defaults);
    const QPoint grab = test::onServer(c.panel(), WidgetGeometry::bodyRectInPanel(c.config().size()).center());
    const auto at = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    test::xdotool(QStringList{"mousemove"} + at(grab));
    ASSERT_TRUE(test::pointerAt(grab));
    // The server may go on naming what lay under a resting pointer before a window took its
    // place or its input region there, until the pointer stirs: it is stirred by a pixel.
    bool over = test::pointerOver(c.panel());
    for (int attempt = 0; attempt < 2 && !over; ++attempt) {
        test::xdotool(QStringList{"mousemove"} + at(grab + QPoint(1, 0)));
        test::xdotool(QStringList{"mousemove"} + at(grab));
        ASSERT_TRUE(test::pointerAt(grab));
        over = test::pointerOver(c.panel());
    }
    ASSERT_TRUE(over) << "under the pointer: " << test::topLevelUnderPointer() << ", the widget's: "
                      << test::topLevelOf(test::idOf(c.panel())) << ", standing on the server at "
                      << text(x11::windowRect(test::idOf(c.panel()))) << ", grabbed at " << grab.x() << "," << grab.y();
    test::ReleaseCount released(c.panel());
    test::xdotool({"mousedown", "1"});
    for (int step = 1; step <= 8; ++step) {
        const QPoint to = grab + by * step / 8;
        test::xdotool(QStringList{"mousemove"} + at(to));
        ASSERT_TRUE(test::pointerAt(to));
    }
    test::xdotool({"mouseup", "1"});
    // A window manager that takes the press first holds the pointer's events until it lets them go:
    // on a busy machine that can take seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return released.count() > 0; }, 20000)) << "the release never came";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c.panel()->isDragging() && storedText(defaults) != before; }, 5000))
        << "the drop was not stored";
}

void expectNear(const QRectF& a, const QRectF& b, double within, const std::string& what) {
    EXPECT_LE(std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()), within) << what << ": " << text(a) << " against " << text(b);
}

// The composited screen, kept for a look when KB_RENDER_DIR names a folder.
// Taken once the windows have been drawn: the picture holds still and shows more than the
// wallpaper's one colour.
void keepScreen(const QString& name) {
    if (qEnvironmentVariableIsEmpty("KB_RENDER_DIR")) return;
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    const auto grab = [&] { return test::serverPixels(x11::rootWindow(), size).convertToFormat(QImage::Format_RGB32); };
    QImage last = grab();
    (void)QTest::qWaitFor([&] {
        const QImage now = grab();
        const bool still = now == last && now.pixel(0, 0) != now.pixel(size.width() / 2, size.height() / 2);
        last = now;
        return still;
    }, 5000);
    test::keep(last, name);
}

size_t indexOf(const WidgetManager& manager, WidgetKind kind) {
    for (size_t i = 0; i < manager.controllers().size(); ++i)
        if (manager.controllers()[i]->config().kind == kind) return i;
    ADD_FAILURE() << "no widget of kind " << rawValue(kind).toStdString();
    return 0;
}

}  // namespace

// Presets made at 1920 x 1080 that fit a 1366 x 768 laptop screen as they are, with the decoration
// shown: every window moves by one offset, the group as the user had it. Neon's sign hangs below
// its clock alone: its rows and columns hold too.
TEST(WidgetDisplayMemory, APresetThatFitsALaptopScreenIsMovedWhole) {
    for (Skin skin : {Skin::hifi, Skin::cork, Skin::groove, Skin::neon}) {
        SCOPED_TRACE(rawValue(skin).toStdString());
        test::ScopedDefaults defaults;
        AppSettings::shared().reload();
        ASSERT_TRUE(AppSettings::shared().showScene());
        const std::vector<QRectF> arranged = presetApplied(skin);
        SmallMode mode({1366, 768});
        ASSERT_TRUE(mode.ok);
        WidgetManager manager;
        manager.load();
        const std::vector<QRectF> small = bodiesOnServer(manager);
        keepScreen(QStringLiteral("whole-%1-1366x768.png").arg(rawValue(skin)));
        ASSERT_EQ(small.size(), arranged.size());
        expectApartInside(small);
        if (skin == Skin::neon) {
            test::expectOrderKept(arranged, small);
            continue;
        }
        const QPointF by = small[0].topLeft() - arranged[0].topLeft();
        for (size_t i = 0; i < small.size(); ++i) expectNear(small[i], arranged[i].translated(by), 3, std::to_string(i));
    }
}

namespace {
std::optional<QRectF> drawnAround(const WidgetManager& manager, const std::vector<QRectF>& bodies);
}  // namespace

// Presets made at 1920 x 1080 that do not fit the common laptop screens as they are (aero's
// bubbles, paper's staggered columns and masthead, atlas, chalk, bauhaus's figures), started there
// with the decoration shown: every body on the screen and apart, every row's and column's order and
// every aligned edge kept (to the pixel the window lands on); where each widget's skin draws around
// it, that on the screen and off the other bodies, and the margins in the proportions they had.
TEST(WidgetDisplayMemory, APresetThatMustShrinkKeepsItsArrangement) {
    const QSize sizes[] = {{1366, 768}, {1280, 800}, {1280, 720}};
    for (Skin skin : {Skin::aero, Skin::paper, Skin::atlas, Skin::chalk, Skin::bauhaus}) {
        test::ScopedDefaults defaults;
        AppSettings::shared().reload();
        ASSERT_TRUE(AppSettings::shared().showScene());
        const std::vector<QRectF> arranged = presetApplied(skin);
        const QRectF full = QGuiApplication::primaryScreen()->availableGeometry();
        for (const QSize& size : sizes) {
            SCOPED_TRACE(testing::Message() << rawValue(skin).toStdString() << " on " << size.width() << " x " << size.height());
            SmallMode mode(size);
            ASSERT_TRUE(mode.ok);
            WidgetManager manager;
            manager.load();
            const std::vector<QRectF> small = bodiesOnServer(manager);
            keepScreen(QStringLiteral("shrunk-%1-%2x%3.png").arg(rawValue(skin)).arg(size.width()).arg(size.height()));
            ASSERT_EQ(small.size(), arranged.size());
            expectApartInside(small);
            test::expectOrderKept(arranged, small);
            const auto edges = [](const QRectF& r) {
                return std::array<double, 6>{r.left(), r.right(), r.center().x(), r.top(), r.bottom(), r.center().y()};
            };
            for (size_t i = 0; i < small.size(); ++i)
                for (size_t j = 0; j < i; ++j) {
                    const auto a = edges(arranged[i]), b = edges(arranged[j]), c = edges(small[i]), d = edges(small[j]);
                    for (size_t e = 0; e < a.size(); ++e) {
                        if (a[e] == b[e]) {
                            EXPECT_LE(std::abs(c[e] - d[e]), 1.0) << "edge " << e << " of " << i << " and " << j;
                        }
                    }
                }
            // Aero's bubbles have too little room on these screens (the layout table says where
            // they go); bauhaus's and chalk's figures hang on one widget and around the group.
            const bool eachKeepsItsOwn = reachHolder(skin) == OrnamentReach::Holder::each;
            if (eachKeepsItsOwn && skin != Skin::aero) {
                const QMarginsF reach = ornamentReach(skin);
                const QMarginsF yDown(reach.left(), reach.top(), reach.right(), reach.bottom());
                const QRectF available = QGuiApplication::primaryScreen()->availableGeometry();
                for (size_t i = 0; i < small.size(); ++i) {
                    const QRectF drawn = small[i].marginsAdded(yDown);
                    EXPECT_TRUE(available.adjusted(-1, -1, 1, 1).contains(drawn)) << "what is drawn around " << i;
                    for (size_t j = 0; j < small.size(); ++j) {
                        if (j != i && !arranged[i].marginsAdded(yDown).intersects(arranged[j])) {
                            EXPECT_FALSE(drawn.adjusted(1, 1, -1, -1).intersects(small[j])) << i << " over " << j;
                        }
                    }
                }
            }
            if (!eachKeepsItsOwn) continue;
            // The margins keep their proportions where the group fits with room to spare.
            QRectF was = arranged[0], now = small[0];
            for (const QRectF& r : arranged) was |= r;
            for (const QRectF& r : small) now |= r;
            const QRectF available = QGuiApplication::primaryScreen()->availableGeometry();
            const auto share = [](double low, double high) { return low + high > 0 ? low / (low + high) : 0.5; };
            // Where what the skin draws around the group is wider than the screen (aero's bubbles on
            // 1366 x 768), the ends share what goes over instead.
            const std::optional<QRectF> drawn = drawnAround(manager, small);
            if (available.width() - now.width() > 40 && (!drawn || drawn->width() <= available.width())) {
                EXPECT_NEAR(share(now.left() - available.left(), available.right() - now.right()),
                            share(was.left() - full.left(), full.right() - was.right()), 0.1);
            }
        }
    }
}

namespace {

// What the skin most of `manager`'s widgets wear draws around their group where `bodies` (Qt
// coordinates, in the widgets' order) lie, in the same coordinates; none where it draws nothing.
std::optional<QRectF> drawnAround(const WidgetManager& manager, const std::vector<QRectF>& bodies) {
    std::vector<std::pair<Skin, WidgetKind>> wearing;
    for (const auto& w : manager.controllers()) wearing.emplace_back(w->config().skin, w->config().kind);
    // Measured y up, as the decoration is: any origin will do.
    std::vector<QRectF> up;
    for (const QRectF& r : bodies) up.push_back(QRectF(r.x(), -r.bottom(), r.width(), r.height()));
    const auto drawn = WidgetGeometry::drawnAroundGroup(wearing, up);
    if (!drawn) return std::nullopt;
    return QRectF(drawn->x(), -drawn->bottom(), drawn->width(), drawn->height());
}

// The screen as keepScreen keeps it, with the decoration of `manager`'s widgets drawn below them as
// the program draws it (the program's decoration follows its own manager, not this test's).
void keepScreenDecorated(const WidgetManager& manager, const QString& name) {
    if (qEnvironmentVariableIsEmpty("KB_RENDER_DIR")) return;
    std::vector<SceneModel::Widget> list;
    QList<QWidget*> order;
    for (const auto& c : manager.controllers()) {
        list.push_back({c->config().skin, c->config().kind, c->widgetFrame(), c->detached()});
        order.push_back(c->panel());
    }
    const QRectF screen = ScreenModel::current().screens.list.at(0).frame;
    const Skin skin = SceneModel::dominantSkin(list, screen, AppSettings::shared().defaultSkin());
    SceneWindow decoration;
    decoration.present(skin, SceneModel::items(list, screen, skin), QGuiApplication::primaryScreen()->geometry(),
                       x11::compositorRunning());
    if (!decoration.isVisible()) {  // the skin draws nothing
        keepScreen(name);
        return;
    }
    // Mapped, it goes on top of the widgets' layer: put back below them.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return decoration.picturesShown() == decoration.picturesPresented() && test::stackIndex(&decoration) >= 0;
    }, 10000)) << "the decoration never came up";
    order.prepend(&decoration);
    WindowLevels::restack(order);
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowLevels::stacking(order) == WindowLevels::Stacking::inOrder; }, 5000))
        << "the decoration stays above the widgets";
    EXPECT_TRUE(test::screenCaughtUp({&decoration}));
    keepScreen(name);
}

}  // namespace

// Presets made on a screen of one size and started on one of another, with the decoration shown,
// every window read from the X server:
// - moved whole (bauhaus made at 1920 x 1080 on 1600 x 900; cockpit, hifi and midnight made at
//   1366 x 768 on 1920 x 1080): every body by one offset, what the skin draws around the group on
//   the screen;
// - reflowed (neon and bauhaus made at 1920 x 1080 on 1152 x 864): every body on the screen and
//   apart; what is drawn around the group on the screen along each axis where the block leaves it
//   the room;
// - either way the bodies' margins in the proportions they had as made (a group centred stays
//   centred, none left in a corner), unless what is drawn around the group needs the room: then it
//   touches the edge it needed;
// - aero on 1280 x 1024 and glass on 1280 x 720: every row's and column's order and aligned edge
//   kept, the bodies apart; glass's no nearer a side edge than 16 points;
// - overdrive on 1024 x 768, where its fourteen bodies cannot all lie apart: spread over the whole
//   width of the screen, each widget's title row in sight.
TEST(WidgetDisplayMemory, APresetMadeOnAScreenOfAnotherSizeKeepsItsShape) {
    enum class Came { whole, reflowed, solved, covered };
    const struct Case {
        Skin skin;
        QSize made, shown;
        Came came;
    } cases[] = {{Skin::bauhaus, {1920, 1080}, {1600, 900}, Came::whole},
                 {Skin::cockpit, {1366, 768}, {1920, 1080}, Came::whole},
                 {Skin::hifi, {1366, 768}, {1920, 1080}, Came::whole},
                 {Skin::midnight, {1366, 768}, {1920, 1080}, Came::whole},
                 {Skin::neon, {1920, 1080}, {1152, 864}, Came::reflowed},
                 {Skin::bauhaus, {1920, 1080}, {1152, 864}, Came::reflowed},
                 {Skin::aero, {1920, 1080}, {1280, 1024}, Came::solved},
                 {Skin::glass, {1920, 1080}, {1280, 720}, Came::solved},
                 {Skin::overdrive, {1920, 1080}, {1024, 768}, Came::covered}};
    const QSize full(1920, 1080);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << rawValue(c.skin).toStdString() << " made at " << c.made.width() << " x "
                                        << c.made.height() << " on " << c.shown.width() << " x " << c.shown.height());
        test::ScopedDefaults defaults;
        AppSettings::shared().reload();
        ASSERT_TRUE(AppSettings::shared().showScene());
        std::vector<QRectF> arranged;
        {
            std::optional<SmallMode> made;
            if (c.made != full) made.emplace(c.made);
            ASSERT_TRUE(!made || made->ok);
            arranged = presetApplied(c.skin);
        }
        std::optional<SmallMode> shown;
        if (c.shown != full) shown.emplace(c.shown);
        ASSERT_TRUE(!shown || shown->ok);
        WidgetManager manager;
        manager.load();
        const std::vector<QRectF> now = bodiesOnServer(manager);
        keepScreenDecorated(manager, QStringLiteral("%1-made-%2x%3-on-%4x%5.png")
                                         .arg(rawValue(c.skin)).arg(c.made.width()).arg(c.made.height())
                                         .arg(c.shown.width()).arg(c.shown.height()));
        ASSERT_EQ(now.size(), arranged.size());
        const QRectF available = QGuiApplication::primaryScreen()->availableGeometry();
        QRectF was = arranged[0], group = now[0];
        for (const QRectF& r : arranged) was |= r;
        for (const QRectF& r : now) group |= r;
        if (c.came == Came::covered) {
            for (size_t i = 0; i < now.size(); ++i) {
                EXPECT_TRUE(available.contains(now[i])) << text(now[i]);
                EXPECT_TRUE(test::titleRowInSight(now, i, WidgetLayout::titleRow)) << "the title row of " << i;
            }
            EXPECT_GE(group.width(), 0.9 * available.width()) << "the whole screen's width used";
            continue;
        }
        expectApartInside(now);
        if (c.came != Came::reflowed) test::expectOrderKept(arranged, now);
        const double margins[] = {group.left() - available.left(), available.right() - group.right(),
                                  group.top() - available.top(), available.bottom() - group.bottom()};
        const QRectF made(QPointF(), QSizeF(c.made));
        const double wasMargins[] = {was.left() - made.left(), made.right() - was.right(), was.top() - made.top(),
                                     made.bottom() - was.bottom()};
        // The side margins where the rows can give (aero's bubbles need their room).
        if (c.skin != Skin::aero)
            for (int side = 0; side < 2; ++side) {
                EXPECT_GE(margins[side], std::min(WidgetLayout::edgeInset, wasMargins[side]) - 1) << "margin " << side;
            }
        if (c.came == Came::whole) {
            const QPointF by = now[0].topLeft() - arranged[0].topLeft();
            for (size_t i = 0; i < now.size(); ++i) expectNear(now[i], arranged[i].translated(by), 2, std::to_string(i));
        }
        if (c.came == Came::whole || c.came == Came::reflowed) {
            const QRectF drawn = drawnAround(manager, now).value_or(group) | group;
            if (c.came == Came::whole) {
                EXPECT_TRUE(available.adjusted(-1, -1, 1, 1).contains(drawn))
                    << "what is drawn around the group: " << text(drawn);
            }
            for (int axis = 0; axis < 2; ++axis) {
                SCOPED_TRACE(axis == 0 ? "across" : "up and down");
                const auto lo = [&](const QRectF& r) { return axis == 0 ? r.left() : r.top(); };
                const auto hi = [&](const QRectF& r) { return axis == 0 ? r.right() : r.bottom(); };
                // How far what is drawn lies inside each end of the screen (below zero: over it).
                const double inA = lo(drawn) - lo(available), inB = hi(available) - hi(drawn);
                if (c.came == Came::reflowed && hi(drawn) - lo(drawn) <= hi(available) - lo(available)) {
                    EXPECT_GE(std::min(inA, inB), -1) << "what is drawn around the group: " << text(drawn);
                }
                // The bodies' margins in the proportion they had as made, unless what is drawn needs
                // the room: then it touches the end it needed.
                const double a = margins[2 * axis], b = margins[2 * axis + 1];
                const double wa = wasMargins[2 * axis], wb = wasMargins[2 * axis + 1];
                const double wanted = (a + b) * (wa + wb > 0 ? wa / (wa + wb) : 0.5);
                const std::string said = testing::PrintToString(std::array{a, b}) + " where " +
                                         testing::PrintToString(std::array{wa, wb}) + " as made, what is drawn " +
                                         testing::PrintToString(std::array{inA, inB}) + " inside the ends";
                if (a > wanted + 2) {
                    EXPECT_NEAR(inA, 0, 2) << "the bodies' margins " << said;
                } else if (a < wanted - 2) {
                    EXPECT_NEAR(inB, 0, 2) << "the bodies' margins " << said;
                }
            }
            continue;
        }
        const auto edges = [](const QRectF& r) {
            return std::array<double, 6>{r.left(), r.right(), r.center().x(), r.top(), r.bottom(), r.center().y()};
        };
        for (size_t i = 0; i < now.size(); ++i)
            for (size_t j = 0; j < i; ++j) {
                const auto a = edges(arranged[i]), b = edges(arranged[j]), d = edges(now[i]), e = edges(now[j]);
                for (size_t k = 0; k < a.size(); ++k)
                    if (a[k] == b[k]) {
                        EXPECT_LE(std::abs(d[k] - e[k]), 1.0) << "edge " << k << " of " << i << " and " << j;
                    }
            }
    }
}

// A desktop made on a laptop's screen whose Countdown the user left a point past the bottom edge:
// every start on that screen shows every widget where it was, and stores nothing.
TEST(WidgetDisplayMemory, ARestartOnTheSameScreenMovesNothing) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    SmallMode mode({1366, 768});
    ASSERT_TRUE(mode.ok);
    std::vector<QRectF> before;
    QString saved;
    {
        WidgetManager manager;
        manager.load();
        ASSERT_TRUE(Themes::applyPreset(Skin::cockpit, false, nullptr, manager));
        WidgetController* countdown = manager.add(WidgetKind::countdown, Skin::cockpit);
        ASSERT_TRUE(countdown);
        const double bottom = ScreenModel::current().screens.list.front().visibleFrame.y();
        countdown->update([&](WidgetConfig& c) { c.origin.setY(bottom - 1); });
        manager.save();
        before = bodiesOnServer(manager);
        saved = storedText(defaults);
    }
    for (int start = 0; start < 2; ++start) {
        WidgetManager manager;
        manager.load();
        EXPECT_EQ(bodiesOnServer(manager), before) << "start " << start;
        manager.save();
        EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString()) << "nothing stored";
    }
}

// A screen that shows places chosen for it (a preset made at 1920 x 1080 on a laptop's screen): the
// user moves one widget into free room, into the gap between two blocks, or over a neighbour. Nothing
// else moves then; a start on the same screen shows every window where it stood before the quit; a
// start at 1920 x 1080 shows every widget not moved at its place there.
TEST(WidgetDisplayMemory, AMoveOnAScreenShowingChosenPlacesIsKeptWithItsScreens) {
    enum class To { by, gap, over };
    struct Case {
        const char* what;
        Skin skin;
        QSize screen;
        WidgetKind kind;
        To to;
        QPoint by;  // To::by: the move; To::over: the neighbour's kind in x
        WidgetKind neighbour = WidgetKind::clock;
    } cases[] = {
        {"glass's photo 60 to the right, into free room", Skin::glass, {1280, 720}, WidgetKind::photo, To::by, {60, 0}},
        {"glass's clock into the gap between its blocks", Skin::glass, {1280, 720}, WidgetKind::clock, To::gap, {}},
        {"hifi's calendar 150 to the left", Skin::hifi, {1366, 768}, WidgetKind::calendar, To::by, {-150, 0}},
        {"hifi's calendar over a neighbour", Skin::hifi, {1366, 768}, WidgetKind::calendar, To::over, {}, WidgetKind::cpu},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::ScopedDefaults defaults;
        AppSettings::shared().reload();
        const std::vector<QRectF> arranged = presetApplied(k.skin);
        size_t moved = 0;
        std::vector<QRectF> beforeQuit;
        {
            SmallMode mode(k.screen);
            ASSERT_TRUE(mode.ok);
            {
                WidgetManager manager;
                manager.load();
                const std::vector<QRectF> shown = bodiesOnServer(manager);
                moved = indexOf(manager, k.kind);
                QPoint by = k.by;
                if (k.to == To::gap) {
                    // The widest stretch across the screen that no body covers, the body centred in it.
                    std::vector<std::pair<double, double>> spans;
                    for (size_t i = 0; i < shown.size(); ++i)
                        if (i != moved) spans.emplace_back(shown[i].left(), shown[i].right());
                    std::sort(spans.begin(), spans.end());
                    double best = 0, middle = 0, reach = spans.front().second;
                    for (const auto& [a, b] : spans) {
                        if (a - reach > best) {
                            best = a - reach;
                            middle = (a + reach) / 2;
                        }
                        reach = std::max(reach, b);
                    }
                    ASSERT_GT(best, 0) << "no gap between blocks";
                    by = QPoint(int(middle - shown[moved].center().x()), int(k.screen.height() / 2 - shown[moved].center().y()));
                } else if (k.to == To::over) {
                    const QRectF n = shown[indexOf(manager, k.neighbour)];
                    by = (n.center() + QPointF(n.width() / 3, n.height() / 3) - shown[moved].center()).toPoint();
                }
                keepScreen(QStringLiteral("drag-%1-%2-shown.png").arg(rawValue(k.skin)).arg(int(&k - cases)));
                drag(*manager.controllers()[moved], by, defaults);
                beforeQuit = bodiesOnServer(manager);
                keepScreen(QStringLiteral("drag-%1-%2-before-quit.png").arg(rawValue(k.skin)).arg(int(&k - cases)));
                for (size_t i = 0; i < shown.size(); ++i)
                    if (i != moved) {
                        expectNear(beforeQuit[i], shown[i], 1, "moved nothing else: " + std::to_string(i));
                    }
                EXPECT_GT(std::abs(beforeQuit[moved].x() - shown[moved].x()) + std::abs(beforeQuit[moved].y() - shown[moved].y()), 20);
            }
            WidgetManager manager;
            manager.load();
            const std::vector<QRectF> again = bodiesOnServer(manager);
            keepScreen(QStringLiteral("drag-%1-%2-after-start.png").arg(rawValue(k.skin)).arg(int(&k - cases)));
            for (size_t i = 0; i < again.size(); ++i) expectNear(again[i], beforeQuit[i], 1, "as before the quit: " + std::to_string(i));
        }
        WidgetManager manager;
        manager.load();
        const std::vector<QRectF> home = bodiesOnServer(manager);
        for (size_t i = 0; i < home.size(); ++i)
            if (i != moved) {
                expectNear(home[i], arranged[i], 1, "at its place with the large screen: " + std::to_string(i));
            }
    }
}

// Fourteen widgets placed on a 1366 x 768 laptop (the calendar at 125 %, memory at double size left
// partly over the right edge) and two placed on a 1920 x 1080 monitor beyond it: started on the
// laptop alone, the fourteen show exactly as a start without the two shows them; the two stand in,
// on the screen and apart.
TEST(WidgetDisplayMemory, ALaptopsOwnArrangementStaysWhenAMonitorsWidgetsStandIn) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    SmallMode mode({1366, 768});
    ASSERT_TRUE(mode.ok);
    QScreen* laptop = QGuiApplication::primaryScreen();
    const QString id = DisplayID::of(laptop);
    const QRectF area = ScreenCoordinates::fromQt(laptop->availableGeometry());
    const QRectF frame = ScreenCoordinates::fromQt(laptop->geometry());
    struct Spot {
        WidgetKind kind;
        QPointF at;  // global, y up
        WidgetScale scale = WidgetScale::medium;
    };
    const Spot spots[] = {
        {WidgetKind::clock, {20, 560}},     {WidgetKind::calendar, {400, 520}, WidgetScale::large},
        {WidgetKind::weather, {640, 560}},  {WidgetKind::cpu, {20, 370}},
        {WidgetKind::memory, {1120, 380}, WidgetScale::double_},
        {WidgetKind::disk, {200, 370}},     {WidgetKind::battery, {380, 330}},
        {WidgetKind::network, {560, 330}},  {WidgetKind::downloads, {740, 330}},
        {WidgetKind::events, {20, 150}},    {WidgetKind::quote, {200, 150}},
        {WidgetKind::focus, {380, 140}},    {WidgetKind::sky, {560, 140}},
        {WidgetKind::countdown, {740, 140}},
    };
    QJsonArray laptopOnes;
    for (const Spot& s : spots) {
        WidgetConfig c(s.kind, Skin::glass, s.scale, s.at);
        c.display = id;
        c.displayOffset = s.at - frame.topLeft();
        c.displayArea = area.translated(-frame.topLeft());
        laptopOnes.append(c.toJsonObject());
    }
    QJsonArray all = laptopOnes;
    for (const QPointF& offset : {QPointF(900, 700), QPointF(1500, 100)}) {
        WidgetConfig c(WidgetKind::cpu, Skin::glass, WidgetScale::medium, frame.topLeft() + QPointF(1366, 0) + offset);
        c.display = QStringLiteral("MONITOR");
        c.displayOffset = offset;
        c.displayArea = QRectF(0, 0, 1920, 1080);
        all.append(c.toJsonObject());
    }
    const auto start = [&](const QJsonArray& list) {
        defaults.store().set("widgets.v2", QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)));
        WidgetManager manager;
        manager.load();
        return bodiesOnServer(manager);
    };
    const std::vector<QRectF> alone = start(laptopOnes);
    const std::vector<QRectF> joined = start(all);
    ASSERT_EQ(joined.size(), alone.size() + 2);
    for (size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(joined[i], alone[i]) << i;
    const QRectF available = laptop->availableGeometry();
    for (size_t i = alone.size(); i < joined.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(available.contains(joined[i])) << text(joined[i]);
        for (size_t j = 0; j < joined.size(); ++j)
            if (j != i) {
                EXPECT_FALSE(joined[i].intersects(joined[j])) << j;
            }
    }
}

// Neon's preset on a 1366 x 768 laptop screen, its memory stepped through the sizes as the
// toolbar's button steps them (125, 150, 2x, 75, 100 %): each size shows whole on the screen,
// moved the least from the edge its top-left corner would leave it past, and nothing else moves;
// back at 100 % it stands where it stood and the stored list is as it was. Quit at 2x, the next
// start shows it whole again where the size change showed it; back at 100 % it stands where it
// stood.
TEST(WidgetDisplayMemory, ASizeChangeNearAnEdgeShowsTheWidgetWholeAndComesBackToItsPlace) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    SmallMode mode({1366, 768});
    ASSERT_TRUE(mode.ok);
    const QRectF available = QGuiApplication::primaryScreen()->availableGeometry();
    std::vector<QRectF> start;
    size_t memory = 0;
    QString saved;
    QRectF twice;
    {
        WidgetManager manager;
        manager.load();
        ASSERT_TRUE(Themes::applyPreset(Skin::neon, false, nullptr, manager));
        start = bodiesOnServer(manager);
        memory = indexOf(manager, WidgetKind::memory);
        saved = storedText(defaults);
        WidgetController& c = *manager.controllers()[memory];
        bool pushed = false;
        for (WidgetScale scale : {WidgetScale::large, WidgetScale::huge, WidgetScale::double_, WidgetScale::small,
                                  WidgetScale::medium}) {
            SCOPED_TRACE(rawValue(scale).toStdString());
            c.setScale(scale);
            const std::vector<QRectF> now = bodiesOnServer(manager);
            EXPECT_TRUE(available.contains(now[memory])) << text(now[memory]);
            pushed = pushed || now[memory].topLeft() != start[memory].topLeft();
            for (size_t i = 0; i < now.size(); ++i)
                if (i != memory) {
                    EXPECT_EQ(now[i], start[i]) << i;
                }
            if (scale == WidgetScale::double_) twice = now[memory];
        }
        keepScreen(QStringLiteral("size-steps-neon-1366x768.png"));
        EXPECT_TRUE(pushed) << "near enough an edge to be pushed";
        EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString()) << "the place stored as it was";
        c.setScale(WidgetScale::double_);
        EXPECT_EQ(bodiesOnServer(manager)[memory], twice);
    }
    WidgetManager manager;
    manager.load();
    const std::vector<QRectF> again = bodiesOnServer(manager);
    ASSERT_EQ(again.size(), start.size());
    keepScreen(QStringLiteral("size-steps-neon-2x-restarted.png"));
    EXPECT_EQ(again[memory], twice) << "shown whole again after a restart";
    for (size_t i = 0; i < again.size(); ++i)
        if (i != memory) {
            EXPECT_EQ(again[i], start[i]) << i;
        }
    manager.save();
    manager.controllers()[memory]->setScale(WidgetScale::medium);
    EXPECT_EQ(bodiesOnServer(manager)[memory], start[memory]) << "back at its place";
    EXPECT_EQ(storedText(defaults).toStdString(), saved.toStdString());
}

// To Desktop three and four times over neon's and cockpit's presets on a full 1366 x 768 screen, as
// the tile's button adds: each new window whole on the screen, and, read from the server, no window
// more than half hidden under the new ones or with its title row out of sight.
TEST(WidgetDisplayMemory, ToDesktopOnAFullLaptopScreenHidesNoWindowMostly) {
    SmallMode mode({1366, 768});
    ASSERT_TRUE(mode.ok);
    for (Skin skin : {Skin::neon, Skin::cockpit}) {
        SCOPED_TRACE(rawValue(skin).toStdString());
        test::ScopedDefaults defaults;
        AppSettings::shared().reload();
        WidgetManager manager;
        manager.load();
        ASSERT_TRUE(Themes::applyPreset(skin, false, nullptr, manager));
        const size_t first = manager.controllers().size();
        for (int n = 1; n <= 4; ++n) {
            ASSERT_NE(manager.add(WidgetKind::clock, skin), nullptr);
            const std::vector<QRectF> now = bodiesOnServer(manager);
            if (n == 3) keepScreen(QStringLiteral("to-desktop-%1-three.png").arg(rawValue(skin)));
            const QRectF available = QGuiApplication::primaryScreen()->availableGeometry();
            for (size_t i = 0; i < now.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "after " << n << ", window " << i << " at " << text(now[i]));
                if (i >= first) {
                    EXPECT_TRUE(available.contains(now[i]));
                }
                QRegion hidden;
                for (size_t later = std::max(i + 1, first); later < now.size(); ++later) hidden += now[later].toRect();
                hidden &= now[i].toRect();
                int area = 0;
                for (const QRect& r : hidden) area += r.width() * r.height();
                EXPECT_LE(area, now[i].width() * now[i].height() / 2);
                EXPECT_TRUE(test::titleRowInSight(now, i, WidgetLayout::titleRow));
            }
        }
    }
}
