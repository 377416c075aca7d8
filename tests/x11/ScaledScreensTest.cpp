// A laptop and a monitor as a user has them, the program itself running on an X server of the
// test's own (screen scales are Qt's for the whole process): windows take the scale of the screen
// they end on, and the laptop's widgets come home from a monitor at twice the scale at their own
// size; widgets standing in on a scaled laptop screen find room beside its own and go home with their
// monitor; a monitor swapped for another leaves no decoration where no widget shows.
// Everything is measured on the X server, as the user sees it.
#include "main/core/WidgetConfig.h"
#include "main/core/WidgetKinds.h"
#include "main/themes/Presets.h"
#include "main/widgets/WidgetGeometry.h"
#include "main/widgets/WidgetLayout.h"
#include "main/widgets/WidgetPlacement.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/StandIns.h"
#include "tests/x11/ProgramSession.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <set>
#include <span>
#include <tuple>

using namespace kb;
using kb::test::holds;

namespace {

const QString kDecoration = QStringLiteral("Kestrelboard decoration");

// `widget` remembered at `offset` from the origin of `display` (y up), that display at the origin.
WidgetConfig remembered(WidgetConfig widget, const QString& display, QPointF offset) {
    widget.origin = offset;
    widget.display = display;
    widget.displayOffset = offset;
    return widget;
}

QProcessEnvironment scales(const QString& factors) {
    QProcessEnvironment env;
    env.insert("QT_SCREEN_SCALE_FACTORS", factors);
    return env;
}

// Each widget's window size in pixels at `scale`, by its title.
std::map<QString, QSize> windowSizes(const std::vector<WidgetConfig>& widgets, int scale) {
    std::map<QString, QSize> out;
    for (const WidgetConfig& w : widgets) out[title(w.kind)] = WidgetGeometry::panelSize(w.size()).toSize() * scale;
    return out;
}

// The sizes of those windows that are shown.
std::map<QString, QSize> shownSizes(test::ProgramSession& session, const std::vector<WidgetConfig>& widgets) {
    std::map<QString, QSize> out;
    const auto shown = session.shown();
    for (const WidgetConfig& w : widgets)
        if (const auto it = shown.find(title(w.kind)); it != shown.end()) out[it->first] = it->second.size();
    return out;
}

}  // namespace

// The lid closed, the monitor B (at a scale of 2) holds the only screen when the program starts:
// the laptop screen A's twelve widgets stand in on B at twice their size in points. The lid opened,
// every window goes home at its own size on A. Qt let a window keep B's pixel size at times while
// it believed it resized, more often on a busy machine: several programs go through it at once.
TEST(ScaledScreens, ALaptopsWidgetsComeHomeFromAScaledMonitorAtTheirSize) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    std::vector<WidgetConfig> desk;
    const std::pair<WidgetKind, QPointF> spots[] = {
        {WidgetKind::clock, {40, 800}},       {WidgetKind::cpu, {420, 800}},         {WidgetKind::network, {800, 800}},
        {WidgetKind::memory, {40, 500}},      {WidgetKind::weather, {420, 500}},     {WidgetKind::battery, {900, 500}},
        {WidgetKind::calendar, {1200, 800}},  {WidgetKind::disk, {1500, 800}},       {WidgetKind::events, {1200, 500}},
        {WidgetKind::processes, {1500, 500}}, {WidgetKind::nowPlaying, {40, 200}}, {WidgetKind::downloads, {600, 200}}};
    for (const auto& [kind, offset] : spots)
        desk.push_back(remembered(WidgetConfig(kind, Skin::glass, WidgetScale::medium, QPointF()), "A", offset));
    for (int round = 0; round < 2; ++round) {
        std::vector<std::unique_ptr<test::ProgramSession>> laptops;
        for (int i = 0; i < 4; ++i) {
            auto& session = *laptops.emplace_back(std::make_unique<test::ProgramSession>("3200x1080"));
            ASSERT_TRUE(session.ready());
            ASSERT_TRUE(session.xrandr({"--setmonitor", "B", "1280/338x1024/270+1920+0", "screen"}));
            ASSERT_TRUE(session.monitorsAre({"B"}));
        }
        for (auto& session : laptops) ASSERT_TRUE(session->start(desk, scales("A=1;B=2")));
        for (auto& session : laptops)
            EXPECT_TRUE(holds([&] { return shownSizes(*session, desk) == windowSizes(desk, 2); })) << "standing in on B";
        for (auto& session : laptops) {
            ASSERT_TRUE(session->xrandr({"--delmonitor", "B"}));
            ASSERT_TRUE(session->xrandr({"--setmonitor", "A", "1920/508x1080/286+0+0", "screen"}));
            ASSERT_TRUE(session->xrandr({"--setmonitor", "B", "1280/338x1024/270+1920+0", "none"}));
        }
        for (size_t i = 0; i < laptops.size(); ++i) {
            SCOPED_TRACE(round * 4 + int(i));
            test::ProgramSession& session = *laptops[i];
            ASSERT_TRUE(session.monitorsAre({"A", "B"}));
            EXPECT_TRUE(holds([&] { return shownSizes(session, desk) == windowSizes(desk, 1); })) << "at home on A";
            for (const auto& [name, size] : shownSizes(session, desk))
                EXPECT_EQ(size, windowSizes(desk, 1)[name]) << name.toStdString();
        }
    }
}

