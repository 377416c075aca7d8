// Desktop widget windows on the private X server with openbox and a compositor: window manager
// states, stacking against another application's window, dragging with the real pointer,
// click-through margins and the widget list across a restart.
#include "main/core/AppSettings.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "main/widgets/WidgetRootView.h"
#include "platform/ScreenCoordinates.h"
#include "platform/view/Layout.h"
#include "platform/x11/X11.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/TestSupport.h"
#include "tests/x11/X11TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>

using namespace kb;

namespace {

using kb::test::ClickCounter;
using kb::test::hasState;
using kb::test::idOf;
using kb::test::stackIndex;
using kb::test::xdotool;

QStringList at(QPoint p) { return {QString::number(p.x()), QString::number(p.y())}; }

// Every position a window was moved to, whoever moved it.
class MoveLog : public QObject {
public:
    explicit MoveLog(QWidget* window) { window->installEventFilter(this); }
    QList<QPoint> positions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) positions << static_cast<QWidget*>(watched)->pos();
        return false;
    }
};

// Asks the window manager to move a window the way pagers and tools do (EWMH, source "user").
void requestMove(QWidget* w, QPoint to) {
    xcb_connection_t* c = x11::connection();
    const QByteArray name("_NET_MOVERESIZE_WINDOW");
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr);
    ASSERT_NE(atom, nullptr);
    const std::uint32_t xAndY = (1u << 8) | (1u << 9), fromUser = 2u << 12;
    x11::sendRootMessage(idOf(w), atom->atom, xAndY | fromUser, std::uint32_t(to.x()), std::uint32_t(to.y()));
    free(atom);
}

struct WidgetWindows : ::testing::Test {
    test::ScopedDefaults defaults;
    WidgetWindows() {
        AppSettings::shared().reload();
        AppSettings::shared().setClickToOpen(false);  // a click on a body must not start applications here
    }
    // Up where the widget put it, with its states and input shape: ready for the pointer.
    static bool shown(WidgetController* c) {
        return c && QTest::qWaitForWindowExposed(c->panel()) && QTest::qWaitFor([&] {
                   return hasState(c->panel(), x11::atoms().netWmStateSkipTaskbar);
               }) && test::standsAt(c->panel(), ScreenCoordinates::toQt(c->panel()->frameRect()).toRect());
    }
};

}  // namespace

TEST_F(WidgetWindows, StatesAndStackingFollowTheLayerAndThePin) {
    ASSERT_NE(x11::connection(), nullptr);
    const auto& a = x11::atoms();
    ClickCounter other;
    other.setGeometry(100, 100, 300, 200);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass, QPointF(700, 500));
    ASSERT_TRUE(shown(c));
    QWidget* panel = c->panel();
    EXPECT_TRUE(hasState(panel, a.netWmStateBelow));
    EXPECT_FALSE(hasState(panel, a.netWmStateAbove));
    EXPECT_TRUE(hasState(panel, a.netWmStateSkipPager));
    EXPECT_EQ(x11::property32(idOf(panel), a.netWmDesktop).value(0), 0xFFFFFFFFu);
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackIndex(panel) >= 0 && stackIndex(panel) < stackIndex(&other); }));

    c->togglePinned();
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasState(panel, a.netWmStateAbove) && !hasState(panel, a.netWmStateBelow); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackIndex(panel) > stackIndex(&other); }));
    EXPECT_EQ(x11::property32(idOf(panel), a.netWmDesktop).value(0), 0xFFFFFFFFu);

    // Edit mode floats every widget; leaving it puts the unpinned ones back on the desktop.
    c->togglePinned();
    manager.setEditing(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasState(panel, a.netWmStateAbove); }));
    manager.setEditing(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return hasState(panel, a.netWmStateBelow); }));
}

