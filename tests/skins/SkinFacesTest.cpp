// The face dispatch: which skin draws which kind, the family's default colour, the photo insets
// and the night family's paddings.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/minimal/MinimalLook.h"
#include "main/skins/minimal/MinimalSkins.h"
#include "main/skins/minimal/MinimalChrome.h"
#include "main/skins/night/NightSkins.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/SkinFaces.h"
#include "main/skins/SkinRegistry.h"
#include "main/widgets/WidgetBody.h"
#include "platform/Clock.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Layout.h"
#include "platform/view/Ticker.h"
#include "platform/view/ViewHost.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowPictures.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <optional>

#include "tests/skins/SampleServices.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace {

using Services = test::SampleServices;

}  // namespace

TEST(SkinFaces, EverySkinDrawsEveryKind) {
    Services s;
    for (Skin skin : allSkins)
        for (WidgetKind kind : allWidgetKinds)
            EXPECT_FALSE(SkinFaces::face(skin, kind, s.env).isEmpty())
                << rawValue(skin).toStdString() << "/" << rawValue(kind).toStdString();
}

TEST(SkinFaces, TextWithoutColourIsTheLooksInk) {
    Services s;
    // The process names set no colour of their own: lumen draws them in its dark ink.
    const View face = SkinFaces::face(Skin::lumen, WidgetKind::processes, s.env).frame(170, 170);
    const QImage img = renderImage(face, QSizeF(170, 170), 4);
    LayoutOptions o;
    const Layout l = layout(face, QSizeF(170, 170), o);
    QRectF name;
    for (const DumpEntry& e : l.dump())
        if (e.kind == "Text" && e.text == "Firefox") name = e.rect;
    ASSERT_FALSE(name.isEmpty());
    const QColor ink = MinimalLook::original(Skin::lumen).ink;
    int darkest = 255 * 3;
    QColor found;
    for (int y = int(name.top() * 4); y < int(name.bottom() * 4); ++y)
        for (int x = int(name.left() * 4); x < int(name.right() * 4); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (p.alpha() == 255 && p.red() + p.green() + p.blue() < darkest) {
                darkest = p.red() + p.green() + p.blue();
                found = p;
            }
        }
    EXPECT_NEAR(found.red(), ink.red(), 2);
    EXPECT_NEAR(found.blue(), ink.blue(), 2);
}

TEST(SkinFaces, PhotoInsets) {
    Services s;
    // The photo frame stands 12 points inside a mono or neon tile and 3 inside the others (the
    // photo face's own minimum for an inset of 0).
    for (Skin skin : {Skin::mono, Skin::neon, Skin::polar, Skin::slate, Skin::lumen, Skin::field, Skin::fieldDark}) {
        LayoutOptions o;
        o.pixelScale = 0;
        const Layout l = layout(SkinFaces::face(skin, WidgetKind::photo, s.env).frame(170, 170), QSizeF(170, 170), o);
        QRectF frame;
        bool inPhoto = false;
        for (const DumpEntry& e : l.dump()) {
            if (e.identifier == "photo") inPhoto = true;
            if (inPhoto && e.kind == "Overlay") {
                frame = e.rect;
                break;
            }
        }
        const double inset = skin == Skin::mono || skin == Skin::neon ? 12 : 3;
        EXPECT_EQ(frame, QRectF(inset, inset, 170 - 2 * inset, 170 - 2 * inset)) << rawValue(skin).toStdString();
    }
    EXPECT_EQ(MinimalSkin::photoInset(MinimalLook::original(Skin::mono)), 12);
    for (Skin skin : {Skin::polar, Skin::slate, Skin::lumen, Skin::field, Skin::fieldDark})
        EXPECT_EQ(MinimalSkin::photoInset(MinimalLook::original(skin)), 0);
    EXPECT_EQ(NightSkin::photoInset, 10);
}

// The table is indexed by the skin: a definition out of place would give a skin another's faces.
// (Reading a definition without its face or chrome stops the program, so every one is complete.)
TEST(SkinRegistry, EveryDefinitionSitsAtItsSkin) {
    for (Skin skin : allSkins) EXPECT_EQ(definition(skin).skin, skin) << rawValue(skin).toStdString();
}

