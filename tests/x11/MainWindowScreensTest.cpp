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