TEST_F(WidgetWindows, DragMovesTheWidgetAndTheListSurvivesARestart) {
    QPointF dragged;
    QUuid id;
    {
        WidgetManager manager;
        manager.load();
        WidgetController* c = manager.add(WidgetKind::memory, Skin::glass, QPointF(800, 500));
        ASSERT_TRUE(shown(c));
        const QPointF start = c->config().origin;
        id = c->config().id;
        const QRectF body = WidgetGeometry::bodyRectInPanel(c->config().size());
        const QPoint grab = test::onServer(c->panel(), body.center());
        xdotool(QStringList{"mousemove"} + at(grab) + QStringList{"mousedown", "1"});
        for (int step = 1; step <= 6; ++step) {
            xdotool(QStringList{"mousemove"} + at(grab + QPoint(20 * step, 12 * step)));
            QTest::qWait(30);  // a hand's pace
        }
        xdotool({"mouseup", "1"});
        // y up: a move down the screen lowers y.
        dragged = start + QPointF(120, -72);
        // A window manager that takes the press first can hold the pointer's events for seconds on
        // a busy machine.
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->config().origin == dragged; }, 20000))
            << c->config().origin.x() << "," << c->config().origin.y();
        const auto saved = WidgetConfig::decodeList(defaults.store().stringValue("widgets.v2")->toUtf8());
        ASSERT_TRUE(saved && saved->size() == 1);
        EXPECT_EQ(saved->front().origin, dragged);

        // With positions locked (and edit mode off) the same drag moves nothing.
        AppSettings::shared().setLocked(true);
        const QPoint again = test::onServer(c->panel(), body.center());
        test::ReleaseCount releases(c->panel());
        xdotool(QStringList{"mousemove"} + at(again) + QStringList{"mousedown", "1"});
        xdotool(QStringList{"mousemove"} + at(again + QPoint(80, 0)));
        QTest::qWait(100);  // a hand's pace
        xdotool({"mouseup", "1"});
        EXPECT_TRUE(QTest::qWaitFor([&] { return releases.count() == 1; }, 20000)) << "the drag never reached the widget";
        QTest::qWait(200);  // room for a move, which must not come
        EXPECT_EQ(c->config().origin, dragged);
        AppSettings::shared().setLocked(false);

    }
    WidgetManager restarted;
    restarted.load();
    ASSERT_EQ(restarted.controllers().size(), 1u);
    WidgetController* c = restarted.controllers().front().get();
    EXPECT_EQ(c->config().id, id);
    EXPECT_EQ(c->config().origin, dragged);
    ASSERT_TRUE(shown(c));
    EXPECT_EQ(c->widgetFrame().topLeft(), dragged);
}