TEST(NightDispatch, PulseAndMidnightPaddings) {
    const View probe = color(QColor(Qt::red)).id("face");
    auto placed = [&](Skin skin, WidgetKind kind) {
        LayoutOptions o;
        o.pixelScale = 0;
        const Layout l = layout(NightSkin::dress(kind, NightLook::original(skin), probe).frame(170, 170), QSizeF(170, 170), o);
        return *l.frame("face");
    };
    struct Case { Skin skin; WidgetKind kind; QRectF rect; } cases[] = {
        {Skin::pulse, WidgetKind::cpu, QRectF(0, 0, 170, 170)},
        {Skin::pulse, WidgetKind::downloads, QRectF(0, 0, 170, 170)},
        {Skin::pulse, WidgetKind::weather, QRectF(6, 4, 158, 162)},
        {Skin::pulse, WidgetKind::photo, QRectF(6, 4, 158, 162)},
        {Skin::pulse, WidgetKind::focus, QRectF(6, 4, 158, 162)},
        {Skin::midnight, WidgetKind::clock, QRectF(0, -4, 170, 168)},
        {Skin::midnight, WidgetKind::photo, QRectF(0, 0, 170, 170)},
        {Skin::obsidian, WidgetKind::weather, QRectF(0, 0, 170, 170)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placed(c.skin, c.kind), c.rect) << rawValue(c.skin).toStdString() << "/" << rawValue(c.kind).toStdString();
    EXPECT_EQ(NightSkin::circular().size(), 5u);
}

TEST(SkinFaces, FacesRedrawWhenTheirServicePublishes) {
    Services s;
    QObject context;
    int redraws = 0;
    const ReadSource* from = nullptr;
    const auto connections = SkinFaces::observe(WidgetKind::memory, s.env, &context,
                                                [&](const ReadSource* source) { ++redraws, from = source; });
    EXPECT_EQ(connections.size(), 1u);
    s.monitor.loadPreviewData();
    EXPECT_EQ(redraws, 1);
    // The monitor numbers its readings: the widget can tell whether the face read any that changed.
    EXPECT_EQ(from, &s.monitor);
    // A clock reads no service.
    EXPECT_TRUE(SkinFaces::observe(WidgetKind::clock, s.env, &context, [](const ReadSource*) {}).empty());
    const auto player = SkinFaces::observe(WidgetKind::nowPlaying, s.env, &context,
                                           [&](const ReadSource* source) { ++redraws, from = source; });
    s.player.loadPreviewData();
    EXPECT_GE(redraws, 2);
    EXPECT_EQ(from, nullptr);
    // The player assigns its track at every poll: the same reading again changes nothing drawn.
    const int shown = redraws;
    emit s.player.trackChanged();
    EXPECT_EQ(redraws, shown);
}

TEST(SkinFaces, APlayerWakesEverySecondOnlyWhileATrackPlays) {
    // Nothing playing: the face cannot change until the service publishes, which rebuilds it.
    for (const bool playing : {false, true})
        for (const Skin skin : {Skin::glass, Skin::polar, Skin::obsidian, Skin::neon, Skin::paper, Skin::classic, Skin::abyss,
                                Skin::kyoto, Skin::cork, Skin::bauhaus, Skin::chalk, Skin::grove, Skin::hifi,
                                Skin::atlas, Skin::cockpit, Skin::overdrive, Skin::groove}) {
            SCOPED_TRACE(rawValue(skin).toStdString() + (playing ? " playing" : " idle"));
            Services s;
            NowPlayingService idle;  // no player has answered
            if (!playing) s.env.nowPlaying = &idle;
            LayoutOptions o;
            o.now = s.clock.now();
            const Layout l = layout(SkinFaces::face(skin, WidgetKind::nowPlaying, s.env), QSizeF(350, 170), o);
            const auto next = l.nextUpdate();
            if (playing) {
                ASSERT_TRUE(next);
                EXPECT_LE(o.now->msecsTo(*next), 1000);
            } else {
                EXPECT_FALSE(next && o.now->msecsTo(*next) <= 1000);
            }
        }
}

// The quest music menu's cursor hops on its own twelve times a second while ambient motion runs,
// and the aero gel's sheen crosses it fifteen times a second; with motion off, those players wake
// by the same rule as the others.
TEST(SkinFaces, PlayersWithAMotionOfTheirOwnWakeForItAndOtherwiseAsTheOthers) {
    const struct { Skin skin; double fps; } players[] = {{Skin::quest, 12}, {Skin::aero, 15}};
    for (const auto& p : players)
        for (const bool playing : {false, true})
            for (const bool motion : {false, true}) {
                SCOPED_TRACE(rawValue(p.skin).toStdString() + (playing ? " playing" : " idle") + (motion ? " with motion" : " still"));
                Services s;
                NowPlayingService idle;
                if (!playing) s.env.nowPlaying = &idle;
                LayoutOptions o;
                o.now = s.clock.now();
                o.environment.motionActive = motion;
                const Layout l = layout(SkinFaces::face(p.skin, WidgetKind::nowPlaying, s.env), QSizeF(350, 170), o);
                const auto next = l.nextUpdate();
                if (motion) {
                    ASSERT_TRUE(next);
                    EXPECT_LE(o.now->msecsTo(*next), 1000 / p.fps + 1);
                } else if (playing) {
                    ASSERT_TRUE(next);
                    EXPECT_LE(o.now->msecsTo(*next), 1000);
                } else {
                    EXPECT_FALSE(next && o.now->msecsTo(*next) <= 1000);
                }
            }
}

TEST(SkinFaces, OnlyTheProcessListRedrawsWhenTheProcessesArrive) {
    // The rows come a moment after every tick: each monitor face is built once a tick, the list
    // when its rows arrive, the others at the tick.
    Services s;
    QObject context;
    for (const WidgetKind kind : {WidgetKind::processes, WidgetKind::cpu, WidgetKind::memory, WidgetKind::network}) {
        SCOPED_TRACE(rawValue(kind).toStdString());
        int redraws = 0;
        const auto connections = SkinFaces::observe(kind, s.env, &context, [&](const ReadSource*) { ++redraws; });
        emit s.monitor.processesChanged();
        EXPECT_EQ(redraws, kind == WidgetKind::processes ? 1 : 0);
        emit s.monitor.changed();
        EXPECT_EQ(redraws, 1);
        for (const auto& c : connections) QObject::disconnect(c);
    }
}

TEST(SkinFaces, TheAccentOverrideReachesEveryMark) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    Services s;
    ThemeAccent accents;
    const QColor pick(20, 200, 60);
    accents.set(pick, Skin::field);
    // The memory hairline (no colour of its own) and the plate's accent tab follow the override.
    const View face = SkinFaces::face(Skin::field, WidgetKind::memory, s.env)
                          .frame(170, 170)
                          .background(MinimalSkin::Panel{MinimalLook::of(Skin::field), true}.body());
    LayoutOptions o;
    o.pixelScale = 0;
    const Layout l = layout(face, QSizeF(170, 170), o);
    const QRectF fill = *l.frame("minimal.hairline.fill");
    const QRectF tab = *l.frame("minimal.panel.tab");
    const QImage img = renderImage(face, QSizeF(170, 170), 2);
    EXPECT_EQ(img.pixelColor(int(fill.left() * 2) + 4, int(fill.center().y() * 2)).rgb(), pick.rgb());
    EXPECT_EQ(img.pixelColor(int(tab.center().x() * 2), int(tab.center().y() * 2)).rgb(), pick.rgb());
    accents.set(std::nullopt, Skin::field);
    ThemeAccent::reload();
}