// The windows of `widgets` that show, with their places in the server's pixels, in one order.
std::vector<std::pair<QString, QRect>> layoutOf(test::ProgramSession& session, const std::vector<WidgetConfig>& widgets) {
    std::set<QString> titles;
    for (const WidgetConfig& w : widgets) titles.insert(title(w.kind));
    std::vector<std::pair<QString, QRect>> out;
    for (const auto& [name, rect] : session.shown())
        if (titles.count(name)) out.emplace_back(name, rect);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::tuple(a.first, a.second.x(), a.second.y(), a.second.width()) <
               std::tuple(b.first, b.second.x(), b.second.y(), b.second.width());
    });
    return out;
}

// The layout once it has held still for a second, within 60 s (empty when it never did).
std::vector<std::pair<QString, QRect>> settledLayout(test::ProgramSession& session, const std::vector<WidgetConfig>& widgets) {
    std::vector<std::pair<QString, QRect>> last;
    const bool still = holds([&] {
        auto now = layoutOf(session, widgets);
        const bool same = now == last && now.size() == widgets.size();
        last = std::move(now);
        return same;
    });
    return still ? last : std::vector<std::pair<QString, QRect>>{};
}

// A laptop's screen at a scale of 2 (960 x 540 points) filled with a skin's preset laid out there,
// and a few widgets of a 1280 x 1024 monitor at a scale of 1 that is away standing in (the monitor's
// clock and its smallest others): every body lies on the screen, none on another. The monitor
// plugged in, every window stands as in a start with both.
TEST(ScaledScreens, StandInsFindRoomOnAScaledLaptopScreenAndGoHomeWithTheirMonitor) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    for (const test::StandInCase& k : test::kStandInCases) {
        SCOPED_TRACE(rawValue(k.skin).toStdString());
        std::vector<WidgetConfig> widgets;
        const QRectF laptop(0, 0, 960, 540), monitor(0, 0, 1280, 1024);
        for (const PlacedWidget& p : preset(k.skin).frames(k.skin, laptop.size()))
            widgets.push_back(remembered(p.config, "L", WidgetPlacement::presetOrigin(laptop, p.frame)));
        // The monitor lies right of the laptop: its offsets are from its own origin.
        for (const PlacedWidget& p : test::standIns(k.skin, monitor.size(), k.standIns, k.kinds))
            widgets.push_back(remembered(p.config, "M", WidgetPlacement::presetOrigin(monitor, p.frame)));
        const auto plug = [](test::ProgramSession& session) {
            return session.xrandr({"--setmonitor", "M", "1280/338x1024/270+1920+0", "none"}) && session.monitorsAre({"L", "M"});
        };
        std::vector<std::pair<QString, QRect>> withBoth;
        {
            test::ProgramSession session("3200x1080");
            ASSERT_TRUE(session.ready());
            ASSERT_TRUE(session.xrandr({"--setmonitor", "L", "1920/508x1080/286+0+0", "screen"}));
            ASSERT_TRUE(plug(session));
            ASSERT_TRUE(session.start(widgets, scales("L=2;M=1")));
            withBoth = settledLayout(session, widgets);
            ASSERT_EQ(withBoth.size(), widgets.size());
        }
        test::ProgramSession session("3200x1080");
        ASSERT_TRUE(session.ready());
        ASSERT_TRUE(session.xrandr({"--setmonitor", "L", "1920/508x1080/286+0+0", "screen"}));
        ASSERT_TRUE(session.monitorsAre({"L"}));
        ASSERT_TRUE(session.start(widgets, scales("L=2;M=1")));
        const auto standing = settledLayout(session, widgets);
        ASSERT_EQ(standing.size(), widgets.size());
        test::keep(session.windows().screen().copy(0, 0, 1920, 1080),
                   QStringLiteral("stand-ins-%1.png").arg(rawValue(k.skin)));
        // Each window's body in points (y down): its size tells which widget of that title it is.
        std::vector<QRectF> bodies;
        for (const auto& [name, window] : standing) {
            const auto it = std::find_if(widgets.begin(), widgets.end(), [&](const WidgetConfig& w) {
                return title(w.kind) == name && (WidgetGeometry::panelSize(w.size()) * 2).toSize() == window.size();
            });
            ASSERT_NE(it, widgets.end()) << name.toStdString() << " at its size";
            const QRectF body(QPointF(window.topLeft()) / 2 + WidgetGeometry::bodyRectInPanel(it->size()).topLeft(), it->size());
            EXPECT_TRUE(laptop.contains(body)) << name.toStdString() << " at " << body.x() << "," << body.y();
            for (const QRectF& other : bodies) EXPECT_FALSE(WidgetLayout::overlaps(body, other)) << name.toStdString();
            bodies.push_back(body);
        }
        ASSERT_TRUE(plug(session));
        EXPECT_TRUE(holds([&] { return layoutOf(session, widgets) == withBoth; })) << "as in a start with both";
    }
}

