// The drawing kit renders deterministically: the same clock gives the same pixels, and ambient
// motion at rest does not depend on the clock at all.
#include "main/faces/kit/Arcs.h"
#include "main/faces/kit/Charts.h"
#include "main/faces/kit/MonthGrid.h"
#include "main/faces/kit/Motion.h"
#include "main/faces/kit/NeedleGauge.h"
#include "main/faces/kit/RadarSweep.h"
#include "main/faces/kit/Screws.h"
#include "main/faces/kit/SecondsTimeline.h"
#include "main/faces/kit/SevenSegment.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"
#include "platform/view/PngWriter.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kb;
using namespace kb::view;

namespace {

const QDateTime start(QDate(2026, 12, 11), QTime(21, 30, 40, 250), QTimeZone::utc());

// Everything that moves on its own.
View ambient() {
    return hstack(4, {
        RadarSweep{QColor(60, 200, 190)}.view().frame(40, 40),
        BurstMotion{.period = 9, .content = [](double t) {
            return circle().fill(kb::withOpacity(QColor(255, 149, 0), Wave::flicker(t))).frame(20, 20);
        }}.view(),
        Motion{.content = [](double t) { return rectangle().fill(Qt::white).frame(4, 30).rotation(20 * Wave::wobble(t, 1)); }}.view(),
    });
}

// One of every element, clocks included.
View everything() {
    std::vector<double> history;
    for (int i = 0; i < 60; ++i) history.push_back((i * 37 % 17) / 17.0);
    const MonthCalendar cal = MonthCalendar::gregorian(QLocale(QLocale::English, QLocale::UnitedStates), 2, QTimeZone::utc());
    return vstack(4, {
        ambient(),
        hstack(4, {
            NeedleGauge{.value = 0.4, .labels = {"0", "5", "10"}, .title = "RPM"}.view().frame(60, 60),
            SevenSegment{.text = "12:34", .height = 20}.view(),
            zstack({rectangle().fill(Qt::gray), CornerScrews{}.view()}).frame(40, 40),
            ArcGauge{.value = 0.6, .track = Qt::darkGray, .fill = QColor(Qt::red)}.view().frame(40, 40),
        }),
        LineChart{.values = history, .color = Qt::cyan, .glow = 3, .endDot = 5,
                  .fill = std::vector<QColor>{Qt::cyan, Qt::transparent}}.view().frame(160, 30),
        BarChart{.values = history, .color = Qt::yellow}.view().frame(160, 20),
        DottedLine{.color = Qt::white}.view().frame(160, 1),
        MonthTimeline{.content = [](const MonthModel& m) {
                          return MonthGrid{.month = m, .header = [](const QString& w) { return text(w).font(Fonts::sf(10.5)); },
                                           .cell = [](const MonthModel::Day& d) { return text(QString::number(d.number)).font(Fonts::sf(10.5)); }}.view();
                      },
                      .calendar = cal}.view(),
        SecondsTimeline{[](const SecondsTick& t) { return text(t.shown.toUTC().toString("HH:mm:ss")).font(Fonts::sf(12)); }}.view(),
    }).padding(6).background(QColor(20, 22, 28));
}

QImage render(const View& v, QSizeF size, const QDateTime& at, bool motion) {
    FixedClock clock(at);
    Clock::setShared(&clock);
    LayoutOptions o;
    o.environment.motionActive = motion;
    const QImage img = renderImage(v, size, 2, o);
    Clock::setShared(nullptr);
    return img;
}

}  // namespace

TEST(KitRender, SameClockSamePixels) {
    const QImage a = render(everything(), QSizeF(180, 330), start, false);
    const QImage b = render(everything(), QSizeF(180, 330), start, false);
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(encodePng(a), encodePng(b));
    // Live motion at a fixed clock is just as repeatable.
    EXPECT_EQ(encodePng(render(everything(), QSizeF(180, 330), start, true)),
              encodePng(render(everything(), QSizeF(180, 330), start, true)));
}

TEST(KitRender, MotionAtRestIgnoresTheClock) {
    const QDateTime later = start.addMSecs(3300);
    EXPECT_EQ(render(ambient(), QSizeF(100, 40), start, false), render(ambient(), QSizeF(100, 40), later, false));
    // The desktop's reduce-motion preference rests it too.
    setReduceMotion(true);
    EXPECT_EQ(render(ambient(), QSizeF(100, 40), start, true), render(ambient(), QSizeF(100, 40), later, true));
    setReduceMotion(false);
    // While allowed, it moves.
    EXPECT_NE(render(ambient(), QSizeF(100, 40), start, true), render(ambient(), QSizeF(100, 40), later, true));
}

TEST(KitRender, HostileNumbersDrawSomethingFiniteOrNothing) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double huge = std::numeric_limits<double>::max();
    const std::vector<double> wild = {huge, -huge, nan, inf, -inf, 0, 1e-300};
    for (const QPointF& p : LineChart{.values = wild}.points(QSizeF(100, 50))) {
        EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y())) << p.x() << "," << p.y();
        EXPECT_GE(p.y(), 0);
        EXPECT_LE(p.y(), 50);
    }
    NeedleGauge gauge{.value = nan, .start = 1e300, .sweep = -1e300, .bands = {{nan, 1, Qt::red}, {-5, 9, Qt::green}, {1, 0, Qt::blue}},
                      .majorTicks = std::numeric_limits<int>::max(), .minorTicks = 2};
    EXPECT_TRUE(std::isfinite(gauge.angle(0.5)));
    const Views views = {
        gauge.view(),
        LineChart{.values = wild, .lineWidth = inf, .glow = nan, .startDot = huge, .endDot = -1, .fill = std::vector<QColor>{}}.view(),
        BarChart{.values = wild, .maxValue = -inf, .barWidth = 1e-300, .spacing = 1e-300, .minHeight = inf}.view(),
        ArcGauge{.value = nan, .start = inf, .sweep = nan, .lineWidth = huge}.view(),
        ArcShape{1e300, -1e300}.view().stroke(Qt::white, 2),
        SevenSegment{.text = QString(5000, QLatin1Char('8')), .height = huge}.view(),
        CornerScrews{.inset = -inf, .size = nan, .metal = {}}.view(),
        ScrewHead{.size = huge, .metal = {Qt::red}}.view(),
        DottedLine{.color = Qt::white, .dash = {nan}, .lineWidth = nan}.view(),
        MonthGrid{.month = MonthModel(QDateTime(QDate(2026, 2, 1), QTime(0, 0), QTimeZone::utc())), .rowSpacing = nan}.view(),
        Motion{.fps = 1e300, .content = [](double t) { return text(QString::number(t)); }}.view(),
        BurstMotion{.period = 1e-300, .seed = inf, .burst = nan, .fps = -inf}.view(),
        RadarSweep{Qt::green, -inf}.view(),
    };
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(i);
        const Layout l = layout(views[i].frame(80, 60), QSizeF(80, 60), {});
        for (const DumpEntry& e : l.dump()) {
            EXPECT_TRUE(std::isfinite(e.rect.x()) && std::isfinite(e.rect.y()) && std::isfinite(e.rect.width()) &&
                        std::isfinite(e.rect.height()))
                << e.kind.toStdString();
        }
        render(views[i].frame(80, 60), QSizeF(80, 60), start, true);
    }
}
