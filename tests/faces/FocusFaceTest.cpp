#include "main/faces/FocusFace.h"
#include "main/skins/SkinRegistry.h"
#include "main/services/FocusTimer.h"
#include "platform/view/Layout.h"
#include "../services/ServiceTestSupport.h"
#include "../support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace {

std::unique_ptr<FocusTimer> makeTimer(int focusMinutes = 25) {
    return std::make_unique<FocusTimer>([focusMinutes] { return FocusTimer::Settings{.focusMinutes = focusMinutes}; },
                                        nullptr, nullptr);
}

}  // namespace

TEST(FocusFace, LitDots) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 1}, {8, 4}, {-2, 0}, {1001, 1}};
    for (auto [count, lit] : cases) EXPECT_EQ(FocusFace::litDots(count), lit) << count;
}

TEST(FocusFace, Caption) {
    kb::test::ScopedTimeZone tz("UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QDateTime now(QDate(2025, 6, 10), QTime(15, 20, 0), Qt::LocalTime);
    EXPECT_EQ(FocusFace::caption(true, 25 * 60, 1500, 0, now), "until 15:45");
    EXPECT_EQ(FocusFace::caption(true, std::nan(""), 1500, 0, now), "until 15:20");
    EXPECT_EQ(FocusFace::caption(false, 1122, 1500, 2, now), "paused");
    EXPECT_EQ(FocusFace::caption(false, 1500, 1500, 3, now), "3 today");
    EXPECT_EQ(FocusFace::caption(false, 0, 0, 0, now), "0 today");  // a phase of 0 minutes
    QLocale::setDefault(QLocale::c());
}

TEST(FocusFace, FreshAndPreviewStates) {
    kb::test::ScopedDefaults defaults;
    kb::test::ScopedClock clock(QDateTime(QDate(2025, 6, 10), QTime(15, 20, 0)));
    auto timer = makeTimer();
    timer->reset();
    const SkinStyle s = style(Skin::paper);
    {
        const QString dump = layout(FocusFace::view(s, DialFlavor::ring, *timer), QSizeF(170, 170)).dumpText();
        EXPECT_TRUE(dump.contains("'25:00'")) << dump.toStdString();
        EXPECT_TRUE(dump.contains("'0 today'"));
        EXPECT_TRUE(dump.contains("'Start'"));
        EXPECT_TRUE(dump.contains("play.fill"));
    }
    timer->loadPreviewData();
    {
        const Layout l = layout(FocusFace::view(s, DialFlavor::segments, *timer), QSizeF(170, 170));
        const QString dump = l.dumpText();
        EXPECT_TRUE(dump.contains("'18:42'")) << dump.toStdString();
        EXPECT_TRUE(dump.contains("'paused'"));
        // Idle: redrawn hourly, not every second.
        ASSERT_TRUE(l.nextUpdate());
        EXPECT_EQ(clock.clock().now().secsTo(*l.nextUpdate()), 3600);
        EXPECT_EQ(l.frame("dial")->size(), QSizeF(84, 84));
    }
    timer->toggle();  // running
    {
        const Layout l = layout(FocusFace::view(s, DialFlavor::ticks, *timer), QSizeF(170, 170));
        EXPECT_TRUE(l.dumpText().contains("'Pause'"));
        EXPECT_TRUE(l.dumpText().contains("'until "));
        EXPECT_EQ(clock.clock().now().secsTo(*l.nextUpdate()), 1);
    }
    timer->toggle();
}

TEST(FocusFace, DialTogglesInsideItsCircleOnly) {
    kb::test::ScopedDefaults defaults;
    kb::test::ScopedClock clock(QDateTime(QDate(2025, 6, 10), QTime(15, 20, 0)));
    auto timer = makeTimer();
    timer->reset();
    const Layout l = layout(FocusFace::view(style(Skin::paper), DialFlavor::ring, *timer), QSizeF(170, 170));
    const QRectF dial = *l.frame("dial");
    // The corner of the dial's square, outside the circle: nothing there takes the click.
    EXPECT_EQ(l.tapAt(dial.topLeft() + QPointF(3, 3)), nullptr);
    const auto* inside = l.tapAt(dial.center() + QPointF(30, 0));
    ASSERT_NE(inside, nullptr);
    (*inside)();
    EXPECT_TRUE(timer->isRunning());
    timer->toggle();
}

TEST(FocusFace, CapitalsAndLongPhases) {
    kb::test::ScopedDefaults defaults;
    kb::test::ScopedClock clock(QDateTime(QDate(2025, 6, 10), QTime(15, 20, 0)));
    auto timer = makeTimer(120);
    timer->reset();
    SkinStyle s = style(Skin::paper);
    s.uppercase = true;
    const QString dump = layout(FocusFace::view(s, DialFlavor::ring, *timer), QSizeF(170, 170)).dumpText();
    EXPECT_TRUE(dump.contains("'FOCUS'")) << dump.toStdString();
    EXPECT_TRUE(dump.contains("'START'"));
    EXPECT_TRUE(dump.contains("'120:00'"));
}
