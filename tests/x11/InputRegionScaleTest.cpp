// Where a widget takes clicks after its window moves to a screen of another scale, the program
// itself running on an X server of the test's own (screen scales are Qt's for the whole process):
// the window's input shape, as the X server holds it, is the one a start on that screen gives.
#include "main/core/WidgetConfig.h"
#include "main/core/WidgetKinds.h"
#include "main/widgets/WidgetGeometry.h"
#include "tests/x11/ProgramSession.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <optional>

using namespace kb;

namespace {

const QStringList kMonitorA = {"--setmonitor", "A", "1920/508x1080/286+0+0", "screen"};
const QStringList kMonitorB = {"--setmonitor", "B", "1280/338x1024/270+1920+0", "none"};
const QStringList kOnlyMonitorB = {"--setmonitor", "B", "1280/338x1024/270+1920+0", "screen"};

// What the X server holds for a widget's window: its size in pixels and its input shape (window
// coordinates).
struct InputShape {
    QSize size;
    QRegion input;
    bool operator==(const InputShape&) const = default;
};

std::ostream& operator<<(std::ostream& out, const InputShape& s) {
    out << s.size.width() << "x" << s.size.height() << " taking clicks on";
    for (const QRect& r : s.input) out << " " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out;
}

// The input shapes of a session's windows by title, read on a connection of the test's own.
class InputShapes {
public:
    explicit InputShapes(test::ProgramSession& session) : session_(session) {
        const x11::OwnConnection own = x11::connectOwn(session.server().display().toLocal8Bit().constData());
        c_ = own.connection;
        if (!c_) return;
        for (auto [name, atom] : {std::pair{"_NET_WM_NAME", &name_}, std::pair{"UTF8_STRING", &utf8_}}) {
            x11::Reply<xcb_intern_atom_reply_t> r(
                xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr));
            *atom = r ? r->atom : XCB_NONE;
        }
    }
    ~InputShapes() {
        if (c_) xcb_disconnect(c_);
    }
    InputShapes(const InputShapes&) = delete;
    InputShapes& operator=(const InputShapes&) = delete;

    // The shown window titled `title`; none while there is not exactly one.
    std::optional<InputShape> of(const QString& title) {
        std::optional<InputShape> found;
        for (const auto& [w, rect] : session_.windows().windowsOf(session_.pid())) {
            if (titleOf(w) != title || !viewable(w)) continue;
            if (found) return std::nullopt;
            found = InputShape{rect.size(), test::shapeOn(c_, w, XCB_SHAPE_SK_INPUT)};
        }
        return found;
    }

private:
    QString titleOf(xcb_window_t w) {
        x11::Reply<xcb_get_property_reply_t> r(
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, name_, utf8_, 0, 1024), nullptr));
        if (!r || r->format != 8) return {};
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                                 xcb_get_property_value_length(r.get()));
    }
    bool viewable(xcb_window_t w) {
        x11::Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    test::ProgramSession& session_;
    xcb_connection_t* c_ = nullptr;
    xcb_atom_t name_ = XCB_NONE, utf8_ = XCB_NONE;
};

// `kind` remembered on `display` at `offset` from its origin.
WidgetConfig remembered(WidgetKind kind, const QString& display, QPointF offset) {
    WidgetConfig widget(kind, Skin::glass, WidgetScale::medium, offset);
    widget.display = display;
    widget.displayOffset = offset;
    return widget;
}

// A widget's window out of edit mode at `scale`: its pixel size, and its body alone taking clicks.
InputShape bodyOnly(const WidgetConfig& widget, int scale) {
    const QRect body = WidgetGeometry::bodyRectInPanel(widget.size()).toAlignedRect();
    return {WidgetGeometry::panelSize(widget.size()).toSize() * scale,
            QRegion(QRect(body.topLeft() * scale, body.size() * scale))};
}