namespace {

// The motions the built skins' windows compose themselves, each under a face that lays views over
// it or steps beside it: polar's frost rim (the photo, weather and calendar faces lay views over
// it, the clock's pulses beside it), abyss's sonar beam (the contacts over it) and its ballast's
// bubbles (the tank's glass and brass over them), apollo's activity lamp (the clock's pieces beside
// it step every second), hi-fi's VU needles (the pivot cover and the dial's rim over them; two
// meters side by side on the network face), quest's hopping hand (over the still face and its
// hard shadow; in the player inside the face that steps every second, looked at on its steps, as
// the player's progress moves on with the time a window is made), atlas's compass needle (under
// nothing, over the card; the clock's second hand, so it turns with motion off too), neon's
// flickering signs (the sign at full light kept, laid over at the flicker's light), aero's gel
// sheens (over their gels, four on the busiest apps), overdrive's blinking square (the clock's
// seconds step beside it) and glitching figures (two on the network face, over the panel's glass)
// and groove's record label (the elapsed time and the progress stripes stepping beside it; it
// shows the playing position, so it turns with motion off too).
struct ComposedCase {
    Skin skin;
    WidgetKind kind;
    double frame;     // seconds from one frame looked at to the next
    bool turnsStill;  // it moves whatever the animations setting says
    int motions = 1;  // composed in the one window
};
const ComposedCase composedCases[] = {
    {Skin::polar, WidgetKind::photo, 0.125, false},  {Skin::polar, WidgetKind::weather, 0.125, false},
    {Skin::polar, WidgetKind::calendar, 0.125, false}, {Skin::polar, WidgetKind::clock, 0.125, false},
    {Skin::polar, WidgetKind::cpu, 0.125, false},    {Skin::abyss, WidgetKind::network, 0.1, true},
    {Skin::abyss, WidgetKind::memory, 0.2, false},   {Skin::hifi, WidgetKind::cpu, 0.2, false},
    {Skin::hifi, WidgetKind::network, 0.2, false, 2},
    {Skin::apollo, WidgetKind::clock, 0.125, false},
    {Skin::cockpit, WidgetKind::weather, 0.2, false},
    {Skin::quest, WidgetKind::processes, 1.0 / 6, false}, {Skin::quest, WidgetKind::nowPlaying, 1, false},
    {Skin::atlas, WidgetKind::clock, 1, true}, {Skin::neon, WidgetKind::disk, 0.04, false},
    {Skin::aero, WidgetKind::cpu, 0.2, false},
    {Skin::aero, WidgetKind::processes, 0.2, false, 4},
    {Skin::overdrive, WidgetKind::clock, 0.25, false},
    {Skin::overdrive, WidgetKind::network, 0.5, false, 2},
    {Skin::groove, WidgetKind::nowPlaying, 1.0, true},
};

std::string nameOf(const ComposedCase& c) { return (rawValue(c.skin) + "/" + rawValue(c.kind)).toStdString(); }

// The face in its tile as a widget window shows it, over an opaque ground as a window grab shows it.
std::function<View()> tileContent(Services& s, const ComposedCase& c) {
    const QSizeF size = kb::size(sizeClass(c.skin, c.kind));
    return [&s, c, size] {
        return zstack({color(QColor(12, 20, 30)),
                       TileChrome::skinTile(SkinFaces::face(c.skin, c.kind, s.env).frame(size.width(), size.height()), c.skin, c.kind)});
    };
}

// The frame the composed motion of a layout shows (nullopt: none in it).
std::optional<double> composedTime(const Layout& l) {
    std::optional<double> t;
    const std::function<void(const LayoutBox&)> walk = [&](const LayoutBox& b) {
        if (const auto f = composedFrameOf(b)) t = f->t;
        for (const LayoutBox& c : b.children) walk(c);
    };
    walk(l.root());
    return t;
}

// Frame after frame a window of `content` shows what the first drawing of a window made at that
// instant shows, composing `motions` motions itself, and no frame builds the view again.
void expectLiveFramesAreFirstDrawings(Services& s, const std::function<View()>& content, QSize size, double frame, int motions) {
    ViewHost host;
    host.resize(size);
    host.setContent(content);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    test::settle();
    ASSERT_EQ(host.composedCount(), motions);
    const int builds = host.buildCount();
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        s.clock.advance(frame);
        Ticker::shared().fire();
        test::settle();
        const QImage live = test::shownBy(host), first = test::firstDrawing(size, content);
        ASSERT_EQ(live, first);
    }
    EXPECT_EQ(host.buildCount(), builds);
}

}  // namespace