// The monitor B, whose cockpit widgets the decoration frames, is swapped for a monitor of another
// name while the program runs: B's widgets wait hidden for it, and nothing is drawn for them; B
// back, its widgets and their decoration are too.
TEST(ScaledScreens, AMonitorSwappedWhileRunningLeavesNoDecorationForItsWidgets) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    std::vector<WidgetConfig> widgets;
    const WidgetKind kinds[] = {WidgetKind::clock, WidgetKind::cpu, WidgetKind::memory, WidgetKind::battery};
    for (size_t i = 0; i < std::size(kinds); ++i)
        widgets.push_back(remembered(WidgetConfig(kinds[i], Skin::cockpit, WidgetScale::medium, QPointF()), "B",
                                     QPointF(60 + 300 * double(i % 2), 560 - 300 * double(i / 2))));
    // A's own, in a skin that draws no decoration.
    widgets.push_back(remembered(WidgetConfig(WidgetKind::disk, Skin::glass, WidgetScale::medium, QPointF()), "A", {200, 500}));
    const QRect b(1920, 0, 1280, 1024);

    test::ProgramSession session("3200x1080");
    ASSERT_TRUE(session.ready());
    ASSERT_TRUE(session.xrandr({"--setmonitor", "A", "1920/508x1080/286+0+0", "screen"}));
    ASSERT_TRUE(session.xrandr({"--setmonitor", "B", "1280/338x1024/270+1920+0", "none"}));
    ASSERT_TRUE(session.monitorsAre({"A", "B"}));
    // The default skin is cockpit's too: a screen without a widget of its own is dressed in it.
    ASSERT_TRUE(session.start(widgets, {}, {{"defaultSkin", "cockpit"}}));
    // How many of B's widgets show, and whether a decoration window shows over B's place.
    const auto onB = [&] {
        const auto shown = session.shown();
        int widgetsShown = 0;
        for (const WidgetConfig& w : widgets)
            if (w.display == "B" && shown.count(title(w.kind))) ++widgetsShown;
        const auto [from, to] = shown.equal_range(kDecoration);
        const bool decorated = std::any_of(from, to, [&](const auto& d) { return d.second.intersects(b); });
        return std::pair{widgetsShown, decorated};
    };
    EXPECT_TRUE(holds([&] { return onB() == std::pair{4, true}; })) << "B's widgets and their decoration";

    ASSERT_TRUE(session.xrandr({"--delmonitor", "B"}));
    ASSERT_TRUE(session.xrandr({"--setmonitor", "D", "1280/338x1024/270+1920+0", "none"}));
    ASSERT_TRUE(session.monitorsAre({"A", "D"}));
    EXPECT_TRUE(holds([&] { return onB() == std::pair{0, false}; })) << "B's widgets wait, and nothing is drawn for them";

    ASSERT_TRUE(session.xrandr({"--delmonitor", "D"}));
    ASSERT_TRUE(session.xrandr({"--setmonitor", "B", "1280/338x1024/270+1920+0", "none"}));
    ASSERT_TRUE(session.monitorsAre({"A", "B"}));
    EXPECT_TRUE(holds([&] { return onB() == std::pair{4, true}; })) << "B back";
}

// A laptop's screen at a scale of 1 and a monitor beside it at a scale of 2: the monitor's widgets
// are drawn at twice their size in points after it was unplugged and plugged back (twice), and when
// it is plugged in for the first time while the program runs (they stood in on the laptop's screen,
// at their size there).
TEST(ScaledScreens, WindowsTakeTheScaleOfTheScreenTheyEndOn) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    std::vector<WidgetConfig> widgets;
    const std::pair<WidgetKind, QPointF> spots[] = {
        {WidgetKind::clock, {20, 300}}, {WidgetKind::cpu, {400, 300}}, {WidgetKind::memory, {20, 50}}};
    for (const auto& [kind, offset] : spots)
        widgets.push_back(remembered(WidgetConfig(kind, Skin::glass, WidgetScale::medium, QPointF()), "B", offset));
    struct Case {
        const char* what;
        bool monitorAtStart;
        int replugs;
    } cases[] = {{"plugged back", true, 2}, {"plugged in for the first time", false, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::ProgramSession session("3200x1080");
        ASSERT_TRUE(session.ready());
        const auto plug = [&] {
            return session.xrandr({"--setmonitor", "B", "1280/339x1024/271+1920+0", "none"}) && session.monitorsAre({"A", "B"});
        };
        ASSERT_TRUE(session.xrandr({"--setmonitor", "A", "1920/508x1080/286+0+0", "screen"}));
        if (k.monitorAtStart) {
            ASSERT_TRUE(plug());
        }
        ASSERT_TRUE(session.start(widgets, scales("A=1;B=2")));
        const int atStart = k.monitorAtStart ? 2 : 1;
        EXPECT_TRUE(holds([&] { return shownSizes(session, widgets) == windowSizes(widgets, atStart); }))
            << "at the start, at " << atStart << "x";
        for (int i = 0; i < k.replugs; ++i) {
            SCOPED_TRACE(i);
            if (k.monitorAtStart || i > 0) {
                ASSERT_TRUE(session.xrandr({"--delmonitor", "B"}));
                EXPECT_TRUE(QTest::qWaitFor([&] { return shownSizes(session, widgets).empty(); }, 5000));
            }
            ASSERT_TRUE(plug());
            EXPECT_TRUE(holds([&] { return shownSizes(session, widgets) == windowSizes(widgets, 2); }));
        }
    }
}

