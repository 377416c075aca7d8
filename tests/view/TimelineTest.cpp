// Timelines: what each schedule hands its content and when it asks to run next; the still frame of
// ambient motion; the pause gate; one timer per host.
#include "platform/Clock.h"
#include "platform/view/Layout.h"
#include "platform/view/ViewHost.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <algorithm>
#include <set>
#include <gtest/gtest.h>

using namespace kb::view;

namespace {

QDateTime at(const char* iso) { return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs); }

struct Seen {
    QDateTime date;
    std::optional<QDateTime> next;
};

Seen evaluate(const Schedule& s, const QDateTime& now, Environment env = {}) {
    Seen seen;
    LayoutOptions o;
    o.now = now;
    o.environment = env;
    const Layout l = layout(timeline(s, [&](const QDateTime& d) { seen.date = d; return color(QColor(Qt::red)); }), QSizeF(10, 10), o);
    seen.next = l.nextUpdate();
    return seen;
}

}  // namespace

TEST(Timeline, SchedulesHandTheirEntryAndTheNextDate) {
    const QDateTime now = at("2026-12-11T21:30:40.250Z");
    struct Case {
        const char* name;
        Schedule schedule;
        QDateTime date;
        std::optional<QDateTime> next;
    };
    const std::vector<Case> cases = {
        // The start of the minute, not now: a countdown computed from 21:30:00.
        {"every minute", Schedule::everyMinute(), at("2026-12-11T21:30:00.000Z"), at("2026-12-11T21:31:00.000Z")},
        {"every second", Schedule::everySecond(), at("2026-12-11T21:30:40.000Z"), at("2026-12-11T21:30:41.000Z")},
        // Periodic from the evaluation: not aligned to whole seconds.
        {"periodic from now", Schedule::periodic(1), now, at("2026-12-11T21:30:41.250Z")},
        {"periodic from a date", Schedule::periodic(15, at("2026-12-11T21:30:00.000Z")), at("2026-12-11T21:30:30.000Z"),
         at("2026-12-11T21:30:45.000Z")},
        // Frame grids counted from the reference date: the frame showing now, and the next. A rate
        // that does not divide a second still meets it every whole number of its frames (6: 0.167,
        // 0.334, 0.5 …; 15: … 0.2, 0.267 …).
        {"8 frames", Schedule::frames(8), now, at("2026-12-11T21:30:40.375Z")},
        {"6 frames", Schedule::frames(6), at("2026-12-11T21:30:40.167Z"), at("2026-12-11T21:30:40.334Z")},
        {"15 frames", Schedule::frames(15), at("2026-12-11T21:30:40.200Z"), at("2026-12-11T21:30:40.267Z")},
        {"10 frames", Schedule::frames(10), at("2026-12-11T21:30:40.200Z"), at("2026-12-11T21:30:40.300Z")},
        {"1 frame", Schedule::frames(1), at("2026-12-11T21:30:40.000Z"), at("2026-12-11T21:30:41.000Z")},
        {"custom", Schedule::custom([](const QDateTime& d) { return d.addSecs(3); }), now, now.addSecs(3)},
        {"custom that ends", Schedule::custom([](const QDateTime&) { return QDateTime(); }), now, std::nullopt},
        {"once", Schedule::once(), now, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Seen s = evaluate(c.schedule, now);
        EXPECT_EQ(s.date, c.date);
        EXPECT_EQ(s.next, c.next);
    }
}

TEST(Timeline, FrameGridsMeetWholeSecondsAndTheTreeNamesItsFinest) {
    // Far from the reference date and before it, frame instants stay whole milliseconds that meet
    // the second after `fps` frames.
    for (const double fps : {6.0, 8.0, 10.0, 15.0, 28.0, 60.0})
        for (const qint64 second : {qint64(0), qint64(-86400), qint64(850000000)}) {
            SCOPED_TRACE(testing::Message() << fps << " fps at " << second);
            const qint64 ms = second * 1000;
            EXPECT_EQ(Schedule::frameAtOrAfter(fps, ms), ms);
            EXPECT_EQ(Schedule::frameAtOrAfter(fps, ms - 1), ms);
            const qint64 first = Schedule::frameAtOrAfter(fps, ms + 1);
            EXPECT_EQ(first - ms, qint64(std::ceil(1000 / fps)));
            EXPECT_EQ(Schedule::frameAtOrAfter(fps, first), first);
        }
    LayoutOptions o;
    o.now = at("2026-12-11T21:30:40.250Z");
    const auto frames = [](double fps) { return timeline(Schedule::frames(fps), [](const QDateTime&) { return text("f"); }); };
    const View both = hstack({frames(6), frames(8), timeline(Schedule::everySecond(), [](const QDateTime&) { return text("s"); })});
    EXPECT_EQ(layout(both, QSizeF(100, 100), o).frameRate(), 8);
    EXPECT_EQ(layout(frames(6), QSizeF(100, 100), o).frameRate(), 6);
    EXPECT_EQ(layout(timeline(Schedule::everySecond(), [](const QDateTime&) { return text("s"); }), QSizeF(100, 100), o).frameRate(), 0);
    // A motion at rest names no grid.
    EXPECT_EQ(layout(timeline(Schedule::frames(8).ambient(), [](const QDateTime&) { return text("f"); }).motionActive(false),
                     QSizeF(100, 100), o).frameRate(), 0);
}

TEST(Timeline, EarliestNextEntryOfTheTreeWins) {
    LayoutOptions o;
    o.now = at("2026-12-11T21:30:40.250Z");
    const View v = vstack({
        timeline(Schedule::everyMinute(), [](const QDateTime&) { return text("m"); }),
        timeline(Schedule::everySecond(), [](const QDateTime&) { return text("s"); }),
    });
    EXPECT_EQ(layout(v, QSizeF(100, 100), o).nextUpdate(), at("2026-12-11T21:30:41.000Z"));
    EXPECT_FALSE(layout(text("static"), QSizeF(100, 100), o).nextUpdate());
}

TEST(Timeline, AmbientMotionRestsWhenNotAllowed) {
    const QDateTime now = at("2026-12-11T21:30:40.250Z");
    const Schedule motion = Schedule::periodic(1.0 / 15).ambient();
    EXPECT_EQ(evaluate(motion, now).date, now);
    Environment still;
    still.motionActive = false;
    const Seen s = evaluate(motion, now, still);
    EXPECT_EQ(Schedule::secondsSinceReference(s.date), 0.0);
    EXPECT_FALSE(s.next);
    setReduceMotion(true);
    EXPECT_FALSE(evaluate(motion, now).next);
    setReduceMotion(false);
    // A modifier inside the tree stops it just as well.
    LayoutOptions o;
    o.now = now;
    const Layout l = layout(timeline(motion, [](const QDateTime&) { return text("x"); }).motionActive(false), QSizeF(10, 10), o);
    EXPECT_FALSE(l.nextUpdate());
}

TEST(Timeline, PauseGateCountsHolds) {
    PauseGate& g = PauseGate::shared();
    QSignalSpy spy(&g, &PauseGate::changed);
    {
        PauseGate::Hold a;
        PauseGate::Hold b;
        EXPECT_TRUE(g.paused());
    }
    EXPECT_FALSE(g.paused());
    ASSERT_EQ(spy.size(), 2);  // paused once, resumed once
    EXPECT_EQ(spy[0][0].toBool(), true);
    EXPECT_EQ(spy[1][0].toBool(), false);
    g.release();  // an extra release is harmless
    EXPECT_FALSE(g.paused());
}

TEST(Timeline, HostKeepsOneTimerOnlyWhenNeeded) {
    kb::FixedClock clock(at("2026-12-11T21:30:40.250Z"));
    kb::Clock::setShared(&clock);
    ViewHost host;
    host.resize(120, 60);
    int builds = 0;
    bool ticking = true;
    host.setContent([&] {
        ++builds;
        return ticking ? timeline(Schedule::everySecond(), [](const QDateTime& d) { return text(d.toString("ss")); })
                       : text("still");
    });
    host.grab();  // paints once
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(host.timerActive());
    {
        PauseGate::Hold menu;
        EXPECT_FALSE(host.timerActive());
    }
    ticking = false;
    host.redraw();  // the content changed
    host.grab();
    EXPECT_FALSE(host.timerActive());
    kb::Clock::setShared(nullptr);
}

TEST(Timeline, ALayoutSteppedAgainAndAgainMatchesOneThatFindsItsTimelinesAfresh) {
    // An outer motion holding one of its own, a sibling under a scale: a layout keeps where its
    // timelines are between steps; a copy finds them again. Both must step alike.
    auto stamp = [](const char* name, const QDateTime& d) {
        return text(QString::fromLatin1(name) + QString::number(d.time().msec())).frame(70, 20);  // motion keeps its size
    };
    const View view = vstack({
        timeline(Schedule::periodic(0.125).ambient(), [&](const QDateTime& d) {
            return hstack({stamp("outer", d), timeline(Schedule::periodic(0.2).ambient(), [&](const QDateTime& e) { return stamp("inner", e); })});
        }),
        timeline(Schedule::periodic(0.5).ambient(), [&](const QDateTime& d) { return stamp("side", d); }).scaleEffect(1.5),
        text("still"),
    });
    LayoutOptions o;
    o.now = at("2026-12-11T21:30:40.050Z");
    o.environment.motionActive = true;
    Layout kept = layout(view, QSizeF(200, 120), o);
    std::set<QString> texts;
    for (int step = 0; step < 16; ++step) {
        ASSERT_TRUE(kept.nextUpdate());
        const QDateTime now = *kept.nextUpdate();
        Layout copy = kept;
        const auto keptArea = kept.restep(now, 2), copyArea = copy.restep(now, 2);
        ASSERT_TRUE(keptArea && copyArea);
        EXPECT_EQ(*keptArea, *copyArea) << "step " << step;
        EXPECT_EQ(kept.dumpText().toStdString(), copy.dumpText().toStdString()) << "step " << step;
        EXPECT_EQ(kept.nextUpdate(), copy.nextUpdate());
        for (const auto& e : kept.dump()) texts.insert(e.text);
    }
    // Each of the three moved on its own.
    for (const char* name : {"outer", "inner", "side"})
        EXPECT_GT(std::count_if(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(QLatin1String(name)); }), 1) << name;
}