// Whether `condition` comes to hold and keeps holding over every look for a second, within 60 s:
// Qt may resize or move a window again after it showed.
template <typename F>
bool holds(F condition) {
    QElapsedTimer since;
    return QTest::qWaitFor([&] {
        if (!condition()) since.invalidate();
        else if (!since.isValid()) since.start();
        return since.isValid() && since.elapsed() >= 1000;
    }, 60000);
}

}  // namespace

// A widget standing in on the one screen there is, at that screen's scale, goes to its own monitor
// of another scale when that is plugged in: the window takes clicks on its body there, as the same
// widget started with both monitors present does, not on the pixels of the scale it left (a
// quarter of the body from 1x to 2x; a dead band along the body's top and left and clicks caught
// in the clear margins from 2x to 1x).
TEST(InputRegionScale, AWidgetTakesClicksOnItsBodyAfterMovingToAScreenOfAnotherScale) {
    if (!QFile::exists(test::appBinary())) GTEST_SKIP() << "the application is not built";
    struct Case {
        const char* what;
        WidgetConfig widget;
        QStringList atStart;      // the one monitor present at the start
        QList<QStringList> plug;  // xrandr steps to both
        int from, to;             // scales
    };
    const Case cases[] = {
        {"B's widget, B plugged in at 2x", remembered(WidgetKind::clock, "B", {20, 300}), kMonitorA, {kMonitorB}, 1, 2},
        {"A's widget, A plugged in at 1x", remembered(WidgetKind::cpu, "A", {400, 300}), kOnlyMonitorB,
         {{"--delmonitor", "B"}, kMonitorA, kMonitorB}, 2, 1},
    };
    const QProcessEnvironment env = [] {
        QProcessEnvironment e;
        e.insert("QT_SCREEN_SCALE_FACTORS", "A=1;B=2");
        return e;
    }();

    // Every widget started with both monitors present, beside one session a case: all at once.
    test::ProgramSession fresh("3200x1080");
    std::vector<std::unique_ptr<test::ProgramSession>> sessions;
    ASSERT_TRUE(fresh.ready());
    ASSERT_TRUE(fresh.xrandr(kMonitorA) && fresh.xrandr(kMonitorB));
    ASSERT_TRUE(fresh.monitorsAre({"A", "B"}));
    std::vector<WidgetConfig> all;
    for (const Case& k : cases) all.push_back(k.widget);
    ASSERT_TRUE(fresh.start(all, env));
    for (const Case& k : cases) {
        auto& session = *sessions.emplace_back(std::make_unique<test::ProgramSession>("3200x1080"));
        ASSERT_TRUE(session.ready());
        ASSERT_TRUE(session.xrandr(k.atStart));
        ASSERT_TRUE(session.monitorsAre({k.atStart[1]}));
        ASSERT_TRUE(session.start({k.widget}, env));
    }

    InputShapes freshShapes(fresh);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.what);
        const QString name = title(k.widget.kind);
        // What a start on the widget's own screen gives: the body, at that screen's scale.
        std::optional<InputShape> expected;
        EXPECT_TRUE(holds([&] { return (expected = freshShapes.of(name)) == bodyOnly(k.widget, k.to); }))
            << "started with both monitors: " << (expected ? *expected : InputShape{});
        if (!expected) continue;

        test::ProgramSession& session = *sessions[i];
        InputShapes shapes(session);
        std::optional<InputShape> seen;
        EXPECT_TRUE(holds([&] { return (seen = shapes.of(name)) == bodyOnly(k.widget, k.from); }))
            << "standing in at " << k.from << "x: " << (seen ? *seen : InputShape{});
        for (const QStringList& step : k.plug) ASSERT_TRUE(session.xrandr(step));
        ASSERT_TRUE(session.monitorsAre({"A", "B"}));
        EXPECT_TRUE(holds([&] { return (seen = shapes.of(name)) == expected; }))
            << "at " << k.to << "x: " << (seen ? *seen : InputShape{}) << "; a fresh start: " << *expected;
    }
}