// Apollo's preset made on a 1920 x 1080 screen and started on a 1280 x 800 one, where it is laid out
// again: above every body its name plate shows on the screen, clear of the other bodies. Read from
// the X server's pixels: the plate's black shows over the desktop.
TEST(ScaledScreens, WhatASkinDrawsAboveEachBodyStaysInSightOnASmallerScreen) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    const QRectF made(0, 0, 1920, 1080);
    std::vector<WidgetConfig> widgets;
    for (const PlacedWidget& p : preset(Skin::apollo).frames(Skin::apollo, made.size())) {
        widgets.push_back(remembered(p.config, "A", WidgetPlacement::presetOrigin(made, p.frame)));
        widgets.back().displayArea = made;
    }
    test::ProgramSession session("1280x800");
    ASSERT_TRUE(session.ready());
    ASSERT_TRUE(session.xrandr({"--setmonitor", "A", "1280/338x800/211+0+0", "screen"}));
    ASSERT_TRUE(session.monitorsAre({"A"}));
    ASSERT_TRUE(session.start(widgets, {}, {{"defaultSkin", "apollo"}}));
    const auto shown = settledLayout(session, widgets);
    ASSERT_EQ(shown.size(), widgets.size());
    std::vector<QRectF> bodies;
    for (const auto& [name, window] : shown) {
        const auto it = std::find_if(widgets.begin(), widgets.end(), [&](const WidgetConfig& w) {
            return title(w.kind) == name && WidgetGeometry::panelSize(w.size()).toSize() == window.size();
        });
        ASSERT_NE(it, widgets.end()) << name.toStdString();
        bodies.emplace_back(QPointF(window.topLeft()) + WidgetGeometry::bodyRectInPanel(it->size()).topLeft(), it->size());
    }
    // The middle of each plate: between 8 and 16 points above the body, 24 wide.
    const auto plateOf = [](const QRectF& body) { return QRectF(body.center().x() - 12, body.top() - 16, 24, 8); };
    QImage screen;
    const auto darkShare = [&](const QRectF& r) {
        int dark = 0, all = 0;
        for (int y = int(r.top()); y < int(r.bottom()); ++y)
            for (int x = int(r.left()); x < int(r.right()); ++x, ++all)
                if (screen.rect().contains(x, y) && qGray(screen.pixel(x, y)) < 60) ++dark;
        return all ? double(dark) / all : 0.0;
    };
    // The decoration follows the widgets a moment after they stand.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        screen = session.windows().screen();
        return std::all_of(bodies.begin(), bodies.end(), [&](const QRectF& b) { return darkShare(plateOf(b)) >= 0.25; });
    }, 60000)) << "a plate above every body";
    test::keep(screen, QStringLiteral("apollo-plates-1280x800.png"));
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        const QRectF plate = plateOf(bodies[i]);
        EXPECT_GE(plate.top(), 0) << "on the screen";
        EXPECT_GE(darkShare(plate), 0.25);
        for (size_t j = 0; j < bodies.size(); ++j) {
            if (j != i) {
                EXPECT_FALSE(WidgetLayout::overlaps(plate, bodies[j])) << "under body " << j;
            }
        }
    }
}