TEST(SkinFaces, ComposedMotionsLiveFramesAreTheFirstDrawingsOfAWindowUnderEveryFaceOverThem) {
    Services s;
    const QDateTime start = s.clock.now();
    int second = 0;
    for (const ComposedCase& c : composedCases) {
        SCOPED_TRACE(nameOf(c));
        // Each window made on a whole second: its seconds step from the moment it is made.
        s.clock.set(start.addSecs(++second));
        expectLiveFramesAreFirstDrawings(s, tileContent(s, c), kb::size(sizeClass(c.skin, c.kind)).toSize(), c.frame, c.motions);
    }
}

TEST(SkinFaces, NeonSignsFlickerAsComposedFramesThroughABurst) {
    // The disk's "storage" sign (seven characters) stutters while fmod(t + 7 × 1.37, 11) < 0.35:
    // the window is made as a burst opens and shows its frames 40 ms apart, dim and bright in turn.
    Services s;
    const double t0 = Schedule::secondsSinceReference(s.clock.now());
    const double opens = 11 - 7 * 1.37 + 11 * std::ceil((t0 - (11 - 7 * 1.37)) / 11) + 11;
    s.clock.set(Schedule::atReference(qint64(std::llround(opens * 1000)) + 3).toLocalTime());
    const ComposedCase c{Skin::neon, WidgetKind::disk, 0.04, false};
    expectLiveFramesAreFirstDrawings(s, tileContent(s, c), kb::size(sizeClass(c.skin, c.kind)).toSize(), c.frame, c.motions);
}

