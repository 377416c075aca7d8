// Edit mode's backdrops on the private X server: one per screen under the floating widgets, its hint
// over them, and every way out (Escape, a click on an empty place, Done) ends edit mode; a click on
// the hint outside Done does not. The desktop's docks stay out of them: shown undimmed and clickable.
#include "main/app/AppDelegate.h"
#include "main/core/AppSettings.h"
#include "main/settings/WidgetSettingsView.h"
#include "main/themes/Themes.h"
#include "main/widgets/EditBackdrops.h"
#include "main/widgets/StatusMenu.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "main/window/MainWindowController.h"
#include "platform/ScreenCoordinates.h"
#include "platform/x11/X11.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/KeptMainWindowState.h"
#include "tests/x11/TwoMonitors.h"
#include "tests/x11/X11TestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace kb;

namespace {

using kb::test::ClickCounter;
using kb::test::idOf;
using kb::test::stackIndex;
using kb::test::xdotool;

struct EditBackdropsX11 : ::testing::Test {
    test::ScopedDefaults defaults;
    EditBackdropsX11() {
        AppSettings::shared().reload();
        AppSettings::shared().setClickToOpen(false);
        EditBackdrops::install();
    }
    ~EditBackdropsX11() override {
        WidgetManager::shared().setEditing(false);
        WidgetManager::shared().removeAll();
    }

    static bool enter() {
        WidgetManager::shared().setEditing(true);
        const auto& list = EditBackdrops::windows();
        if (list.empty()) return false;
        EditBackdropWindow* main = list.front().get();
        return QTest::qWaitForWindowExposed(main) &&
               QTest::qWaitFor([main] { return QApplication::activeWindow() == main; }, 3000);
    }
    static bool left() {
        return QTest::qWaitFor([] { return !AppSettings::shared().editing() && EditBackdrops::windows().empty(); }, 3000);
    }
    static void click(QPoint global) { test::clickAt(global); }
    // The composited screen's colour at a point.
    static QColor seen(QPoint global) {
        return QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0);
    }
    // Whether the screen shows `hint`'s Done button as the hint draws it: its opaque inside, pixel
    // by pixel, whatever lies beneath it.
    static bool doneSeen(EditHintWindow* hint) {
        const QRect inside = EditHintWindow::doneRect(hint->compact()).toAlignedRect().adjusted(3, 3, -3, -3);
        QImage drawn(hint->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter p(&drawn);
        EditHintWindow::paintHint(p, {0, 0}, hint->compact());
        p.end();
        const QPoint at = hint->mapToGlobal(inside.topLeft());
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), inside.width(), inside.height()).toImage();
        if (shown.size() != inside.size()) return false;
        int alike = 0;
        for (int y = 0; y < inside.height(); ++y)
            for (int x = 0; x < inside.width(); ++x) {
                const QColor a = shown.pixelColor(x, y), b = drawn.pixelColor(inside.topLeft() + QPoint(x, y));
                alike += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
            }
        return alike >= inside.width() * inside.height() * 95 / 100;
    }
};

// A panel of the desktop: an EWMH dock window painted one flat colour, counting its clicks.
class Dock : public ClickCounter {
public:
    explicit Dock(const QRect& at) {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(at);
        // Written before the first map, as panels do (Qt's own dock attribute keeps its other types first).
        xcb_connection_t* c = x11::connection();
        const QByteArray name("_NET_WM_WINDOW_TYPE_DOCK");
        x11::Reply<xcb_intern_atom_reply_t> dock(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr));
        const xcb_atom_t type = dock ? dock->atom : XCB_NONE;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(winId()), x11::atoms().netWmWindowType, XCB_ATOM_ATOM, 32,
                            1, &type);
    }
    static inline const QColor colour{0, 200, 90};

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour); }
};