namespace {

// The body of `w` in its window at `window` (server pixels) at `scale`.
QRect bodyIn(const QRect& window, const WidgetConfig& w, int scale) {
    const QRectF b = WidgetGeometry::bodyRectInPanel(w.size());
    return QRect(window.topLeft() + (b.topLeft() * scale).toPoint(), (b.size() * scale).toSize());
}

// The windows of a layout by title.
std::map<QString, QRect> byTitle(const std::vector<std::pair<QString, QRect>>& layout) {
    return {layout.begin(), layout.end()};
}

// The bodies of `widgets` in `layout`, each at the scale of the screen it shows on: every one on
// `screens` and none over another.
void expectApart(const std::vector<std::pair<QString, QRect>>& layout, const std::vector<WidgetConfig>& widgets,
                 const std::vector<std::pair<QRect, int>>& screens) {
    const std::map<QString, QRect> windows = byTitle(layout);
    std::vector<std::pair<QString, QRect>> bodies;
    for (const WidgetConfig& w : widgets) {
        const auto it = windows.find(title(w.kind));
        ASSERT_NE(it, windows.end()) << title(w.kind).toStdString();
        const auto on = std::find_if(screens.begin(), screens.end(), [&](const auto& s) { return s.first.contains(it->second.center()); });
        ASSERT_NE(on, screens.end()) << title(w.kind).toStdString() << " on no screen";
        const QRect body = bodyIn(it->second, w, on->second);
        EXPECT_TRUE(on->first.contains(body)) << title(w.kind).toStdString();
        for (const auto& [other, b] : bodies) EXPECT_FALSE(body.intersects(b)) << title(w.kind).toStdString() << " over " << other.toStdString();
        bodies.emplace_back(title(w.kind), body);
    }
}

// The body of `w`'s window in `layout`, at `scale`.
QRect bodyOf(const std::vector<std::pair<QString, QRect>>& layout, const WidgetConfig& w, int scale) {
    return bodyIn(byTitle(layout).at(title(w.kind)), w, scale);
}

// The stored widget list as the program wrote it.
QString storedList(test::ProgramSession& session) { return session.settings().value("widgets.v2").toString(); }

// The shortest move straight towards `onto` that leaves the body `from` `by` pixels over it, where
// the two lie side by side facing each other along at least `by`; the body moved stays inside
// `area` and off `others`. None when no such move is.
std::optional<QPoint> moveOver(const QRect& from, const QRect& onto, int by, const QRect& area,
                               const std::vector<QRect>& others) {
    const auto facing = [](int a, int aLength, int b, int bLength) {
        return std::min(a + aLength, b + bLength) - std::max(a, b);
    };
    std::vector<QPoint> moves;
    if (facing(from.y(), from.height(), onto.y(), onto.height()) >= by) {
        if (onto.x() >= from.x() + from.width()) moves.emplace_back(onto.x() + by - (from.x() + from.width()), 0);
        if (onto.x() + onto.width() <= from.x()) moves.emplace_back(onto.x() + onto.width() - by - from.x(), 0);
    }
    if (facing(from.x(), from.width(), onto.x(), onto.width()) >= by) {
        if (onto.y() >= from.y() + from.height()) moves.emplace_back(0, onto.y() + by - (from.y() + from.height()));
        if (onto.y() + onto.height() <= from.y()) moves.emplace_back(0, onto.y() + onto.height() - by - from.y());
    }
    std::optional<QPoint> best;
    for (const QPoint d : moves) {
        const QRect there = from.translated(d);
        if (!area.contains(there) ||
            std::any_of(others.begin(), others.end(), [&](const QRect& o) { return o.intersects(there); }))
            continue;
        if (!best || d.manhattanLength() < best->manhattanLength()) best = d;
    }
    return best;
}

// Drags the body of `w`'s window, at `scale`, by `by` server pixels with the server's pointer, in
// steps as a hand does, and waits until the program has stored the drop.
void drag(test::ProgramSession& session, const WidgetConfig& w, int scale, QPoint by) {
    const QString before = storedList(session);
    const auto to = [](QPoint p) { return QStringList{"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())}; };
    // Onto the body where the server has the window now, again while the window is still on its way
    // there (a busy machine maps and moves it late). The pointer is stirred by a pixel each time: the
    // server can go on naming what lay under a pointer at rest until it moves.
    QPoint grab;
    const bool over = QTest::qWaitFor([&] {
        const auto shown = session.windows().shownOf(session.pid());
        const auto it = std::find_if(shown.begin(), shown.end(), [&](const auto& s) { return s.title == title(w.kind); });
        if (it == shown.end()) return false;
        grab = bodyIn(it->rect, w, scale).center();
        session.server().xdotool(to(grab + QPoint(1, 0)));
        session.server().xdotool(to(grab));
        return session.windows().pointerOver(it->id);
    }, 20000);
    ASSERT_TRUE(over) << "the pointer is not over " << title(w.kind).toStdString();
    session.server().xdotool({"mousedown", "1"});
    for (int step = 1; step <= 8; ++step) session.server().xdotool(to(grab + by * step / 8));
    session.server().xdotool({"mouseup", "1"});
    // A window manager that takes the press first holds the pointer's events until it lets them go:
    // on a busy machine that can take seconds. The drop is stored once the release came through.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedList(session) != before; }, 20000))
        << "the drop was not stored";
}

// The stored record of `kind`.
WidgetConfig storedOf(test::ProgramSession& session, WidgetKind kind) {
    for (const WidgetConfig& w : session.storedWidgets())
        if (w.kind == kind) return w;
    ADD_FAILURE() << "nothing stored of " << rawValue(kind).toStdString();
    return WidgetConfig(kind, Skin::glass, WidgetScale::medium, QPointF());
}

// The same layout but for the window `moved`, which stands elsewhere.
void expectOnlyMoved(const std::vector<std::pair<QString, QRect>>& before, const std::vector<std::pair<QString, QRect>>& after,
                     const QString& moved) {
    const auto a = byTitle(before), b = byTitle(after);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, rect] : a) {
        if (name == moved) {
            EXPECT_NE(b.at(name), rect) << name.toStdString() << " did not move";
        } else {
            EXPECT_EQ(b.at(name), rect) << name.toStdString() << " moved too";
        }
    }
}

// A laptop A (1920 x 1080 pixels, the X screen's output) and a monitor B to its right, as two
// monitors of one X screen, each at a scale of its own; A's widgets and B's (A's first).
struct LaptopAndMonitor {
    QString server;    // the X screen's size
    QString monitorB;  // B's place for xrandr
    QRect b;           // B's place in the server's pixels
    int scaleA = 1;
    int scaleB = 1;
    std::vector<WidgetConfig> widgets;
    size_t own = 0;  // the first `own` of `widgets` are A's

