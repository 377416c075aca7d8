// The main window of the program itself on laptop screens of a test's own X server with openbox:
// opened at a first launch on 1366 x 768, 1280 x 720 and a 1920 x 1080 panel at a scale of 2, and
// from a frame stored on 1920 x 1080 on a screen of 1280 x 720. The window manager's frame, title
// bar and all, lies on the screen, and every sidebar control with it (on the panel, smaller than
// the window's minimum, too). And a frame the user left on 1920 x 1080, shown fitted on those
// screens: only what the user makes there is kept. Read from the X server, as a user sees it; set
// KB_RENDER_DIR to keep pictures of the screens.
#include "main/core/WidgetKinds.h"
#include "main/window/MainView.h"
#include "main/window/MainWindowController.h"
#include "tests/support/KeptPictures.h"
#include "tests/x11/FakeTrays.h"
#include "tests/x11/ProgramSession.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

using namespace kb;

namespace {

struct Framed {
    QRect client, frame;  // root pixels
    bool operator==(const Framed&) const = default;
};

// The program's main window once it has stood still for a second (nothing when it never did).
std::optional<Framed> settledMainWindow(test::ProgramSession& session) {
    std::optional<Framed> last;
    const bool still = test::holds([&] {
        std::optional<Framed> now;
        for (const auto& w : session.windows().shownOf(session.pid()))
            if (w.title == QStringLiteral("Kestrelboard")) now = Framed{w.rect, session.windows().frameOf(w.id)};
        const bool same = now && now == last;
        last = now;
        return same;
    });
    return still ? last : std::nullopt;
}

// Where each sidebar control stands in a main window given a client area of `size`, in the
// window's coordinates: out of the window is out of reach.
std::vector<std::pair<QString, QRect>> sidebarControls(QSize size) {
    MainWindowModel model;
    model.setTab(MainTab::settings);  // an empty page here: the sidebar is what counts
    MainWindow window(model);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.place(QRect(QPoint(0, 0), size));
    window.show();
    QCoreApplication::processEvents();
    auto* view = window.findChild<MainView*>();
    std::vector<std::pair<QString, QRect>> out;
    if (!view) return out;
    for (ViewControl* c : view->sidebar()->findChildren<ViewControl*>()) {
        if (!c->isVisibleTo(view)) continue;
        out.emplace_back(c->accessibleName(), QRect(c->mapTo(&window, QPoint(0, 0)), c->size()));
    }
    return out;
}

}  // namespace

TEST(MainWindowScreens, TheWindowAndItsFrameLieOnTheScreenWithEverySidebarControl) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    const QJsonObject storedOnAMonitor{{"x", 400}, {"y", 130}, {"width", 1120}, {"height", 820}};
    struct Case {
        const char* name;
        QString screen;
        int scale;
        std::optional<QJsonObject> stored;  // none: a first launch
    };
    const Case cases[] = {
        {"a first launch on 1366 x 768", "1366x768", 1, std::nullopt},
        {"a first launch on 1280 x 720", "1280x720", 1, std::nullopt},
        {"a first launch on a 1920 x 1080 panel at a scale of 2", "1920x1080", 2, std::nullopt},
        {"a frame stored on 1920 x 1080, shown on 1280 x 720", "1280x720", 1, storedOnAMonitor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ProgramSession session(c.screen);
        ASSERT_TRUE(session.ready());
        QProcessEnvironment env;
        env.insert("QT_SCREEN_SCALE_FACTORS", QString::number(c.scale));
        QJsonObject settings;
        if (c.stored) {
            settings.insert(MainWindowController::frameKey, *c.stored);
        } else {
            settings.insert("hasLaunchedBefore", false);
        }
        // Launched before, the program shows a clock; the main window opens at a second launch,
        // once the first copy is up.
        std::vector<WidgetConfig> widgets;
        if (c.stored) widgets.emplace_back(WidgetKind::clock, Skin::glass, WidgetScale::small, QPointF(40, 40));
        ASSERT_TRUE(session.start(widgets, env, settings));
        if (c.stored) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return session.shown().count(title(WidgetKind::clock)) == 1; }, 60000));
            ASSERT_TRUE(session.launchAgain()) << "a second launch hands over";
        }

        const std::optional<Framed> shown = settledMainWindow(session);
        ASSERT_TRUE(shown) << "the main window shows and stands still";
        const QStringList size = c.screen.split('x');
        const QRect screen(0, 0, size[0].toInt(), size[1].toInt());
        test::keep(session.windows().screen(),
                   QStringLiteral("main-window-%1-%2x%3.png").arg(c.screen).arg(c.scale).arg(c.stored ? "-stored" : ""));
        EXPECT_LT(shown->frame.top(), shown->client.top()) << "the window manager framed it with a title bar";
        EXPECT_TRUE(screen.contains(shown->frame))
            << "frame " << shown->frame.x() << "," << shown->frame.y() << " " << shown->frame.width() << "x" << shown->frame.height();
        // 1120 points wide where that fits, as tall as the screen holds (at a scale of 2, to the
        // pixel each side of the frame rounds to a point).
        const QSize around = shown->frame.size() - shown->client.size();
        EXPECT_NEAR(shown->frame.width(), std::min(1120 * c.scale + around.width(), screen.width()), 2 * (c.scale - 1));
        EXPECT_NEAR(shown->frame.height(), screen.height(), 2 * (c.scale - 1));

        const auto controls = sidebarControls(shown->client.size() / c.scale);
        EXPECT_EQ(controls.size(), allMainTabs.size() + 2) << "a row per tab, Edit & Move and More";
        for (const auto& [name, place] : controls) {
            const QRect onScreen(shown->client.topLeft() + place.topLeft() * c.scale, place.size() * c.scale);
            EXPECT_TRUE(shown->client.contains(onScreen) && screen.contains(onScreen)) << name.toStdString();
        }
    }
}