TEST(Timeline, AnEntryIsLaidOutAloneOnlyWhileItsParentsGetTheSameAnswers) {
    // A timeline between two texts in a row aligned on their baselines. An entry that keeps its size
    // and baseline is laid out in its box alone: the same layout and pixels as a fresh layout at
    // that time. One that takes other room, or moves its baseline, leaves the layout untouched
    // for a rebuild, as does any entry when entries may not step.
    enum class Change { colour, size, baseline };
    struct Case {
        Change change;
        bool entries;
        bool alone;
    };
    for (const Case c : {Case{Change::colour, true, true}, Case{Change::colour, false, false}, Case{Change::size, true, false},
                         Case{Change::baseline, true, false}}) {
        SCOPED_TRACE(int(c.change) * 10 + int(c.entries));
        const View view = hstack(VAlign::firstTextBaseline, 4, {
            text("left"),
            timeline(Schedule::periodic(1), [c](const QDateTime& d) {
                const int s = d.time().second();
                switch (c.change) {
                case Change::colour: return text(QStringLiteral("now")).foreground(QColor(40 * (s % 6), 90, 200)).frame(40, 24);
                case Change::size: return text(QStringLiteral("now")).frame(40 + s % 3, 24);
                case Change::baseline: return text(QStringLiteral("now")).padding(Edge::top, s % 2 ? 2 : 6).frame(40, 24, Alignment::top);
                }
                return View();
            }),
            text("right"),
        });
        LayoutOptions o;
        o.now = at("2026-12-11T21:30:40.000Z");
        Layout kept = layout(view, QSizeF(200, 60), o);
        for (int step = 0; step < 2; ++step) {
            ASSERT_TRUE(kept.nextUpdate());
            o.now = *kept.nextUpdate();
            const QString before = kept.dumpText();
            const auto area = kept.restep(*o.now, 2, nullptr, c.entries);
            ASSERT_EQ(area.has_value(), c.alone) << "step " << step;
            if (!area) {
                EXPECT_EQ(kept.dumpText(), before);  // untouched
                break;
            }
            const Layout fresh = layout(view, QSizeF(200, 60), o);
            EXPECT_EQ(kept.dumpText().toStdString(), fresh.dumpText().toStdString());
            EXPECT_EQ(kept.nextUpdate(), fresh.nextUpdate());
            auto picture = [](const Layout& l) {
                QImage img(400, 120, QImage::Format_ARGB32_Premultiplied);
                img.setDevicePixelRatio(2);
                img.fill(Qt::transparent);
                QPainter p(&img);
                l.paint(p);
                return img;
            };
            EXPECT_EQ(picture(kept), picture(fresh)) << "step " << step;
        }
    }
}

