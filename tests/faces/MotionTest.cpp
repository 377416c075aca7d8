// Ambient motion: the wave functions, the burst schedule, and the gate that draws the still frame.
#include "main/faces/kit/Motion.h"
#include "main/faces/kit/RadarSweep.h"
#include "platform/view/Layout.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kb;
using namespace kb::view;

namespace {

using kb::test::kInf;
using kb::test::kNaN;

QDateTime reference(double seconds) { return Schedule::stillDate().addMSecs(qint64(std::llround(seconds * 1000))); }

struct Drawn {
    std::vector<double> times;
    std::optional<QDateTime> next;
};


// Lays out a driver at `now` and records the t values its content was handed.
template <typename Driver>
Drawn run(Driver driver, const QDateTime& now, bool motionActive = true) {
    auto times = std::make_shared<std::vector<double>>();
    driver.content = [times](double t) { times->push_back(t); return color(QColor(Qt::red)); };
    LayoutOptions o;
    o.now = now;
    o.environment.motionActive = motionActive;
    const Layout l = layout(driver.view(), QSizeF(20, 20), o);
    return {*times, l.nextUpdate()};
}

}  // namespace

TEST(Wave, ValuesAtRestAndAroundTheFlickerWindow) {
    for (double s : {0.0, 1.0, 2.5, -3.0}) {
        SCOPED_TRACE(s);
        EXPECT_DOUBLE_EQ(Wave::wobble(0, s), 0.6 * std::sin(s) + 0.3 * std::sin(2.1 * s) + 0.1 * std::sin(3.7 * s));
    }
    struct Case { double t, seed, period, expected; };
    const Case cases[] = {
        {0, 0, 9, 0.35},                 // p = 0, n = 0: the still frame is dim
        {1.0 / 28 + 1e-9, 0, 9, 0.9},    // n = 1
        {0.349, 0, 9, 0.9},              // n = 9, just inside the window
        {0.35, 0, 9, 1.0},               // the window is half open
        {5, 0, 9, 1.0},
        {9.0 + 2.0 / 28 + 1e-9, 0, 9, 0.35},  // the next period
        {-1.37, 1, 9, 0.35},             // one unit of seed moves the window 1.37 s earlier
        {-0.1, 0, 9, 1.0},               // before the reference date: phase 8.9
        {0, 0, 0, 1.0}, {0, 0, -4, 1.0}, {0, 0, kNaN, 1.0},  // no usable period: steady
        {kNaN, 0, 9, 0.35}, {kInf, 0, 9, 0.35},               // no usable time counts as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t " << c.t << " seed " << c.seed << " period " << c.period);
        EXPECT_DOUBLE_EQ(Wave::flicker(c.t, c.seed, c.period), c.expected);
    }
    for (double t = -20; t < 20; t += 0.173) {
        const double w = Wave::wobble(t, 0.7);
        EXPECT_GE(w, -1.0);
        EXPECT_LE(w, 1.0);
    }
    EXPECT_DOUBLE_EQ(Wave::wobble(kNaN, kNaN), 0);
}

TEST(BurstSchedule, BurstsOpenEachPeriodThenRest) {
    const BurstMotion m{.period = 6, .seed = 0};
    const BurstSchedule s = m.schedule();
    const double start = 6000 + 3;  // phase 3
    const std::vector<double> e = s.entries(start, 14);
    ASSERT_EQ(e.size(), 14u);
    EXPECT_DOUBLE_EQ(e[0], start);
    EXPECT_NEAR(e[1], 6006, 1e-9);  // the next burst
    for (int k = 1; k <= 9; ++k) EXPECT_NEAR(e[1 + k], 6006 + k / 28.0, 1e-9) << k;
    EXPECT_NEAR(e[11], 6006.351, 1e-9);  // just past the burst
    EXPECT_NEAR(e[12], 6012, 1e-9);      // the following period
    EXPECT_NEAR(e[13], 6012 + 1 / 28.0, 1e-9);

    // A seed larger by one moves the bursts 1.37 s earlier.
    const BurstSchedule seeded = BurstMotion{.period = 6, .seed = 1}.schedule();
    EXPECT_NEAR(*seeded.next(6003), 6006 - 1.37, 1e-9);
    // Every entry is later than the one before, whatever the inputs.
    const BurstSchedule odd[] = {{6, 0, 10, 28}, {6, 0, -1, 28}, {6, 0, 0.35, 0}, {6, 0, 0.35, -5},
                                 {6, 0, kNaN, kNaN}, {1e-9, 0, 0.35, 28}, {6, 1e9, 0.35, 28}};
    for (const BurstSchedule& b : odd) {
        const std::vector<double> es = b.entries(-12.5, 50);
        ASSERT_EQ(es.size(), 50u);
        for (size_t i = 1; i < es.size(); ++i) ASSERT_GT(es[i], es[i - 1]);
    }
    for (double period : {0.0, -6.0, kNaN, kInf}) {
        const BurstSchedule none{period, 0, 0.35, 28};
        EXPECT_FALSE(none.next(10)) << period;
        EXPECT_EQ(none.entries(10, 5).size(), 1u);
    }
    EXPECT_FALSE((BurstSchedule{6, kNaN, 0.35, 28}.next(10)));
}