    QRect a() const { return {0, 0, 1920, 1080}; }
    std::span<const WidgetConfig> ownWidgets() const { return {widgets.data(), own}; }
    std::span<const WidgetConfig> standIns() const { return std::span(widgets).subspan(own); }
    QProcessEnvironment env() const { return scales(QStringLiteral("A=%1;B=%2").arg(scaleA).arg(scaleB)); }
    bool setA(test::ProgramSession& session) const {
        return session.xrandr({"--setmonitor", "A", "1920/508x1080/286+0+0", "screen"});
    }
    bool plugB(test::ProgramSession& session) const {
        return session.xrandr({"--setmonitor", "B", monitorB, "none"}) && session.monitorsAre({"A", "B"});
    }
    bool unplugB(test::ProgramSession& session) const {
        return session.xrandr({"--delmonitor", "B"}) && session.monitorsAre({"A"});
    }
};

// A at a scale of 1 with six widgets of its own in two columns at its left, which leave room
// beside them for the six of B (2560 x 1440 pixels at a scale of 2, three columns of its 1280 x 720
// points) standing in.
LaptopAndMonitor laptopAtOne() {
    LaptopAndMonitor s{"4480x1440", "2560/677x1440/381+1920+0", {1920, 0, 2560, 1440}, 1, 2, {}, 6};
    const WidgetKind own[] = {WidgetKind::clock, WidgetKind::cpu, WidgetKind::memory,
                              WidgetKind::disk, WidgetKind::battery, WidgetKind::network};
    const WidgetKind away[] = {WidgetKind::weather, WidgetKind::calendar, WidgetKind::events,
                               WidgetKind::processes, WidgetKind::nowPlaying, WidgetKind::downloads};
    // y up, from each screen's bottom-left corner.
    for (size_t i = 0; i < std::size(own); ++i)
        s.widgets.push_back(remembered(WidgetConfig(own[i], Skin::glass, WidgetScale::medium, QPointF()), "A",
                                       QPointF(60 + 400 * double(i % 2), 800 - 240 * double(i / 2))));
    for (size_t i = 0; i < std::size(away); ++i)
        s.widgets.push_back(remembered(WidgetConfig(away[i], Skin::glass, WidgetScale::medium, QPointF()), "B",
                                       QPointF(60 + 400 * double(i % 3), 450 - 300 * double(i / 3))));
    return s;
}

// A at a scale of 2 whose own six, spread over its 960 x 540 points with no room left between them
// for one more, make room for the six of B (1280 x 1024 pixels at a scale of 1, at the small size,
// in two rows) standing in.
LaptopAndMonitor laptopAtTwo() {
    LaptopAndMonitor s{"3200x1080", "1280/338x1024/270+1920+0", {1920, 0, 1280, 1024}, 2, 1, {}, 6};
    const std::pair<WidgetKind, QPointF> own[] = {
        {WidgetKind::clock, {22, 323}},  {WidgetKind::network, {394, 323}}, {WidgetKind::cpu, {766, 323}},
        {WidgetKind::memory, {112, 66}}, {WidgetKind::disk, {395, 66}},     {WidgetKind::battery, {678, 66}}};
    const WidgetKind away[] = {WidgetKind::weather, WidgetKind::calendar, WidgetKind::events,
                               WidgetKind::processes, WidgetKind::downloads, WidgetKind::focus};
    for (const auto& [kind, offset] : own) {
        s.widgets.push_back(remembered(WidgetConfig(kind, Skin::glass, WidgetScale::medium, QPointF()), "A", offset));
        s.widgets.back().displayArea = QRectF(0, 0, 960, 540);
    }
    for (size_t i = 0; i < std::size(away); ++i) {
        s.widgets.push_back(remembered(WidgetConfig(away[i], Skin::glass, WidgetScale::small, QPointF()), "B",
                                       QPointF(60 + 320 * double(i % 3), 800 - 300 * double(i / 3))));
        s.widgets.back().displayArea = QRectF(0, 0, 1280, 1024);
    }
    return s;
}

}  // namespace