TEST(Timeline, AStepMarksOnlyWhatTheNewEntryDrawsDifferently) {
    // A clock's entry holds the time, a city's name and a quarter-second timeline of its own:
    // each step marks the boxes that draw differently for drawing again, never the name. The
    // inner timeline steps alone three times, then with the clock.
    const View view = timeline(Schedule::periodic(1), [](const QDateTime& d) {
        return hstack(8, {text(QStringLiteral("Zürich")).id("city"),
                          text(d.toUTC().toString(QStringLiteral("HH:mm:ss"))).monospacedDigit().frame(70, 20).id("time"),
                          timeline(Schedule::periodic(0.25), [](const QDateTime& e) {
                              return text(QString::number(e.time().msec())).frame(40, 20).id("quarter");
                          })});
    });
    LayoutOptions o;
    o.now = at("2026-12-11T21:30:40.000Z");
    o.pixelScale = 2;
    Layout kept = layout(view, QSizeF(240, 60), o);
    auto device = [&](const char* id) {
        const auto f = kept.frame(id);
        return f ? QRectF(f->topLeft() * 2, f->size() * 2).toAlignedRect() : QRect();
    };
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(kept.nextUpdate());
        const auto area = kept.restep(*kept.nextUpdate(), 2, nullptr, true);
        ASSERT_TRUE(area);
        EXPECT_TRUE(area->intersects(device("quarter")));
        EXPECT_EQ(area->intersects(device("time")), step == 4);
        EXPECT_FALSE(area->intersects(device("city")));
    }
    EXPECT_TRUE(kept.dumpText().contains(QStringLiteral("21:30:41")));
}