// The X screen shown as a 1366 x 768 laptop's (or one of `size`) while it lives (when `on`), whole
// again after.
class LaptopScreen {
public:
    explicit LaptopScreen(bool on, QSize size = {1366, 768}) : on_(on) {
        // About 96 dots an inch, in millimetres.
        const QString monitor = QStringLiteral("%1/%2x%3/%4+0+0")
                                    .arg(size.width())
                                    .arg(qRound(size.width() * 25.4 / 96))
                                    .arg(size.height())
                                    .arg(qRound(size.height() * 25.4 / 96));
        ok_ = !on_ || (test::TwoMonitors::xrandr({"--setmonitor", "*LAP", monitor, "screen"}) &&
                       QTest::qWaitFor([size] { return test::TwoMonitors::shows({{"LAP", QRect(QPoint(0, 0), size)}}); }, 10000));
    }
    ~LaptopScreen() {
        if (!on_) return;
        test::TwoMonitors::xrandr({"--delmonitor", "LAP"});
        const QRect root = x11::windowRect(x11::rootWindow());
        EXPECT_TRUE(QTest::qWaitFor([&] { return test::TwoMonitors::shows({{"screen", root}}); }, 10000));
    }
    LaptopScreen(const LaptopScreen&) = delete;
    LaptopScreen& operator=(const LaptopScreen&) = delete;
    bool ok() const { return ok_; }

private:
    bool on_;
    bool ok_ = false;
};

}  // namespace

TEST_F(EditBackdropsX11, BackdropsLieUnderTheWidgetsAndEveryWayOutEndsEditMode) {
    WidgetController* c = WidgetManager::shared().add(WidgetKind::cpu, Skin::glass, QPointF(900, 500));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c->panel()));

    ASSERT_TRUE(enter());
    const auto& list = EditBackdrops::windows();
    ASSERT_EQ(list.size(), static_cast<size_t>(QGuiApplication::screens().size()));
    EditBackdropWindow* main = list.front().get();
    // The whole screen but its top row (a borderless window filling it would count as fullscreen).
    EXPECT_EQ(main->geometry(), QGuiApplication::primaryScreen()->geometry().adjusted(0, 1, 0, 0));
    EXPECT_TRUE(x11::property32(idOf(main), x11::atoms().netWmState).contains(x11::atoms().netWmStateAbove));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackIndex(main) >= 0 && stackIndex(main) < stackIndex(c->panel()); }, 3000))
        << stackIndex(main) << " " << stackIndex(c->panel());
    // Entering twice makes no second set.
    WidgetManager::shared().setEditing(true);
    EXPECT_EQ(EditBackdrops::windows().size(), list.size());

    xdotool({"key", "Escape"});
    EXPECT_TRUE(left());

    // A click on an empty place.
    ASSERT_TRUE(enter());
    click(QPoint(60, 60));
    EXPECT_TRUE(left());

    // A click on the hint beside Done does nothing; Done ends it.
    ASSERT_TRUE(enter());
    main = EditBackdrops::windows().front().get();
    EditHintWindow* hint = main->hint();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(hint));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackIndex(main) >= 0 && stackIndex(main) < stackIndex(hint); }, 3000));
    {
        test::ReleaseCount releases(hint);
        click(hint->mapToGlobal(QPoint(30, hint->height() / 2)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return releases.count() == 1; }, 2000)) << "the hint took no click";
    }
    QTest::qWait(300);  // room for the end of edit mode, which must not come
    ASSERT_TRUE(AppSettings::shared().editing());  // else the hint is gone
    click(hint->mapToGlobal(EditHintWindow::doneRect().center()).toPoint());
    EXPECT_TRUE(left());
}

