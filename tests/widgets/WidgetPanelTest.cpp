// Click versus drag in a widget panel: small movements stay clicks, a drag moves the panel and
// never counts as a click, locked positions never move (and a drag there is no click either),
// other buttons never drag.
#include "main/widgets/WidgetPanel.h"

#include "platform/view/Layout.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace kb;

namespace {

struct PanelScene {
    WidgetPanel panel{QRectF(100, 100, 256, 232)};
    int taps = 0;
    int dragEnds = 0;
    QPointF grabLocal{120, 120};

    PanelScene() {
        panel.hostingView()->setContent([this] {
            return view::color(QColor(20, 20, 20)).contentShape(view::Shape::rect()).onTap([this] { ++taps; });
        });
        panel.onDragEnded = [this] { ++dragEnds; };
        panel.show();
        exposed = QTest::qWaitForWindowExposed(&panel);
        panel.hostingView()->grab();  // lays the content out, so it has its tap target
    }
    bool exposed = false;

    QPointF global(QPointF local) const { return panel.hostingView()->mapToGlobal(local.toPoint()); }
    void send(QEvent::Type type, QPointF globalPos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF local = globalPos - QPointF(panel.hostingView()->mapToGlobal(QPoint(0, 0)));
        QMouseEvent e(type, local, globalPos, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(panel.hostingView(), &e);
    }
    // A press at the grab point, moves by each offset, and a release where the pointer ended.
    void gesture(const std::vector<QPointF>& moves, Qt::MouseButton button = Qt::LeftButton) {
        const QPointF start = global(grabLocal);
        send(QEvent::MouseButtonPress, start, button, button);
        QPointF at = start;
        for (QPointF d : moves) {
            at = start + d;
            send(QEvent::MouseMove, at, Qt::NoButton, button);
        }
        send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
};

}  // namespace

TEST(WidgetPanel, ClickVersusDrag) {
    PanelScene s;
    ASSERT_TRUE(s.exposed);
    const QPoint home = s.panel.pos();

    // Up to 3 points of travel: a click, in place.
    s.gesture({{1, 1}, {2, 2}, {3, 0}});
    EXPECT_EQ(s.taps, 1);
    EXPECT_EQ(s.dragEnds, 0);
    EXPECT_EQ(s.panel.pos(), home);

    // 3.1 points: a drag; the panel follows from where it started and the content sees no click.
    s.gesture({{3.1, 0}, {40, 25}});
    EXPECT_EQ(s.taps, 1);
    EXPECT_EQ(s.dragEnds, 1);
    EXPECT_EQ(s.panel.pos(), home + QPoint(40, 25));

    // Locked: the panel stays. A press that travelled is no click, even released where it began;
    // one that stayed within 3 points is.
    s.panel.isLocked = [] { return true; };
    s.panel.hostingView()->grab();
    s.gesture({{30, 0}, {0, 0}});
    EXPECT_EQ(s.panel.pos(), home + QPoint(40, 25));
    EXPECT_EQ(s.dragEnds, 1);
    EXPECT_EQ(s.taps, 1);
    s.gesture({{2, 2}});
    EXPECT_EQ(s.taps, 2);
    s.panel.isLocked = [] { return false; };

    // Unlocked again: a click is a click, and a drag moves the panel.
    s.gesture({});
    EXPECT_EQ(s.taps, 3);
    s.gesture({{-40, -25}});
    EXPECT_EQ(s.taps, 3);
    EXPECT_EQ(s.dragEnds, 2);
    EXPECT_EQ(s.panel.pos(), home);

    // The right button never drags.
    s.gesture({{60, 60}}, Qt::RightButton);
    EXPECT_EQ(s.panel.pos(), home);
    EXPECT_EQ(s.dragEnds, 2);

    // Frames are kept within what X11 can hold.
    s.panel.setFrameRect(QRectF(1e9, -1e9, 256, 232));
    EXPECT_LE(std::abs(s.panel.x()), 32767);
    EXPECT_LE(std::abs(s.panel.y()), 32767);
}
