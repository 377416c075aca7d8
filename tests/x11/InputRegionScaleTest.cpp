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
using kb::test::holds;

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

// The input shape of the one shown window of a session titled `title`; none while there is not
// exactly one.
std::optional<InputShape> inputShapeOf(test::ProgramSession& session, const QString& title) {
    std::optional<InputShape> found;
    for (const auto& w : session.windows().shownOf(session.pid())) {
        if (w.title != title) continue;
        if (found) return std::nullopt;
        found = InputShape{w.rect.size(), session.windows().shape(w.id, XCB_SHAPE_SK_INPUT)};
    }
    return found;
}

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

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.what);
        const QString name = title(k.widget.kind);
        // What a start on the widget's own screen gives: the body, at that screen's scale.
        std::optional<InputShape> expected;
        EXPECT_TRUE(holds([&] { return (expected = inputShapeOf(fresh, name)) == bodyOnly(k.widget, k.to); }))
            << "started with both monitors: " << (expected ? *expected : InputShape{});
        if (!expected) continue;

        test::ProgramSession& session = *sessions[i];
        std::optional<InputShape> seen;
        EXPECT_TRUE(holds([&] { return (seen = inputShapeOf(session, name)) == bodyOnly(k.widget, k.from); }))
            << "standing in at " << k.from << "x: " << (seen ? *seen : InputShape{});
        for (const QStringList& step : k.plug) ASSERT_TRUE(session.xrandr(step));
        ASSERT_TRUE(session.monitorsAre({"A", "B"}));
        EXPECT_TRUE(holds([&] { return (seen = inputShapeOf(session, name)) == expected; }))
            << "at " << k.to << "x: " << (seen ? *seen : InputShape{}) << "; a fresh start: " << *expected;
    }
}