// A laptop A at a scale of 1 with six widgets of its own, and a monitor B at a scale of 2 whose six
// stand in around them while B is away. The user moves A's clock there: that is its own place, with
// B plugged in (live and at a start) as without it, and no other widget of A's keeps a place of
// its own for the screens of the moment. A move of A's memory made with B plugged in shows without
// B. No body lies over another.
TEST(ScaledScreens, AMoveOfALaptopsOwnWidgetMovesItsPlaceWithAndWithoutTheMonitor) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    const LaptopAndMonitor setup = laptopAtOne();
    const std::vector<WidgetConfig>& widgets = setup.widgets;
    const QRect a = setup.a(), b = setup.b;
    const auto env = setup.env();
    test::ProgramSession session(setup.server);
    ASSERT_TRUE(session.ready());
    ASSERT_TRUE(setup.setA(session));
    ASSERT_TRUE(session.monitorsAre({"A"}));
    ASSERT_TRUE(session.start(widgets, env));
    const auto alone = settledLayout(session, widgets);
    ASSERT_EQ(alone.size(), widgets.size());
    expectApart(alone, widgets, {{a, 1}});
    for (const WidgetConfig& w : setup.ownWidgets()) {
        const QRect body = bodyIn(byTitle(alone).at(title(w.kind)), w, 1);
        EXPECT_EQ(body, QRect(int(w.displayOffset->x()), 1080 - int(w.displayOffset->y() + w.size().height()),
                              int(w.size().width()), int(w.size().height())))
            << title(w.kind).toStdString() << " at its place";
    }
    test::keep(session.windows().screen().copy(a), QStringLiteral("own-move-a-alone.png"));

    // The clock moved 40 to the right: its own place.
    ASSERT_NO_FATAL_FAILURE(drag(session, widgets[0], 1, {40, 0}));
    const auto moved = settledLayout(session, widgets);
    expectOnlyMoved(alone, moved, title(WidgetKind::clock));
    for (const WidgetConfig& mine : setup.ownWidgets()) {
        const WidgetConfig w = storedOf(session, mine.kind);
        EXPECT_TRUE(w.screenPlaces.empty()) << rawValue(w.kind).toStdString() << " keeps a place with these screens";
        EXPECT_EQ(w.display, QStringLiteral("A"));
    }
    const WidgetConfig clock = storedOf(session, WidgetKind::clock);
    EXPECT_EQ(clock.displayOffset, QPointF(100, 800)) << "its own place moved (and snapped beside the cpu)";

    ASSERT_TRUE(session.restart(env));
    EXPECT_EQ(settledLayout(session, widgets), moved) << "a start without B";
    ASSERT_TRUE(setup.plugB(session));
    ASSERT_TRUE(holds([&] { return byTitle(layoutOf(session, widgets)).at(title(WidgetKind::clock)) ==
                                   byTitle(moved).at(title(WidgetKind::clock)); }))
        << "the clock where the user moved it, B plugged in";
    const auto both = settledLayout(session, widgets);
    expectApart(both, widgets, {{a, 1}, {b, 2}});
    ASSERT_TRUE(session.restart(env));
    EXPECT_EQ(settledLayout(session, widgets), both) << "a start with B";

    // With B plugged in, the memory moved 40 to the right: it shows there without B.
    ASSERT_NO_FATAL_FAILURE(drag(session, widgets[2], 1, {40, 0}));
    const auto movedWithB = settledLayout(session, widgets);
    expectOnlyMoved(both, movedWithB, title(WidgetKind::memory));
    ASSERT_TRUE(setup.unplugB(session));
    ASSERT_TRUE(session.restart(env));
    const auto without = settledLayout(session, widgets);
    ASSERT_EQ(without.size(), widgets.size());
    test::keep(session.windows().screen().copy(a), QStringLiteral("own-move-a-without-b.png"));
    for (const WidgetConfig& w : setup.ownWidgets())
        EXPECT_EQ(byTitle(without).at(title(w.kind)), byTitle(movedWithB).at(title(w.kind))) << rawValue(w.kind).toStdString();
    expectApart(without, widgets, {{a, 1}});
}

// A laptop A at a scale of 2 whose own six make room for the six of a monitor B at a scale of 1
// standing in while B is away. The user nudges B's weather there: nothing else moves. With B back,
// live and after a restart, every window stands as in a start with both (A's own at home, the
// weather on B, no body over another); without B, after a restart, every window stands as before
// the quit.
TEST(ScaledScreens, AStandInsMoveIsKeptWithTheScreensItWasMadeOn) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    const LaptopAndMonitor setup = laptopAtTwo();
    const std::vector<WidgetConfig>& widgets = setup.widgets;
    const WidgetConfig& weather = widgets[setup.own];
    const QRect a = setup.a(), b = setup.b;
    const auto env = setup.env();
    std::vector<std::pair<QString, QRect>> withBoth;
    {
        test::ProgramSession session(setup.server);
        ASSERT_TRUE(session.ready());
        ASSERT_TRUE(setup.setA(session));
        ASSERT_TRUE(setup.plugB(session));
        ASSERT_TRUE(session.start(widgets, env));
        withBoth = settledLayout(session, widgets);
        ASSERT_EQ(withBoth.size(), widgets.size());
        expectApart(withBoth, widgets, {{a, 2}, {b, 1}});
    }
    test::ProgramSession session(setup.server);
    ASSERT_TRUE(session.ready());
    ASSERT_TRUE(setup.setA(session));
    ASSERT_TRUE(session.monitorsAre({"A"}));
    ASSERT_TRUE(session.start(widgets, env));
    const auto standing = settledLayout(session, widgets);
    ASSERT_EQ(standing.size(), widgets.size());
    expectApart(standing, widgets, {{a, 2}});
    test::keep(session.windows().screen().copy(a), QStringLiteral("stand-in-move-before.png"));
    const auto windows = byTitle(standing);
    const auto own = setup.ownWidgets();
    EXPECT_TRUE(std::any_of(own.begin(), own.end(), [&](const WidgetConfig& w) {
        return windows.at(title(w.kind)) != byTitle(withBoth).at(title(w.kind));
    })) << "A's own laid out to make room";

    // Nudged 30 points where it meets no other body.
    const QRect at = bodyIn(windows.at(title(WidgetKind::weather)), weather, 2);
    std::optional<QPoint> by;
    for (const QPoint d : {QPoint(60, 0), QPoint(-60, 0), QPoint(0, 60), QPoint(0, -60)}) {
        const QRect there = at.translated(d);
        const bool free = a.contains(there) && std::none_of(standing.begin(), standing.end(), [&](const auto& w) {
            if (w.first == title(WidgetKind::weather)) return false;
            const auto c = std::find_if(widgets.begin(), widgets.end(), [&](const WidgetConfig& x) { return title(x.kind) == w.first; });
            return bodyIn(w.second, *c, 2).intersects(there);
        });
        if (free) {
            by = d;
            break;
        }
    }
    ASSERT_TRUE(by) << "no free room beside the weather";
    ASSERT_NO_FATAL_FAILURE(drag(session, weather, 2, *by));
    const auto nudged = settledLayout(session, widgets);
    expectOnlyMoved(standing, nudged, title(WidgetKind::weather));
    expectApart(nudged, widgets, {{a, 2}});
    const WidgetConfig kept = storedOf(session, WidgetKind::weather);
    EXPECT_EQ(kept.display, QStringLiteral("B")) << "still B's";
    EXPECT_EQ(kept.displayOffset, weather.displayOffset) << "its own place as it was";
    EXPECT_EQ(kept.screenPlaces.size(), 1u);
    test::keep(session.windows().screen().copy(a), QStringLiteral("stand-in-move-nudged.png"));

    ASSERT_TRUE(setup.plugB(session));
    EXPECT_TRUE(holds([&] { return layoutOf(session, widgets) == withBoth; })) << "B back: as in a start with both";
    ASSERT_TRUE(session.restart(env));
    EXPECT_EQ(settledLayout(session, widgets), withBoth) << "a start with both";
    ASSERT_TRUE(setup.unplugB(session));
    ASSERT_TRUE(session.restart(env));
    EXPECT_EQ(settledLayout(session, widgets), nudged) << "a start without B: as before the quit";
}