// Only the user's own drags place a widget: a move of its window that the application did not
// start is undone and never saved.
TEST_F(WidgetWindows, MovesByOthersAreUndoneAndNeverSaved) {
    WidgetManager manager;
    manager.load();
    WidgetController* c = manager.add(WidgetKind::memory, Skin::glass, QPointF(800, 120));
    ASSERT_TRUE(shown(c));
    const auto stored = [&] { return defaults.store().stringValue("widgets.v2").value_or(QString()); };
    QPointF place;  // the user's
    auto settledAt = [&](const QPointF& shownAt, const QString& saved) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->widgetFrame().topLeft() == shownAt; }, 3000))
            << c->widgetFrame().x() << "," << c->widgetFrame().y();
        // The window is back there as the X server has it, and the window manager has seen it.
        EXPECT_TRUE(test::standsAt(c->panel(), ScreenCoordinates::toQt(c->panel()->frameRect()).toRect()));
        EXPECT_TRUE(test::windowManagerCaughtUp());
        QTest::qWait(300);  // room for another move or a save, which must not come
        EXPECT_EQ(c->widgetFrame().topLeft(), shownAt);
        EXPECT_EQ(c->config().origin, place);
        EXPECT_EQ(stored().toStdString(), saved.toStdString());
    };

    // Grown to 2× this near the bottom edge, the widget shows moved up the least that keeps it
    // whole on the screen; its place stays the user's, its top-left corner kept.
    const QRectF before = c->widgetFrame();
    c->setScale(WidgetScale::double_);
    const QRectF available = ScreenCoordinates::fromQt(QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_TRUE(available.contains(c->widgetFrame()));
    EXPECT_EQ(c->widgetFrame().y(), available.y());
    place = QPointF(before.x(), before.bottom() - c->config().size().height());  // y up: bottom() is the top edge
    EXPECT_EQ(c->config().origin, place);
    const QPointF shownAt = c->widgetFrame().topLeft();
    const QString saved = stored();
    ASSERT_TRUE(saved.contains(QString("[%1,%2]").arg(place.x()).arg(place.y())));
    settledAt(shownAt, saved);

    const QRectF body = WidgetGeometry::bodyRectInPanel(c->config().size());
    AppSettings::shared().setLocked(true);
    struct Case {
        const char* name;
        std::function<void()> move;
    };
    const Case cases[] = {
        {"Alt+drag by the window manager",
         [&] {
             const QPoint grab = test::onServer(c->panel(), body.center());
             xdotool(QStringList{"mousemove"} + at(grab) + QStringList{"keydown", "alt", "mousedown", "1"});
             for (int step = 1; step <= 6; ++step) {
                 xdotool(QStringList{"mousemove"} + at(grab + QPoint(-30 * step, -20 * step)));
                 QTest::qWait(30);  // a hand's pace
             }
             xdotool({"mouseup", "1", "keyup", "alt"});
         }},
        {"another client's XMoveWindow",
         [&] { xdotool({"windowmove", QString::number(idOf(c->panel())), "300", "200"}); }},
        {"_NET_MOVERESIZE_WINDOW", [&] { requestMove(c->panel(), QPoint(1200, 100)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QPoint before = c->panel()->pos();
        MoveLog log(c->panel());
        k.move();
        EXPECT_TRUE(QTest::qWaitFor([&] { return log.positions.size() > log.positions.count(before); }, 3000))
            << "the window was never moved";
        settledAt(shownAt, saved);
    }
    AppSettings::shared().setLocked(false);
}

TEST_F(WidgetWindows, ClickOnATransparentMarginReachesTheWindowBelow) {
    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass, QPointF(600, 500));
    c->togglePinned();  // above the ordinary window placed under it
    ASSERT_TRUE(shown(c));
    ClickCounter below;
    below.setWindowFlags(Qt::FramelessWindowHint);
    below.setGeometry(c->panel()->geometry().adjusted(-20, -20, 20, 20));
    below.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stackIndex(c->panel()) > stackIndex(&below); }));
    ASSERT_TRUE(test::screenCaughtUp({c->panel(), &below}));

    const QSizeF panel = WidgetGeometry::panelSize(c->config().size());
    // The left margin, then the body: only the margin's click reaches the window below.
    test::clickAt(c->panel()->mapToGlobal(QPoint(10, int(panel.height() / 2))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return below.clicks == 1; }, 2000));
    const QRectF body = WidgetGeometry::bodyRectInPanel(c->config().size());
    {
        // The body's click is the widget's: once it has it, none can come to the window below.
        test::ReleaseCount releases(c->panel());
        test::clickAt(c->panel()->mapToGlobal(body.center().toPoint()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return releases.count() == 1; }, 2000)) << "the body took no click";
    }
    EXPECT_EQ(below.clicks, 1);
    // A right click on the body opens the widget's menu and never moves the widget.
    QStringList menu;
    QTimer::singleShot(500, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            for (QAction* a : popup->actions()) menu << a->text();
            popup->close();
        }
    });
    const QPointF origin = c->config().origin;
    xdotool(QStringList{"mousemove"} + at(c->panel()->mapToGlobal(body.center().toPoint())) + QStringList{"click", "3"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !menu.isEmpty(); }, 3000));
    EXPECT_EQ(menu.value(0), QString("Widget Settings\u2026"));
    EXPECT_EQ(menu.value(1), QString("Open CPU App"));
    EXPECT_EQ(c->config().origin, origin);
    // Outside edit mode the toolbar strip lets clicks through as well.
    test::clickAt(c->panel()->mapToGlobal(QPoint(int(panel.width() / 2), 10)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return below.clicks == 2; }, 2000));
}

