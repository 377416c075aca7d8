// The main window of the program itself on laptop screens of a test's own X server with openbox:
// opened at a first launch on 1366 x 768, 1280 x 720 and a 1920 x 1080 panel at a scale of 2, and
// from a frame stored on 1920 x 1080 on a screen of 1280 x 720. The window manager's frame, title
// bar and all, lies on the screen, and every sidebar control with it (on the panel, smaller than
// the window's minimum, too). Read from the X server, as a user sees it; set KB_RENDER_DIR to keep
// pictures of the screens.
#include "main/core/WidgetKinds.h"
#include "main/window/MainView.h"
#include "main/window/MainWindowController.h"
#include "tests/support/KeptPictures.h"
#include "tests/x11/ProgramSession.h"

#include <QJsonObject>
#include <gtest/gtest.h>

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

}  // namespace

// A frame the user left at 201,100, 1398 x 920 on a 1920 x 1080 screen, then one start on a panel
// at a scale of 2, or on a 1366 x 768 screen: the window opens fitted there and closes without
// keeping that. Back on the 1920 x 1080 screen it opens where the user left it, and a move the user
// makes through the window manager's title bar is kept.
TEST(MainWindowScreens, AFittedFrameIsShownAndOnlyTheUsersFrameIsKept) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    const QRect left(201, 100, 1398, 920);
    const QJsonObject stored{{"x", left.x()}, {"y", left.y()}, {"width", left.width()}, {"height", left.height()}};
    struct Case {
        const char* name;
        int scale;
        std::optional<QSize> mode;
    } cases[] = {{"a 1920 x 1080 panel at a scale of 2", 2, std::nullopt}, {"a 1366 x 768 screen", 1, QSize(1366, 768)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ProgramSession session("1920x1080");
        ASSERT_TRUE(session.ready());
        if (c.mode) {
            ASSERT_TRUE(setMode(session, *c.mode));
        }
        QProcessEnvironment env;
        env.insert("QT_SCREEN_SCALE_FACTORS", QString::number(c.scale));
        const std::vector<WidgetConfig> widgets{WidgetConfig(WidgetKind::clock, Skin::glass, WidgetScale::small, QPointF(40, 40))};
        ASSERT_TRUE(session.start(widgets, env, {{MainWindowController::frameKey, stored}}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return session.shown().count(title(WidgetKind::clock)) == 1; }, 60000));
        ASSERT_TRUE(session.launchAgain());
        const std::optional<Framed> fitted = settledMainWindow(session);
        ASSERT_TRUE(fitted) << "the main window shows and stands still";
        EXPECT_LT(fitted->client.height(), left.height() * c.scale) << "fitted to the screen";
        const auto id = mainWindowOf(session);
        ASSERT_TRUE(id);
        session.server().xdotool({"windowactivate", "--sync", QString::number(*id)});
        session.server().xdotool({"key", "ctrl+w"});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !mainWindowOf(session); }, 20000)) << "Ctrl+W closes it";
        EXPECT_EQ(session.settings().value(MainWindowController::frameKey).toObject(), stored) << "the fitted frame kept";

        if (c.mode) {
            ASSERT_TRUE(setMode(session, {1920, 1080}));
        }
        ASSERT_TRUE(session.restart({}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return session.shown().count(title(WidgetKind::clock)) == 1; }, 60000));
        ASSERT_TRUE(session.launchAgain());
        const std::optional<Framed> back = settledMainWindow(session);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->client, left) << "where the user left it";

        // Moved by its title bar.
        const QPoint grab(back->client.center().x(), (back->frame.top() + back->client.top()) / 2);
        const auto to = [](QPoint p) { return QStringList{"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())}; };
        session.server().xdotool(to(grab));
        session.server().xdotool({"mousedown", "1"});
        for (int step = 1; step <= 8; ++step) session.server().xdotool(to(grab + QPoint(150, -40) * step / 8));
        session.server().xdotool({"mouseup", "1"});
        QRect moved;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QJsonObject f = session.settings().value(MainWindowController::frameKey).toObject();
            moved = QRect(f["x"].toInt(), f["y"].toInt(), f["width"].toInt(), f["height"].toInt());
            return moved != left;
        }, 20000)) << "the user's move was not kept";
        const std::optional<Framed> after = settledMainWindow(session);
        ASSERT_TRUE(after);
        EXPECT_EQ(moved, after->client) << "kept as it stands";
        EXPECT_GT((after->client.topLeft() - left.topLeft()).manhattanLength(), 100);
        EXPECT_EQ(after->client.size(), left.size());
    }
}