// On a laptop A where the widgets of a monitor B stand in, the user drops one widget a little over
// another: one of A's own over one standing in, or one standing in over one of A's own, with A at a
// scale of 1 and of 2. Nothing else moves; after a quit and a start, every window stands where it
// stood after the drop, the overlap the user made too, and the start stores nothing.
TEST(ScaledScreens, AnOverlapADropMakesWithAStandInHoldsAtTheNextStart) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    const struct Case {
        const char* what;
        LaptopAndMonitor (*setup)();
        bool standInDropped;
    } cases[] = {{"A at 2, one of its own over a stand-in", laptopAtTwo, false},
                 {"A at 1, one of its own over a stand-in", laptopAtOne, false},
                 {"A at 2, a stand-in over one of its own", laptopAtTwo, true},
                 {"A at 1, a stand-in over one of its own", laptopAtOne, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const LaptopAndMonitor setup = k.setup();
        const std::vector<WidgetConfig>& widgets = setup.widgets;
        const int scale = setup.scaleA;
        test::ProgramSession session(setup.server);
        ASSERT_TRUE(session.ready());
        ASSERT_TRUE(setup.setA(session));
        ASSERT_TRUE(session.monitorsAre({"A"}));
        ASSERT_TRUE(session.start(widgets, setup.env()));
        const auto standing = settledLayout(session, widgets);
        ASSERT_EQ(standing.size(), widgets.size());
        expectApart(standing, widgets, {{setup.a(), scale}});

        // The shortest drop that leaves a widget of the one side 10 points over one of the other,
        // clear of the rest: past the reach of the snap to the gap beside it.
        const auto mine = setup.ownWidgets(), standIns = setup.standIns();
        std::optional<QPoint> by;
        const WidgetConfig *dropped = nullptr, *onto = nullptr;
        for (const WidgetConfig& d : k.standInDropped ? standIns : mine)
            for (const WidgetConfig& target : k.standInDropped ? mine : standIns) {
                std::vector<QRect> rest;
                for (const WidgetConfig& w : widgets)
                    if (w.kind != d.kind && w.kind != target.kind) rest.push_back(bodyOf(standing, w, scale));
                const auto move =
                    moveOver(bodyOf(standing, d, scale), bodyOf(standing, target, scale), 10 * scale, setup.a(), rest);
                if (move && (!by || move->manhattanLength() < by->manhattanLength())) {
                    by = move;
                    dropped = &d;
                    onto = &target;
                }
            }
        ASSERT_TRUE(by) << "no widget in reach of one of the other side";
        SCOPED_TRACE(title(dropped->kind).toStdString() + " over " + title(onto->kind).toStdString());
        ASSERT_NO_FATAL_FAILURE(drag(session, *dropped, scale, *by));
        const auto afterDrop = settledLayout(session, widgets);
        expectOnlyMoved(standing, afterDrop, title(dropped->kind));
        ASSERT_TRUE(bodyOf(afterDrop, *dropped, scale).intersects(bodyOf(afterDrop, *onto, scale))) << "the drop left no overlap";
        const QString stored = storedList(session);
        test::keep(session.windows().screen().copy(setup.a()),
                   QStringLiteral("overlap-dropped-a%1-%2.png").arg(scale).arg(k.standInDropped ? "stand-in" : "own"));

        ASSERT_TRUE(session.restart(setup.env()));
        const auto started = settledLayout(session, widgets);
        EXPECT_EQ(started, afterDrop) << "a start after the drop";
        EXPECT_EQ(storedList(session).toStdString(), stored.toStdString()) << "stored by the start";
    }
}