TEST(SkinFaces, AWidgetsWindowComposesItsMotionAtEveryScaleButNotThroughItsOpacity) {
    // The widget's own body scales the face about its corner and fades it by the widget's opacity:
    // a scale only moves and sizes the frame's pixels, a fade is drawn in full at every frame.
    struct Case {
        WidgetScale scale;
        double opacity;
        int motions;
    };
    const Case cases[] = {
        {WidgetScale::medium, 1, 1}, {WidgetScale::small, 1, 1}, {WidgetScale::large, 1, 1}, {WidgetScale::medium, 0.6, 0},
    };
    Services s;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(factor(c.scale)) + " at opacity " + std::to_string(c.opacity));
        WidgetConfig config(WidgetKind::cpu, Skin::hifi, c.scale, QPointF(0, 0));
        config.opacity = c.opacity;
        const auto content = [&s, config] {
            return zstack({color(QColor(12, 20, 30)), widgetBody(config, false, s.env, true)});
        };
        expectLiveFramesAreFirstDrawings(s, content, config.size().toSize(), 0.2, c.motions);
    }
}

TEST(SkinFaces, MotionOffStopsEveryComposedMotionButTheSonarTheCompassAndTheRecord) {
    // With the animations off for the window, or the desktop asking for less motion, a composed
    // motion shows its still frame and nothing composes it; the sonar, the compass needle and the
    // record turn on.
    Services s;
    for (const bool reduced : {false, true}) {
        for (const ComposedCase& c : composedCases) {
            SCOPED_TRACE(nameOf(c) + (reduced ? " reduced" : " off"));
            setReduceMotion(reduced);
            ViewHost host;
            view::Environment e;
            e.motionActive = reduced;
            host.setEnvironment(e);
            host.resize(kb::size(sizeClass(c.skin, c.kind)).toSize());
            host.setContent(tileContent(s, c));
            host.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
            test::settle();
            for (int frame = 0; frame < 2; ++frame) {
                s.clock.advance(c.frame);
                Ticker::shared().fire();
                test::settle();
            }
            EXPECT_EQ(host.composedCount(), c.turnsStill ? 1 : 0);
            const auto t = composedTime(host.lastLayout());
            ASSERT_TRUE(t.has_value());
            if (c.turnsStill) {
                EXPECT_GT(*t, 0);
                EXPECT_TRUE(host.timerActive());
            } else {
                EXPECT_EQ(*t, 0);
            }
        }
    }
    setReduceMotion(false);
}