TEST_F(WidgetWindows, EditToolbarShowsOnHoverAndRemovesTheWidget) {
    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass, QPointF(900, 400));
    ASSERT_TRUE(shown(c));
    manager.setEditing(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasState(c->panel(), x11::atoms().netWmStateAbove); }));  // raised to edit
    const QRectF body = WidgetGeometry::bodyRectInPanel(c->config().size());
    xdotool(QStringList{"mousemove"} + at(c->panel()->mapToGlobal(body.center().toPoint())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->toolbarShown() && c->toolbarOpacity() == 1.0; }, 3000));
    // Over the strip the hover holds; a click on its first button removes the widget.
    const auto xmark = c->panel()->hostingView()->lastLayout().frame("xmark");
    ASSERT_TRUE(xmark);
    const QPoint onXmark = c->panel()->mapToGlobal(xmark->center().toPoint());
    xdotool(QStringList{"mousemove"} + at(onXmark));
    ASSERT_TRUE(test::pointerAt(onXmark));
    QTest::qWait(WidgetController::hoverEndMilliseconds + 150);  // room for the hover's end, which must not come
    EXPECT_TRUE(c->hovering());
    QPointer<WidgetController> weak(c);
    xdotool({"click", "1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return manager.controllers().empty() && !weak; }, 3000));
    EXPECT_EQ(defaults.store().stringValue("widgets.v2"), QString("[]"));
    manager.setEditing(false);
}

namespace {

// How much of the body's area the X server's copy of the window shows as the widget's view drew
// it (a window never drawn holds whatever the server left in it).
double drawnShare(WidgetController* c) {
    auto* panel = static_cast<WidgetPanel*>(c->panel());
    const QImage& picture = panel->hostingView()->picture();
    const QImage pixels = kb::test::serverPixels(idOf(panel), panel->size() * panel->devicePixelRatioF());
    if (pixels.isNull() || picture.isNull() || picture.size() != pixels.size()) return 0;
    const QRect body = WidgetGeometry::bodyRectInPanel(c->config().size()).toAlignedRect();
    int same = 0;
    for (int y = body.top(); y <= body.bottom(); ++y)
        for (int x = body.left(); x <= body.right(); ++x) same += pixels.pixel(x, y) == picture.pixel(x, y);
    return double(same) / std::max(1, body.width() * body.height());
}

}  // namespace

// Every widget window shows what it draws, whatever level it is made at: at start (from the stored
// list) and added while the program runs, on the desktop, above windows and pinned; and again
// after its level changes back.
TEST_F(WidgetWindows, EveryWidgetWindowIsDrawnAtEveryLevel) {
    struct Case {
        const char* name;
        WidgetLayer layer;
        bool pinned;
    };
    const Case cases[] = {
        {"desktop", WidgetLayer::desktop, false},
        {"on top", WidgetLayer::floating, false},
        {"pinned", WidgetLayer::desktop, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AppSettings::shared().setLayer(k.layer);
        {
            WidgetManager manager;
            manager.load();
            manager.removeAll();
            WidgetController* c = manager.add(WidgetKind::clock, Skin::glass, QPointF(600, 400));
            ASSERT_TRUE(shown(c));
            if (k.pinned) c->togglePinned();
            EXPECT_TRUE(QTest::qWaitFor([&] { return drawnShare(c) > 0.9; }, 3000)) << "added: " << drawnShare(c);
        }
        // The next start builds the window from the stored list.
        WidgetManager restarted;
        restarted.load();
        ASSERT_EQ(restarted.controllers().size(), 1u);
        WidgetController* c = restarted.controllers().front().get();
        ASSERT_TRUE(shown(c));
        EXPECT_EQ(c->config().pinned, k.pinned);
        EXPECT_TRUE(QTest::qWaitFor([&] { return drawnShare(c) > 0.9; }, 3000)) << "at start: " << drawnShare(c);
        // Back on the desktop (unpinned, the layer switched back) it is still drawn.
        if (k.pinned) c->togglePinned();
        AppSettings::shared().setLayer(WidgetLayer::desktop);
        restarted.applyLayer();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return hasState(c->panel(), x11::atoms().netWmStateBelow) && !hasState(c->panel(), x11::atoms().netWmStateAbove);
        }, 3000)) << "the window is not back on the desktop";
        EXPECT_TRUE(QTest::qWaitFor([&] { return drawnShare(c) > 0.9; }, 3000)) << "back: " << drawnShare(c);
        restarted.removeAll();
    }
}