// Widgets over the hint's first spot (neon's preset on a laptop screen, as users met it), or over
// every spot: the hint is over them all, clear of them where the screen has room, and its Done button
// is seen and clicked. Set KB_RENDER_DIR to keep the screens.
TEST_F(EditBackdropsX11, TheHintAndDoneStayOverTheWidgets) {
    struct Case {
        const char* name;
        bool laptop;  // a 1366 × 768 screen
        bool roomLeft;
    } cases[] = {
        {"neon's preset on a laptop", true, true},
        {"a widget on every spot", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LaptopScreen laptop(c.laptop);
        ASSERT_TRUE(laptop.ok());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const std::vector<QRectF> spots = EditBackdrops::hintSpots(screen, EditHintWindow::capsuleSize());
        if (c.laptop) {
            ASSERT_TRUE(Themes::applyPreset(Skin::neon, false, nullptr, WidgetManager::shared()));
        } else {
            for (const QRectF& spot : spots)
                WidgetManager::shared().add(WidgetKind::calendar, Skin::glass, ScreenCoordinates::pointFromQt(spot.center(), screen));
        }
        std::vector<QRectF> bodies;
        QList<QWidget*> panels;
        for (const auto& w : WidgetManager::shared().controllers()) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w->panel()));
            bodies.push_back(ScreenCoordinates::toQt(w->widgetFrame()));
            panels.push_back(w->panel());
        }
        const auto covers = [&](const QRectF& r) {
            return std::any_of(bodies.begin(), bodies.end(), [&](const QRectF& b) { return b.intersects(r); });
        };
        ASSERT_TRUE(covers(spots.front())) << "the widgets leave the first spot free";
        ASSERT_TRUE(enter());
        EditHintWindow* hint = EditBackdrops::windows().front()->hint();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(hint));
        const auto above = [&] {
            const int at = stackIndex(hint);
            return std::all_of(panels.begin(), panels.end(), [&](QWidget* p) { return stackIndex(p) >= 0 && stackIndex(p) < at; });
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return above() && test::windowManagerCaughtUp() && above(); }, 10000))
            << "a widget lies over the hint";
        EXPECT_TRUE(screen.contains(hint->geometry()));
        EXPECT_EQ(covers(hint->geometry()), !c.roomLeft) << "the hint at " << hint->x() << ", " << hint->y();
        // Done as the screen shows it: its light fill, under the label, whatever lies beneath.
        const QPoint done = hint->mapToGlobal(EditHintWindow::doneRect().center()).toPoint();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QColor fill = seen(done + QPoint(0, 9));
            return fill.red() > 220 && fill.green() > 210 && fill.blue() > 190;
        }, 10000)) << "Done is not seen";
        test::keep(QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(screen),
                   QStringLiteral("x11-edit-hint-%1.png").arg(c.laptop ? "neon-laptop" : "every-spot"));
        click(done);
        EXPECT_TRUE(left());
        WidgetManager::shared().removeAll();
    }
}