namespace {

// The main window's client window on the server, when it shows.
std::optional<xcb_window_t> mainWindowOf(test::ProgramSession& session) {
    for (const auto& w : session.windows().shownOf(session.pid()))
        if (w.title == QStringLiteral("Kestrelboard")) return w.id;
    return std::nullopt;
}

// The server's screen at `mode` (added to its output first).
bool setMode(test::ProgramSession& session, const QSize& size) {
    const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const int w = size.width(), h = size.height();
    // Xvfb shows any mode it is given; the timings only have to be well formed.
    session.xrandr({"--newmode", name, "80", QString::number(w), QString::number(w + 48), QString::number(w + 80),
                    QString::number(w + 160), QString::number(h), QString::number(h + 3), QString::number(h + 8),
                    QString::number(h + 30)});
    session.xrandr({"--addmode", "screen", name});
    return session.xrandr({"--output", "screen", "--mode", name});
}

// The frame kept in the settings (an empty rectangle without one).
QRect storedFrame(test::ProgramSession& session) {
    const QJsonObject f = session.settings().value(MainWindowController::frameKey).toObject();
    return QRect(f["x"].toInt(), f["y"].toInt(), f["width"].toInt(), f["height"].toInt());
}

// The middle of the window manager's title bar, and the grip at the frame's bottom right corner.
QPoint titleBar(const Framed& f) { return QPoint(f.client.center().x(), (f.frame.top() + f.client.top()) / 2); }
QPoint bottomRightGrip(const Framed& f) { return QPoint(f.client.right() - 2, (f.client.bottom() + f.frame.bottom() + 1) / 2); }

// Drags with the left button from `grab` by `by` root pixels, and lets go once the window manager
// has moved or resized the frame of the window `shown` (its id `id`), as a user who watches it does.
// A user who sees nothing follow lets go and tries once more; what stood in the way is told.
void dragFrame(test::ProgramSession& session, xcb_window_t id, const Framed& shown, QPoint grab, QPoint by) {
    const auto to = [](QPoint p) { return QStringList{"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())}; };
    const auto text = [](const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    QStringList missed;
    for (int attempt = 0; attempt < 2; ++attempt) {
        session.server().xdotool(to(grab));
        const bool over = session.windows().pointerOver(id);
        session.server().xdotool({"mousedown", "1"});
        for (int step = 1; step <= 8; ++step) session.server().xdotool(to(grab + by * step / 8));
        const bool followed = QTest::qWaitFor([&] { return session.windows().frameOf(id) != shown.frame; }, 20000);
        session.server().xdotool({"mouseup", "1"});
        if (followed) {
            if (!missed.isEmpty()) std::fprintf(stderr, "a second drag was needed: %s\n", qPrintable(missed.join("; ")));
            return;
        }
        missed << QStringLiteral("pressed at %1,%2 %3 the window, frame %4, client %5, pointer grabbed by another client "
                                 "after the release: %6, openbox %7")
                      .arg(grab.x()).arg(grab.y()).arg(over ? "over" : "not over").arg(text(session.windows().frameOf(id)))
                      .arg(text(shown.client)).arg(session.windows().pointerGrabbedByOthers() ? "yes" : "no")
                      .arg(session.windowManagerState());
    }
    ADD_FAILURE() << "the frame follows the pointer: " << missed.join("; ").toStdString();
}

// How the main window comes up on the smaller or scaled screen, and what happens to it there.
struct FittedCase {
    const char* name;
    int scale;
    std::optional<QSize> mode;  // the laptop screen; none: the 1920 x 1080 one at `scale`
    // Opened by a click on the icon in a panel's tray, a panel that reserves its strip of the
    // screen or one that lies over the windows' room; none: by a second launch.
    std::optional<bool> trayReservesStrip = std::nullopt;
    std::optional<QPoint> pointer = std::nullopt;  // where the pointer rests as the window opens by a launch
    bool moved = false;                            // the user moves the fitted window by its title bar
};

// A frame the user left at 201,100, 1398 x 920 on a 1920 x 1080 screen, then one start on a panel
// at a scale of 2 or on a smaller screen: the window opens fitted there and closes without keeping
// that, wherever the pointer rests; a move the user makes there keeps the new place with the user's
// size. Back on the 1920 x 1080 screen it opens at the frame kept, and a move and a resize the
// user makes through the window manager's title bar and border are kept.
void fittedThenBack(const FittedCase& c) {
    SCOPED_TRACE(c.name);
    const QRect left(201, 100, 1398, 920);
    const QJsonObject stored{{"x", left.x()}, {"y", left.y()}, {"width", left.width()}, {"height", left.height()}};
    test::ProgramSession session("1920x1080");
    ASSERT_TRUE(session.ready());
    if (c.mode) {
        ASSERT_TRUE(setMode(session, *c.mode));
    }
    constexpr int strip = 24;
    std::unique_ptr<test::FakeXEmbedTray> tray;
    if (c.trayReservesStrip) {
        tray = std::make_unique<test::FakeXEmbedTray>(session.server().display());
        ASSERT_TRUE(tray->showPanel(strip, *c.trayReservesStrip));
        ASSERT_TRUE(tray->start());
        const auto taken = [&] {
            const auto area = session.windows().rootProperty("_NET_WORKAREA");  // x, y, width, height
            return tray->panelShown() && area.size() >= 4 && area[1] == (*c.trayReservesStrip ? std::uint32_t(strip) : 0u);
        };
        // A window manager still starting on a busy machine may pass a dock by: it is mapped again.
        bool shown = false;
        for (int attempt = 0; attempt < 8 && !shown; ++attempt) {
            if (attempt > 0) tray->remapPanel();
            shown = QTest::qWaitFor(taken, 8000);
        }
        ASSERT_TRUE(shown) << "the window manager takes the panel: shown " << tray->panelShown() << ", work area "
                           << session.windows().rootProperty("_NET_WORKAREA").size() << " values, openbox "
                           << session.windowManagerState().toStdString();
    }
    QProcessEnvironment env;
    env.insert("QT_SCREEN_SCALE_FACTORS", QString::number(c.scale));
    const std::vector<WidgetConfig> widgets{WidgetConfig(WidgetKind::clock, Skin::glass, WidgetScale::small, QPointF(40, 40))};
    ASSERT_TRUE(session.start(widgets, env, {{MainWindowController::frameKey, stored}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.shown().count(title(WidgetKind::clock)) == 1; }, 60000));
    std::optional<QPoint> rest = c.pointer;
    if (tray) {
        QRect icon;
        // A window manager on a busy machine may withdraw the panel after it took it: the icon
        // then docks out of sight, and the panel is mapped again, given time to take it.
        QElapsedTimer sinceRemap;
        sinceRemap.start();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const auto icons = tray->icons();
            if (!icons.empty()) {
                icon = icons.front();
            } else if (!tray->dockedPids().empty() && !tray->panelShown() && sinceRemap.elapsed() > 4000) {
                tray->remapPanel();
                sinceRemap.restart();
            }
            return !icons.empty();
        }, 60000)) << "the status item docks in the panel: " << tray->dockedPids().size() << " asked to dock, panel shown "
                   << tray->panelShown();
        // One click, slow enough that the window opens before the button is up (the icon answers
        // the press), and the pointer stays there.
        rest = icon.center();
        session.server().xdotool({"mousemove", "--sync", QString::number(rest->x()), QString::number(rest->y())});
        // An icon docked a moment ago on a busy machine may not take the first press yet: pressed
        // again while nothing opened. The first opening of the window under the sanitizers on a
        // loaded machine takes long, and a second click would close what the first opens: the
        // first press gets the longest wait.
        bool opened = false;
        for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
            if (attempt > 0) session.server().xdotool({"mouseup", "1"});
            session.server().xdotool({"mousedown", "1"});
            opened = QTest::qWaitFor([&] { return mainWindowOf(session).has_value(); }, attempt == 0 ? 60000 : 15000);
        }
        ASSERT_TRUE(opened) << "the click opens the window";
        session.server().xdotool({"mouseup", "1"});
    } else {
        if (rest) session.server().xdotool({"mousemove", "--sync", QString::number(rest->x()), QString::number(rest->y())});
        ASSERT_TRUE(session.launchAgain());
    }
    const std::optional<Framed> fitted = settledMainWindow(session);
    ASSERT_TRUE(fitted) << "the main window shows and stands still";
    EXPECT_LT(fitted->client.height(), left.height() * c.scale) << "fitted to the screen";
    if (rest) {
        EXPECT_TRUE(fitted->frame.adjusted(0, -strip, 0, 0).contains(*rest)) << "the fitted window reaches where the pointer rests";
    }
    auto id = mainWindowOf(session);
    ASSERT_TRUE(id);
    QRect kept = left;
    if (c.moved) {
        dragFrame(session, *id, *fitted, titleBar(*fitted), QPoint(150, 40));
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedFrame(session) != left; }, 20000)) << "the user's move was not kept";
        const std::optional<Framed> after = settledMainWindow(session);
        ASSERT_TRUE(after);
        EXPECT_GT((after->client.topLeft() - fitted->client.topLeft()).manhattanLength(), 50) << "moved";
        kept = QRect(after->client.topLeft() / c.scale, left.size());
        EXPECT_EQ(storedFrame(session), kept) << "the new place with the user's size";
    }
    session.server().xdotool({"windowactivate", "--sync", QString::number(*id)});
    session.server().xdotool({"key", "ctrl+w"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mainWindowOf(session); }, 20000)) << "Ctrl+W closes it";
    EXPECT_EQ(storedFrame(session), kept) << "only what the user made is kept";

    if (c.mode) {
        ASSERT_TRUE(setMode(session, {1920, 1080}));
    }
    ASSERT_TRUE(session.restart({}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.shown().count(title(WidgetKind::clock)) == 1; }, 60000));
    ASSERT_TRUE(session.launchAgain());
    const std::optional<Framed> back = settledMainWindow(session);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->client, kept) << "where the user left it";

    // Moved by its title bar, then made smaller by the grip at its bottom right corner.
    id = mainWindowOf(session);
    ASSERT_TRUE(id);
    dragFrame(session, *id, *back, titleBar(*back), QPoint(150, -40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedFrame(session) != kept; }, 20000)) << "the user's move was not kept";
    const std::optional<Framed> moved = settledMainWindow(session);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedFrame(session) == moved->client; }, 20000)) << "kept as it stands";
    EXPECT_GT((moved->client.topLeft() - kept.topLeft()).manhattanLength(), 100);
    EXPECT_EQ(moved->client.size(), kept.size());

    dragFrame(session, *id, *moved, bottomRightGrip(*moved), QPoint(-100, -60));
    const std::optional<Framed> resized = settledMainWindow(session);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->client, QRect(moved->client.topLeft(), kept.size() - QSize(100, 60)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedFrame(session) == resized->client; }, 20000))
        << "the user's resize was not kept: " << testing::PrintToString(storedFrame(session));
}

}  // namespace

TEST(MainWindowScreens, AFittedFrameIsShownAndOnlyTheUsersFrameIsKept) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    const FittedCase cases[] = {
        {"a 1920 x 1080 panel at a scale of 2", 2, std::nullopt},
        {"a 1366 x 768 screen", 1, QSize(1366, 768)},
        {"1280 x 720, the pointer resting at the top of the screen", 1, QSize(1280, 720), std::nullopt, QPoint(640, 0)},
        {"1280 x 720, the fitted window moved by its title bar", 1, QSize(1280, 720), std::nullopt, std::nullopt, true},
    };
    for (const FittedCase& c : cases) fittedThenBack(c);
}

// A click on the status item's icon in a panel's tray opens the window fitted to a panel at a scale
// of 2, right up to the icon, where the pointer stays.
TEST(MainWindowScreens, AWindowOpenedFromTheTrayIconKeepsTheUsersFrame) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    const FittedCase cases[] = {
        {"a tray that reserves its strip of the screen", 2, std::nullopt, true},
        {"a tray that lies over the windows' room", 2, std::nullopt, false},
    };
    for (const FittedCase& c : cases) fittedThenBack(c);
}