TEST(Timeline, AStepDrawsTheEntryThatFellDueHoweverLateItWakes) {
    // A frame is drawn for the instant it fell due, so the same motion in two windows woken a few
    // milliseconds apart draws the same frame; a wake-up several frames late draws the last frame
    // due, also one far behind (an hour of frames is not walked through to find it).
    struct Case {
        const char* name;
        qint64 lateMs;      // after the entry that fell due
        qint64 drawnAtMs;   // the date the content is handed, after that entry
    };
    const Case cases[] = {
        {"on time", 0, 0},
        {"a little late", 37, 0},
        {"three frames late", 3 * 125 + 20, 3 * 125},
        {"far behind", 3600 * 1000 + 7, 3600 * 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto drawn = std::make_shared<QDateTime>();
        const View view = timeline(Schedule::periodic(0.125, Schedule::stillDate()).ambient(), [drawn](const QDateTime& d) {
            *drawn = d;
            return color(QColor(Qt::red)).frame(10, 10);
        });
        LayoutOptions o;
        o.now = at("2026-12-11T21:30:40.050Z");
        o.environment.motionActive = true;
        Layout l = layout(view, QSizeF(20, 20), o);
        ASSERT_TRUE(l.nextUpdate());
        const QDateTime due = *l.nextUpdate();
        ASSERT_TRUE(l.restep(due.addMSecs(c.lateMs), 1));
        EXPECT_EQ(drawn->toMSecsSinceEpoch() - due.toMSecsSinceEpoch(), c.drawnAtMs);
        ASSERT_TRUE(l.nextUpdate());
        EXPECT_GT(*l.nextUpdate(), due.addMSecs(c.lateMs)) << "the next entry is still to come";
    }
}