// Windows of ours that come while editing, over the place the hint took: a widget's settings (a
// pop-up, which holds the pointer), also on a screen of 960 x 540 points (a 1920 x 1080 panel at a
// scale of 2), the main window brought up by a theme file handed over (as a later launch does) on
// neon's preset on a laptop. The hint makes way for the pop-up, in its compact form where the whole
// one finds no room beside it, and for the main window as far as neon leaves room, lying over it;
// Done is seen on the screen and ends edit mode. Set KB_RENDER_DIR to keep the screens.
TEST_F(EditBackdropsX11, TheHintAndDoneStayInSightOverOurOwnWindows) {
    const WidgetManager::Hooks hooks = WidgetManager::shared().hooks;
    WidgetManager::shared().hooks.makeSettingsView = &WidgetSettingsView::forController;
    struct Case {
        const char* name;
        const char* picture;
        std::optional<QSize> screen;         // the X screen shown as one of this size
        bool popUp;                          // the hint cannot lie over it: it makes way
        bool compact;                        // and takes its compact form to do so
        std::function<void()> setUp;         // the widgets, before edit mode
        std::function<QWidget*()> bringUp;  // while editing, once the hint is placed: the window that came
    };
    const QSizeF capsule = EditHintWindow::capsuleSize();
    const auto openSettings = [] {
        WidgetController* c = WidgetManager::shared().controllers().front().get();
        c->showSettings();
        QWidget* view = nullptr;
        const bool shown = QTest::qWaitFor([&] { return (view = QApplication::activePopupWidget()) && QTest::qWaitForWindowExposed(view); }, 10000);
        return shown ? view : nullptr;
    };
    const Case cases[] = {
        {"a widget's settings over the hint", "settings", std::nullopt, true, false,
         [&] {
             // Above the hint's first spot and left of its middle: its settings open beside it, over the spot.
             const QRect screen = QGuiApplication::primaryScreen()->geometry();
             const QRectF spot = EditBackdrops::hintSpots(screen, capsule).front();
             const QPointF centre(spot.center().x() - 100, spot.top() - EditBackdrops::kHintGap - 10 - 85);
             WidgetManager::shared().add(WidgetKind::clock, Skin::glass, ScreenCoordinates::pointFromQt(centre, screen));
         },
         openSettings},
        // A clock at the top left; its settings, as tall as the screen, open beside it over the
        // middle, leaving less room on either side than the whole hint takes.
        {"a widget's settings on a 960 x 540 screen", "settings-960x540", QSize(960, 540), true, true,
         [] {
             const QRect screen = QGuiApplication::primaryScreen()->geometry();
             WidgetManager::shared().add(WidgetKind::clock, Skin::glass, ScreenCoordinates::pointFromQt(QPointF(170, 110), screen));
         },
         openSettings},
        {"the main window brought up by a theme file handed over on neon", "main-window", QSize(1366, 768), false, false,
         [] { Themes::applyPreset(Skin::neon, false, nullptr, WidgetManager::shared()); },
         [] {
             AppDelegate delegate;
             MainWindowController::installShellLinks();
             delegate.openFiles({QFile::encodeName(test::fixture(QStringLiteral("themes/desk.kestrelboard")))});
             MainWindowController& main = MainWindowController::shared();
             const bool shown = QTest::qWaitFor([&] { return main.isVisible() && QTest::qWaitForWindowExposed(main.window()); }, 10000);
             return shown ? static_cast<QWidget*>(main.window()) : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LaptopScreen laptop(c.screen.has_value(), c.screen.value_or(QSize()));
        ASSERT_TRUE(laptop.ok());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const test::KeptMainWindowState kept;
        c.setUp();
        for (const auto& w : WidgetManager::shared().controllers()) ASSERT_TRUE(QTest::qWaitForWindowExposed(w->panel()));
        ASSERT_TRUE(enter());
        EditHintWindow* hint = EditBackdrops::windows().front()->hint();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(hint));
        ASSERT_TRUE(QTest::qWaitFor([&] { return doneSeen(hint); }, 10000));
        const QRect before = hint->geometry();

        QPointer<QWidget> came = c.bringUp();
        ASSERT_TRUE(came);
        EXPECT_TRUE(came->frameGeometry().intersects(before)) << "the window leaves the hint's place free";
        // Placed again once the window came: clear of a pop-up; over as little of the main window as
        // neon leaves room for, and stacked over it.
        const auto under = [&](const QRect& r) {
            const QRect part = r & came->frameGeometry();
            return part.width() * part.height();
        };
        if (c.popUp)
            EXPECT_TRUE(QTest::qWaitFor([&] { return under(hint->geometry()) == 0; }, 10000)) << "the hint stays under it";
        else
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return under(hint->geometry()) < under(before) && stackIndex(came) >= 0 && stackIndex(came) < stackIndex(hint);
            }, 10000)) << "the hint stays where it was, or lies under the window";
        EXPECT_EQ(hint->compact(), c.compact);
        EXPECT_TRUE(screen.contains(hint->geometry()));
        const bool doneShown = QTest::qWaitFor([&] { return doneSeen(hint); }, 10000);
        EXPECT_TRUE(doneShown) << "Done is not seen";
        test::keep(QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(screen),
                   QStringLiteral("x11-edit-hint-over-%1.png").arg(QLatin1String(c.picture)));
        // A click where Done is hidden would reach what covers it (a menu of the settings, which
        // would hold the test in its own loop).
        if (doneShown) {
            click(hint->mapToGlobal(EditHintWindow::doneRect(hint->compact()).center()).toPoint());
            EXPECT_TRUE(left());
        }
        WidgetManager::shared().setEditing(false);

        if (came) came->close();
        WidgetManager::shared().removeAll();
    }
    WidgetManager::shared().hooks = hooks;
}