// A menu that closes over a widget's window makes Qt send the widget an enter, even where the
// window takes no pointer (its clear margin), and no leave ever follows: after "Size" and its
// current size are chosen there and the pointer has gone, edit mode starts without the toolbar,
// which shows once the pointer is over the body.
TEST_F(WidgetWindows, HoverAfterAClosedSubmenuFollowsThePointer) {
    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass, QPointF(300, 300));
    c->setScale(WidgetScale::double_);
    ASSERT_TRUE(shown(c));
    const QRectF body = WidgetGeometry::bodyRectInPanel(c->config().size());
    // The size is chosen over the right margin: the submenu is moved there first.
    const QPoint choice = c->panel()->mapToGlobal(QPoint(int(body.right() + WidgetController::margin / 2), int(body.center().y())));
    int step = 0;
    QTimer driver;
    driver.setInterval(100);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup || step == 2) return;
        const QString wanted = step == 0 ? QStringLiteral("Size") : title(c->config().scale);
        for (QAction* a : popup->actions()) {
            if (a->text() != wanted || (step == 1 && !a->isChecked())) continue;
            QPoint where = popup->mapToGlobal(popup->actionGeometry(a).center());
            if (step == 1) {
                popup->move(popup->pos() + choice - where);
                where = choice;
                QTest::qWait(100);
            }
            test::clickAt(where);
            ++step;
            return;
        }
    });
    driver.start();
    xdotool(QStringList{"mousemove"} + at(c->panel()->mapToGlobal(body.center().toPoint())) + QStringList{"click", "3"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return step == 2 && !QApplication::activePopupWidget(); }, 5000));
    driver.stop();
    EXPECT_EQ(c->config().scale, WidgetScale::double_);

    xdotool(QStringList{"mousemove"} + at(choice + QPoint(400, 0)));
    QTest::qWait(WidgetController::hoverEndMilliseconds * 2);
    manager.setEditing(true);
    QTest::qWait(WidgetController::toolbarFadeMilliseconds * 2);
    EXPECT_FALSE(c->hovering());
    EXPECT_FALSE(c->toolbarShown());
    EXPECT_EQ(c->toolbarOpacity(), 0.0);

    xdotool(QStringList{"mousemove"} + at(c->panel()->mapToGlobal(body.center().toPoint())));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c->toolbarShown() && c->toolbarOpacity() == 1.0; }, 3000));
    manager.setEditing(false);
}