TEST(Motion, DriversDrawTheStillFrameWhenMotionIsNotAllowed) {
    const QDateTime now = reference(800000000.25);
    // Allowed: the content sees its frame's instant on the grid of 15 frames a second counted from
    // the reference date that every widget shares (the frame of 0.2 s), and the next frame is
    // asked for (0.267 s).
    Drawn live = run(Motion{}, now);
    ASSERT_FALSE(live.times.empty());
    EXPECT_DOUBLE_EQ(live.times.front(), 800000000.2);
    ASSERT_TRUE(live.next);
    EXPECT_EQ(now.msecsTo(*live.next), 17);

    Drawn burst = run(BurstMotion{.period = 6}, now);
    ASSERT_FALSE(burst.times.empty());
    EXPECT_DOUBLE_EQ(burst.times.front(), 800000000.25);
    ASSERT_TRUE(burst.next);
    EXPECT_EQ(now.msecsTo(*burst.next), 3750);  // phase 2.25 of 6: rests until the next burst

    // Not allowed (the environment, or the desktop's reduce-motion preference): t = 0, nothing scheduled.
    for (bool reduce : {false, true}) {
        setReduceMotion(reduce);
        const bool active = reduce;  // one of the two gates closed
        for (const Drawn& d : {run(Motion{}, now, active), run(BurstMotion{.period = 6}, now, active),
                               run(Motion{.fps = 0}, now), run(Motion{.fps = kNaN}, now),
                               run(BurstMotion{.period = 0}, now)}) {
            ASSERT_FALSE(d.times.empty());
            for (double t : d.times) EXPECT_EQ(t, 0.0);
            EXPECT_FALSE(d.next);
        }
    }
    setReduceMotion(false);
}

TEST(RadarSweep, AngleTurnsOncePerPeriodAndRestsAtThreeOClock) {
    EXPECT_DOUBLE_EQ(RadarSweep::angle(0, 4), 0);
    EXPECT_DOUBLE_EQ(RadarSweep::angle(1, 4), 90);
    EXPECT_DOUBLE_EQ(RadarSweep::angle(4, 4), 0);
    EXPECT_DOUBLE_EQ(RadarSweep::angle(-1, 4), 270);
    for (double bad : {0.0, -1.0, kNaN, kInf}) EXPECT_DOUBLE_EQ(RadarSweep::angle(3, bad), 0);
    EXPECT_DOUBLE_EQ(RadarSweep::angle(kNaN, 4), 0);

    // The still frame: the leading line runs from the centre to the right edge; the wedge lies above it.
    LayoutOptions o;
    o.environment.motionActive = false;
    const QImage img = renderImage(RadarSweep{QColor(0, 255, 0)}.view(), QSizeF(40, 40), 1, o);
    EXPECT_GT(qAlpha(img.pixel(35, 20)), 150);   // on the line (1.5 wide, centred on y = 20)
    EXPECT_EQ(qAlpha(img.pixel(5, 20)), 0);      // nothing at 9 o'clock
    EXPECT_GT(qAlpha(img.pixel(34, 15)), 20);    // the wedge just above the line, bright end
    EXPECT_EQ(qAlpha(img.pixel(34, 26)), 0);     // nothing below the line
}