// A dock along the bottom edge (the tray's panel) is cut out of the backdrop: it shows undimmed and
// takes its clicks while edit mode stays on; beside it the backdrop dims and ends edit mode. A dock
// that comes while editing is cut out as well.
TEST_F(EditBackdropsX11, DocksStayOutOfTheBackdrop) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    Dock dock(QRect(screen.center().x() - 200, screen.bottom() - 31, 400, 32));
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen(dock.geometry().center()) == Dock::colour; }, 10000));
    const QPoint beside = dock.geometry().center() - QPoint(300, 0);
    // A light window of another application there, so the dimming shows whatever the root shows
    // (a black root picture looks the same dimmed).
    QWidget ground;
    ground.setWindowFlags(Qt::FramelessWindowHint);
    ground.setGeometry(QRect(beside - QPoint(60, 60), QSize(120, 120)));
    ground.setStyleSheet(QStringLiteral("background: white"));
    ground.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ground));
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen(beside) == QColor(Qt::white); }, 10000));
    const QColor open = seen(beside);

    ASSERT_TRUE(enter());
    EditBackdropWindow* main = EditBackdrops::windows().front().get();
    EXPECT_EQ(main->mask(), EditBackdropWindow::shapeWithout(main->geometry(), {dock.geometry()}));
    // The stacking is the window manager's: whatever it is, the dock is seen and clicked.
    // The compositor's picture: on a busy machine it can take a while.
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen(beside) != open; }, 10000));  // dimmed
    EXPECT_EQ(seen(dock.geometry().center()), Dock::colour);
    click(dock.geometry().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return dock.clicks == 1; }, 2000));
    QTest::qWait(300);  // room for the end of edit mode, which must not come
    EXPECT_TRUE(AppSettings::shared().editing());

    // A second dock, on the left edge, started while editing; the backdrop raised over it again.
    Dock late(QRect(screen.left(), screen.center().y() - 150, 40, 300));
    late.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&late));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return main->mask() == EditBackdropWindow::shapeWithout(main->geometry(), {dock.geometry(), late.geometry()});
    }, 3000));
    main->raise();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackIndex(main) > stackIndex(&late); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen(late.geometry().center()) == Dock::colour; }, 10000));
    click(late.geometry().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return late.clicks == 1; }, 2000));
    EXPECT_TRUE(AppSettings::shared().editing());

    click(beside);
    EXPECT_TRUE(left());
    EXPECT_EQ(dock.clicks, 1);
}

TEST(EditBackdropShape, DocksOnTheScreenAreLeftOut) {
    const QRect window(1920, 1, 1280, 799);  // a second screen's backdrop, one row short
    struct Case {
        std::vector<QRect> docks;
        QRegion shape;
    } cases[] = {
        {{}, QRegion(0, 0, 1280, 799)},
        // A panel along the top edge of the screen: its part below the window's first row.
        {{QRect(1920, 0, 1280, 28)}, QRegion(0, 0, 1280, 799) - QRegion(0, 0, 1280, 27)},
        // A dock at the bottom, and one on the other screen, which leaves this one whole.
        {{QRect(2400, 760, 300, 40), QRect(0, 1040, 1920, 40)}, QRegion(0, 0, 1280, 799) - QRegion(480, 759, 300, 40)},
        // A dock reaching across both screens: only its part on this one.
        {{QRect(1800, 300, 200, 50)}, QRegion(0, 0, 1280, 799) - QRegion(0, 299, 80, 50)},
    };
    for (const Case& c : cases) EXPECT_EQ(EditBackdropWindow::shapeWithout(window, c.docks), c.shape) << c.docks.size();
}