// In edit mode a widget at the screen's top edge, where "To Desktop" puts the first one, takes the
// pointer on its toolbar inside its top edge (beside a body narrower than the strip too), not on
// the strip above it that lies off the screen; dragged down, on the strip above it again.
TEST_F(WidgetWindows, TheEditToolbarTakesThePointerWhereItIsDrawn) {
    WidgetManager manager;
    WidgetController* c = manager.add(WidgetKind::cpu, Skin::glass);
    ASSERT_TRUE(shown(c));
    manager.setEditing(true);
    const QSizeF size = c->config().size();
    const QRectF body = WidgetGeometry::bodyRectInPanel(size);
    const QRectF above = WidgetGeometry::toolbarRectInPanel(size);
    const auto pixels = [&](const QRectF& r) {
        const double s = c->panel()->devicePixelRatioF();
        return QRegion(QRectF(r.topLeft() * s, r.size() * s).toAlignedRect());
    };
    const auto input = [&] { return test::shapeOf(idOf(c->panel()), XCB_SHAPE_SK_INPUT); };
    // The window takes the pointer on all of `strip` and nowhere on `elsewhere`.
    const auto takes = [&](const QRectF& strip, const QRectF& elsewhere) {
        return QTest::qWaitFor([&] {
            const QRegion in = input();
            return (pixels(strip) - in).isEmpty() && !in.intersects(pixels(elsewhere));
        }, 3000);
    };
    const QRectF inside = toolbarRect(*c);
    ASSERT_EQ(inside, above.translated(0, body.top())) << "added at the top edge";
    ASSERT_GT(inside.right(), body.right());  // the strip reaches past a body this narrow
    EXPECT_TRUE(takes(inside, above)) << "added at the top edge";

    c->panel()->setFrameRect(WidgetGeometry::panelFrame(QPointF(300, 300), size));
    c->dragEnded();
    EXPECT_EQ(toolbarRect(*c), above) << "dragged down";
    const QRectF besideBody(body.right(), inside.top(), inside.right() - body.right(), inside.height());
    EXPECT_TRUE(takes(above, besideBody)) << "dragged down";
    manager.setEditing(false);
}

namespace {

// The real pointer moved to `p` (Qt coordinates, in points on a screen of any scale).
void pointTo(QPointF p) {
    const QPointF pixels = p * qApp->devicePixelRatio();
    xdotool({"mousemove", QString::number(qRound(pixels.x())), QString::number(qRound(pixels.y()))});
}

// The size the toolbar's size button shows, and where, as the X server has the widget's window
// (Qt coordinates, points); empty before the window is drawn.
struct SizeButton {
    QString title;
    QRectF frame;
};
// Waits until the widget's window stands where the widget placed it, in the X server's pixels at the
// screen's scale, and takes the pointer there. False after 5 s.
bool standsInPlace(WidgetController* c) {
    const double scale = c->panel()->devicePixelRatioF();
    const QRectF placed = ScreenCoordinates::toQt(c->panel()->frameRect());
    return test::standsAt(c->panel(), QRectF(placed.topLeft() * scale, placed.size() * scale).toRect());
}

SizeButton sizeButton(WidgetController* c) {
    const view::Layout& l = c->panel()->hostingView()->lastLayout();
    const auto f = l.frame(QStringLiteral("size"));
    if (!f) return {};
    const QRect window = x11::windowRect(idOf(c->panel()));
    const QRectF frame = f->translated(QPointF(window.topLeft()) / c->panel()->devicePixelRatioF());
    for (const view::DumpEntry& e : l.dump())
        if (e.kind == QLatin1String("Text") && f->contains(e.rect)) return {e.text, frame};
    return {};
}

}  // namespace