// The composed sweep, which keeps a quarter of a turn in a square box and turns it, shows every
// frame of the turn where the sweep drawn at that frame's angle lies. The rasteriser smooths edges
// a hair differently across and along its rows, so a turned line's edge pixels are apart by up to
// a third of the ink; a quarter turned the wrong way or taken for the wrong frame puts the wedge
// where the drawn one has none, well over all of it.
TEST(RadarSweep, ComposedFramesMatchTheDrawnSweep) {
    const struct {
        QSizeF size;
        int scale;
    } boxes[] = {{{40, 40}, 1}, {{59, 59}, 1}, {{37, 37}, 2}, {{60, 36}, 1}};
    const QColor colour(90, 215, 255);
    for (const auto& box : boxes) {
        for (int frame = 0; frame < RadarSweep::frames(4); ++frame) {
            SCOPED_TRACE(testing::Message() << box.size.width() << "x" << box.size.height() << " @" << box.scale << " frame " << frame);
            LayoutOptions o;
            o.environment.motionActive = true;
            o.now = reference(frame / RadarSweep::fps);
            const QImage composed = renderImage(RadarSweep{colour}.composed(), box.size, box.scale, o);
            const QImage drawn = renderImage(RadarSweep{colour}.view(), box.size, box.scale, o);
            ASSERT_EQ(composed.size(), drawn.size());
            long apart = 0, ink = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb a = composed.pixel(x, y), b = drawn.pixel(x, y);
                    apart += std::abs(qAlpha(a) - qAlpha(b));
                    ink += qAlpha(b);
                }
            ASSERT_GT(ink, 0);
            EXPECT_LT(double(apart) / double(ink), 0.4);
        }
    }
}

TEST(Ease, CurvesAndLimits) {
    struct Case {
        EaseCurve curve;
        double elapsed, duration, expected;
    };
    const Case cases[] = {
        {EaseCurve::easeInOut, 0, 0.25, 0},          {EaseCurve::easeInOut, 0.0625, 0.25, 0.12916},
        {EaseCurve::easeInOut, 0.125, 0.25, 0.5},    {EaseCurve::easeInOut, 0.25, 0.25, 1},
        {EaseCurve::easeOut, 0.05, 0.2, 0.37814},    {EaseCurve::easeOut, 0.1, 0.2, 0.68464},
        {EaseCurve::easeOut, 0.2, 0.2, 1},
        {EaseCurve::easeOut, -1, 0.2, 0},            {EaseCurve::easeOut, 5, 0.2, 1},     // before and after
        {EaseCurve::easeOut, 0.1, 0, 1},             {EaseCurve::easeOut, 0.1, kNaN, 1},  // no usable duration
        {EaseCurve::easeOut, kNaN, 0.2, 1},          {EaseCurve::easeInOut, kInf, 0.2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.curve) << " at " << c.elapsed << " of " << c.duration);
        EXPECT_NEAR(Ease::progress(c.curve, c.elapsed, c.duration), c.expected, 1e-4);
    }
    // Ease-in-out is symmetric; both only ever move forward.
    double last = 0;
    for (int i = 0; i <= 100; ++i) {
        const double x = i / 100.0;
        EXPECT_NEAR(Ease::progress(EaseCurve::easeInOut, x, 1) + Ease::progress(EaseCurve::easeInOut, 1 - x, 1), 1, 1e-6);
        const double p = Ease::progress(EaseCurve::easeOut, x, 1);
        EXPECT_GE(p, last);
        last = p;
    }
    const QColor half = Ease::mix(QColor(0, 0, 0, 0), QColor(255, 255, 255, 255), 0.5);
    EXPECT_NEAR(half.redF(), 0.5, 0.01);
    EXPECT_NEAR(half.alphaF(), 0.5, 0.01);
    EXPECT_EQ(Ease::mix(Qt::red, Qt::blue, kNaN), QColor(Qt::blue));
}

TEST(Ease, RunsForItsDurationThenRests) {
    const QDateTime since = reference(1000);
    auto ease = [&](std::optional<QDateTime> at) { return Ease{.since = at, .duration = 0.2, .curve = EaseCurve::easeOut}; };
    // During the change: the eased progress, and a next frame within 1/60 s.
    const Drawn during = run(ease(since), since.addMSecs(100));
    ASSERT_EQ(during.times.size(), 1u);
    EXPECT_NEAR(during.times[0], Ease::progress(EaseCurve::easeOut, 0.1, 0.2), 1e-9);
    ASSERT_TRUE(during.next);
    EXPECT_GT(*during.next, since.addMSecs(100));
    EXPECT_LE(*during.next, since.addMSecs(117));
    // The last frame lands on the end.
    EXPECT_EQ(run(ease(since), since.addMSecs(195)).next, since.addMSecs(200));
    struct Case {
        const char* name;
        std::optional<QDateTime> since;
        QDateTime now;
        bool motion;
    };
    const Case atRest[] = {
        {"over", since, since.addMSecs(200), true},
        {"no change", std::nullopt, since, true},
        {"motion off", since, since.addMSecs(100), false},
        {"clock before the change", since, since.addSecs(-5), true},
    };
    for (const Case& c : atRest) {
        SCOPED_TRACE(c.name);
        const Drawn d = run(ease(c.since), c.now, c.motion);
        EXPECT_EQ(d.times, std::vector<double>{1});
        EXPECT_FALSE(d.next);
    }
}