// In edit mode clicks of the real pointer at one spot on the toolbar's size button step the widget
// through every size and back: each click changes the size and leaves the button under the pointer,
// beside the screen's right and bottom edges, where the widget grows to the left or up, as away
// from them. Positions are the X server's. Run on a screen at twice the scale by the next test. Set
// KB_RENDER_DIR to keep the screen around the widget at 2×.
TEST_F(WidgetWindows, ClicksAtOneSpotOnTheSizeButtonStepThroughEverySize) {
    if (const QString scale = qEnvironmentVariable("KB_TEST_SCALE"); !scale.isEmpty()) {
        ASSERT_EQ(qApp->devicePixelRatio(), scale.toDouble());
    }
    const QRectF v = ScreenCoordinates::fromQt(QGuiApplication::primaryScreen()->availableGeometry());  // y up
    const QSizeF medium(170, 170);
    struct Case {
        const char* where;
        QPointF origin;  // the body's at its medium size, y up
    } cases[] = {
        {"away from the edges", v.center() - QPointF(85, 85)},
        {"right edge", {v.right() - 16 - medium.width(), v.center().y()}},
        {"bottom edge", {v.center().x(), v.top() + 16}},  // y up: top() is the bottom edge
        {"bottom-right corner", {v.right() - 16 - medium.width(), v.top() + 16}},
    };
    WidgetManager manager;
    manager.setEditing(true);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.where);
        manager.removeAll();
        QPointer<WidgetController> c =
            manager.add(WidgetKind::cpu, Skin::glass, k.origin + QPointF(medium.width(), medium.height()) / 2);
        ASSERT_TRUE(c && QTest::qWaitForWindowExposed(c->panel()) && standsInPlace(c));
        ASSERT_EQ(c->widgetFrame(), QRectF(k.origin, medium));
        pointTo(c->panel()->mapToGlobal(WidgetGeometry::bodyRectInPanel(medium).center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return c->toolbarShown() && sizeButton(c).title == "100%"; }, 5000));
        const QPointF spot = sizeButton(c).frame.center();
        pointTo(spot);
        bool pushed = false;
        for (WidgetScale s : {WidgetScale::large, WidgetScale::huge, WidgetScale::double_, WidgetScale::small,
                              WidgetScale::medium}) {
            SCOPED_TRACE(rawValue(s).toStdString());
            xdotool({"click", "1"});
            ASSERT_TRUE(QTest::qWaitFor([&] { return !c || c->config().scale == s; }, 10000));
            ASSERT_TRUE(c) << "the click removed the widget";
            pushed = pushed || c->widgetFrame().topLeft() != c->config().origin;
            // Where the window stands and takes the pointer on the server, the button under the
            // pointer with the new size on it.
            ASSERT_TRUE(standsInPlace(c));
            EXPECT_TRUE(QTest::qWaitFor([&] {
                const SizeButton b = sizeButton(c);
                return b.title == title(s) && b.frame.contains(spot);
            }, 3000)) << sizeButton(c).title.toStdString() << " at " << sizeButton(c).frame.x() << ","
                      << sizeButton(c).frame.y() << ", the pointer at " << spot.x() << "," << spot.y();
            EXPECT_TRUE(c->toolbarShown());
            if (s == WidgetScale::double_) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return drawnShare(c) > 0.9; }, 3000)) << "drawn: " << drawnShare(c);
                ASSERT_TRUE(test::screenCaughtUp({c->panel()}));
                const QRect r = x11::windowRect(idOf(c->panel()));
                test::keep(c->panel()->screen()->grabWindow(0).toImage().copy(r.adjusted(-40, -40, 40, 40)),
                           QStringLiteral("size-button-x11-%1-%2x.png").arg(int(&k - cases)).arg(qApp->devicePixelRatio()));
            }
        }
        EXPECT_EQ(pushed, k.where != std::string_view("away from the edges"));
    }
    manager.setEditing(false);
}

// The same clicks on a screen at twice the scale (the scale is Qt's for the whole process): this
// program again, started with the scale set.
TEST_F(WidgetWindows, ClicksAtOneSpotOnTheSizeButtonAtTwiceTheScale) {
    EXPECT_TRUE(test::passesInOwnProcess("WidgetWindows.ClicksAtOneSpotOnTheSizeButtonStepThroughEverySize",
                                         {{"QT_SCALE_FACTOR", "2"}, {"KB_TEST_SCALE", "2"}}));
}
