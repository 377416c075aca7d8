// The decoration's choices and drawings: each screen's dominant skin and items, the dispatch (no
// items, skins without ornament, broken frames), the clips that keep ornaments off the widgets,
// the numeric facts of the built ornaments, and which of them follow the accent.
#include "main/core/ThemeAccent.h"
#include "main/scene/SceneController.h"
#include "main/scene/SceneModel.h"
#include "main/scene/SceneOrnament.h"
#include "main/scene/SceneWindow.h"
#include "main/skins/minimal/MinimalOrnaments.h"
#include "main/skins/night/NightOrnaments.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <QPainter>
#include <limits>

using namespace kb;
using ornament::Item;
using SceneModel::Widget;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const QRectF kScreen(0, 0, 1440, 900);

Widget widget(Skin skin, double x = 100, double y = 100, WidgetKind kind = WidgetKind::cpu, bool detached = false) {
    return {skin, kind, QRectF(x, y, 170, 170), detached};
}

QImage drawn(Skin skin, const std::vector<Item>& items, QSize size = {800, 600}) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    SceneOrnament::draw(p, skin, items);
    return image;
}

bool clear(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

// Two rows: two ring-style widgets and a clock on top, a wide widget below.
const std::vector<Item> kDesk = {
    {WidgetKind::clock, QRectF(80, 80, 170, 170)},
    {WidgetKind::cpu, QRectF(300, 80, 170, 170)},
    {WidgetKind::memory, QRectF(520, 80, 170, 170)},
    {WidgetKind::weather, QRectF(80, 330, 350, 170)},
};

}  // namespace

TEST(SceneModel, DominantSkinAndItems) {
    struct Case {
        const char* name;
        std::vector<Widget> widgets;
        Skin defaultSkin;
        Skin dominant;
        size_t items;
    };
    const Case cases[] = {
        {"a higher count beats the default skin",
         {widget(Skin::glass), widget(Skin::glass), widget(Skin::glass), widget(Skin::neon), widget(Skin::neon)},
         Skin::neon, Skin::glass, 3},
        {"the default skin wins its tie (first)", {widget(Skin::paper), widget(Skin::paper), widget(Skin::neon), widget(Skin::neon)},
         Skin::neon, Skin::neon, 2},
        {"the default skin wins its tie (last)", {widget(Skin::neon), widget(Skin::neon), widget(Skin::paper), widget(Skin::paper)},
         Skin::neon, Skin::neon, 2},
        {"other ties go to the catalogue's first", {widget(Skin::velvet), widget(Skin::paper)}, Skin::glass, Skin::paper, 1},
        {"no widget: the default skin, no items", {}, Skin::mono, Skin::mono, 0},
        {"a widget on another screen counts nowhere here", {widget(Skin::paper, 3000, 100)}, Skin::mono, Skin::mono, 0},
        {"detached widgets do not count",
         {widget(Skin::paper), widget(Skin::neon, 100, 100, WidgetKind::cpu, true), widget(Skin::neon, 400, 100, WidgetKind::cpu, true)},
         Skin::neon, Skin::paper, 1},
        {"a detached widget of the dominant skin is no item: it shows nowhere",
         {widget(Skin::paper), widget(Skin::paper, 400, 100, WidgetKind::cpu, true)}, Skin::glass, Skin::paper, 1},
        {"only detached widgets: nothing drawn", {widget(Skin::paper, 400, 100, WidgetKind::cpu, true)}, Skin::glass, Skin::glass, 0},
    };
    for (const Case& c : cases) {
        const Skin skin = SceneModel::dominantSkin(c.widgets, kScreen, c.defaultSkin);
        EXPECT_EQ(skin, c.dominant) << c.name;
        EXPECT_EQ(SceneModel::items(c.widgets, kScreen, skin).size(), c.items) << c.name;
    }
}

TEST(SceneModel, ItemsAreScreenLocalTopDown) {
    // Global y up: a 170 × 170 widget with its bottom-left corner at (100, 700).
    const std::vector<Item> one = SceneModel::items({widget(Skin::mono, 100, 700)}, kScreen, Skin::mono);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].frame, QRectF(100, 30, 170, 170));
    // A widget straddling two side-by-side screens is an item on both, reaching past each edge.
    const QRectF right(1440, 0, 1920, 1080);
    const Widget straddling = widget(Skin::mono, 1400, 100);
    EXPECT_EQ(SceneModel::items({straddling}, kScreen, Skin::mono).at(0).frame.left(), 1400);
    EXPECT_EQ(SceneModel::items({straddling}, right, Skin::mono).at(0).frame.left(), -40);
}

TEST(SceneOrnament, DrawsNothingWithoutItemsOrOrnament) {
    for (Skin skin : allSkins) EXPECT_TRUE(clear(drawn(skin, {}))) << rawValue(skin).toStdString();
    for (Skin skin : {Skin::glass, Skin::slate, Skin::lumen}) {
        EXPECT_TRUE(clear(drawn(skin, kDesk))) << rawValue(skin).toStdString();
        EXPECT_FALSE(SceneOrnament::drawsAnything(skin, kDesk));
    }
    for (Skin skin : {Skin::polar, Skin::mono, Skin::field, Skin::fieldDark, Skin::obsidian, Skin::midnight, Skin::pulse,
                      Skin::prism, Skin::carbon, Skin::velvet})
        EXPECT_FALSE(clear(drawn(skin, kDesk))) << rawValue(skin).toStdString();
    // Frames that are not numbers are dropped before anything sorts or sizes them.
    EXPECT_TRUE(clear(drawn(Skin::obsidian, {{WidgetKind::cpu, QRectF(kNaN, 0, 170, 170)}})));
    EXPECT_FALSE(clear(drawn(Skin::field, {{WidgetKind::cpu, QRectF(kNaN, 0, 170, 170)}, kDesk[0]})));
}

TEST(SceneOrnament, NightOrnamentsStayOffTheWidgetsButTheGridDoesNot) {
    // Carbon's dial and obsidian's thread cross the clock; neither shows 5 points inside it.
    for (Skin skin : {Skin::obsidian, Skin::carbon, Skin::pulse, Skin::prism}) {
        const QImage image = drawn(skin, kDesk);
        for (const Item& item : kDesk) {
            const QRect inside = item.frame.adjusted(6, 20, -6, -20).toRect();
            for (int y = inside.top(); y <= inside.bottom(); y += 3)
                for (int x = inside.left(); x <= inside.right(); x += 3)
                    ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << rawValue(skin).toStdString() << " at " << x << "," << y;
        }
    }
    // Midnight's grid runs under the widgets: (148, 156) is a dot inside the first widget.
    const QImage midnight = drawn(Skin::midnight, {{WidgetKind::cpu, QRectF(100, 100, 170, 170)}});
    EXPECT_GT(qAlpha(midnight.pixel(148, 156)), 0);
    // Field's crop marks cross the widget's corner: no clip.
    const QImage field = drawn(Skin::field, {{WidgetKind::cpu, QRectF(100, 100, 170, 170)}});
    EXPECT_GT(qAlpha(field.pixel(105, 100)), 0);
}

TEST(NightOrnaments, NumericFacts) {
    const std::vector<Item> single = {{WidgetKind::cpu, QRectF(100, 100, 170, 170)}};
    const std::vector<QPointF> dots = NightSkin::gridDots(single);
    ASSERT_EQ(dots.size(), 12u * 11u);
    EXPECT_EQ(dots.front(), QPointF(52, 60));
    EXPECT_EQ(dots.back(), QPointF(316, 300));

    struct FlowCase { const char* name; std::vector<Item> items; size_t flows; };
    const FlowCase flows[] = {
        {"one widget", single, 0},
        {"one column (minX 119 apart)", {single[0], {WidgetKind::cpu, QRectF(219, 400, 170, 170)}}, 0},
        {"one left, two stacked right",
         {{WidgetKind::cpu, QRectF(0, 300, 170, 170)}, {WidgetKind::cpu, QRectF(400, 0, 170, 170)},
          {WidgetKind::cpu, QRectF(400, 280, 170, 170)}},
         1},
        {"two columns of two", {single[0], {WidgetKind::cpu, QRectF(100, 300, 170, 170)}, {WidgetKind::cpu, QRectF(400, 100, 170, 170)},
                                {WidgetKind::cpu, QRectF(400, 300, 170, 170)}},
         2},
    };
    for (const FlowCase& c : flows) EXPECT_EQ(NightSkin::midnightFlows(c.items).size(), c.flows) << c.name;
    const auto toNearest = NightSkin::midnightFlows(flows[2].items);
    EXPECT_EQ(toNearest[0].start, QPointF(169, 319));
    EXPECT_EQ(toNearest[0].end, QPointF(401, 299)) << "to the right-hand widget whose top is nearest";

    // Pulse runs through the ring-style widgets only, 70 points past the outer ones.
    const QPainterPath trace = NightSkin::pulseTrace(kDesk);
    ASSERT_FALSE(trace.isEmpty());
    EXPECT_EQ(trace.elementAt(0), QPointF(300 - 70, 165));
    EXPECT_EQ(QPointF(trace.elementAt(trace.elementCount() - 1)), QPointF(690 + 70, 165));
    EXPECT_EQ(trace.boundingRect().top(), 165 - 24) << "the heartbeat peaks 24 points up";
    EXPECT_TRUE(NightSkin::pulseTrace({kDesk[0], kDesk[1], kDesk[3]}).isEmpty()) << "one ring-style widget";

    struct DialCase { const char* name; std::vector<Item> items; QPointF centre; double radius; };
    const DialCase dials[] = {
        {"around the clock", {{WidgetKind::cpu, QRectF(0, 0, 170, 170)}, {WidgetKind::clock, QRectF(400, 300, 170, 170)}},
         {485, 415}, 105.4},
        {"around the bounds without a clock", {{WidgetKind::cpu, QRectF(0, 0, 100, 100)}, {WidgetKind::cpu, QRectF(200, 0, 100, 100)}},
         {150, 80}, 186},
    };
    for (const DialCase& c : dials) {
        const NightSkin::Dial dial = NightSkin::carbonDial(c.items);
        EXPECT_EQ(dial.centre, c.centre) << c.name;
        EXPECT_NEAR(dial.radius, c.radius, 1e-9) << c.name;
    }

    // Prism's beam runs across the bounds grown by 80 and 60; its rays spread to 2.4 times their
    // offsets at the right end, one per colour of the look, at most four.
    const std::vector<Item> box = {{WidgetKind::cpu, QRectF(100, 100, 200, 100)}};
    const QLineF beam = NightSkin::prismBeamLine(box);
    EXPECT_EQ(beam, QLineF(20, 40 + 0.15 * 220, 380, 260 - 0.1 * 220));
    const std::vector<QLineF> rays = NightSkin::prismRays(box, 6);
    ASSERT_EQ(rays.size(), 4u);
    const double ends[] = {-33.6, -12, 9.6, 31.2};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rays[i].p1().x(), beam.p1().x());
        EXPECT_NEAR(rays[i].p2().y() - beam.p2().y(), ends[i], 1e-9);
    }
    EXPECT_EQ(NightSkin::prismRays(box, 2).size(), 2u);

    // Velvet hangs the widgets whose top lies within 70 points of the topmost.
    const std::vector<QRectF> hung = NightSkin::velvetHung(
        {{WidgetKind::cpu, QRectF(0, 100, 170, 170)}, {WidgetKind::cpu, QRectF(200, 169, 170, 170)},
         {WidgetKind::cpu, QRectF(400, 170, 170, 170)}, {WidgetKind::cpu, QRectF(0, 400, 170, 170)}});
    EXPECT_EQ(hung.size(), 2u);
}

TEST(MinimalOrnaments, NumericFacts) {
    // Polar: one widget draws nothing at all; two draw corner stars at each widget's corners.
    const std::vector<Item> two = {{WidgetKind::cpu, QRectF(100, 100, 170, 170)}, {WidgetKind::cpu, QRectF(400, 100, 170, 170)}};
    EXPECT_TRUE(clear(drawn(Skin::polar, {two[0]})));
    const QImage polar = drawn(Skin::polar, two);
    EXPECT_GT(qAlpha(polar.pixel(102, 102)), 200);
    EXPECT_GT(qAlpha(polar.pixel(568, 268)), 200);
    EXPECT_EQ(qAlpha(polar.pixel(185, 185)), 0) << "clipped off the widget";

    // Field and fieldDark draw the same crosses in their own oranges.
    EXPECT_NE(MinimalSkin::fieldOrange(Skin::field), MinimalSkin::fieldOrange(Skin::fieldDark));
    const QImage field = drawn(Skin::field, two), fieldDark = drawn(Skin::fieldDark, two);
    for (QPoint corner : {QPoint(100, 100), QPoint(270, 270), QPoint(93, 100), QPoint(100, 106)}) {
        EXPECT_GT(qAlpha(field.pixel(corner)), 0) << corner.x() << "," << corner.y();
        EXPECT_EQ(qAlpha(field.pixel(corner)), qAlpha(fieldDark.pixel(corner)));
    }
    EXPECT_EQ(qAlpha(field.pixel(270, 100)), 0) << "the other corners stay bare";

    // Mono: the date in the user's language, upper-cased; the rule 16 points under the widgets.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 41)));
    Clock::setShared(&clock);
    EXPECT_EQ(MinimalSkin::monoDate(), QStringLiteral("SATURDAY, MARCH 14, 2026"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(MinimalSkin::monoDate(), QStringLiteral("SAMSTAG, 14. MÄRZ 2026"));
    const QImage mono = drawn(Skin::mono, two);
    Clock::setShared(nullptr);
    QLocale::setDefault(before);
    EXPECT_GT(qAlpha(mono.pixel(300, 286)), 100);
    EXPECT_EQ(qAlpha(mono.pixel(300, 284)), 0);
}

TEST(SceneOrnament, OnlyAccentedOrnamentsFollowTheOverride) {
    // A single clock: carbon's dial, stripes and chevrons; prism's beam; velvet's rail.
    const std::vector<Item> items = {{WidgetKind::clock, QRectF(300, 200, 170, 170)}, {WidgetKind::cpu, QRectF(520, 200, 170, 170)}};
    struct Case { Skin skin; bool follows; };
    for (const Case& c : {Case{Skin::carbon, true}, Case{Skin::midnight, true}, Case{Skin::prism, false},
                          Case{Skin::velvet, false}, Case{Skin::obsidian, false}}) {
        const QImage original = drawn(c.skin, items);
        QImage overridden;
        ThemeAccent::withPreview(QColor(0, 255, 0), c.skin, [&] { overridden = drawn(c.skin, items); });
        EXPECT_EQ(original != overridden, c.follows) << rawValue(c.skin).toStdString();
    }
    // Pulse with ring-style widgets takes the override as its first colour.
    const std::vector<Item> rings = {{WidgetKind::cpu, QRectF(300, 200, 170, 170)}, {WidgetKind::memory, QRectF(600, 200, 170, 170)}};
    const QImage pulse = drawn(Skin::pulse, rings);
    QImage pulseGreen;
    ThemeAccent::withPreview(QColor(0, 255, 0), Skin::pulse, [&] { pulseGreen = drawn(Skin::pulse, rings); });
    EXPECT_NE(pulse, pulseGreen);
}

TEST(SceneWindow, ShapedPictureKeepsOnlyTheOrnamentsOwnPixels) {
    QImage picture(200, 100, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    picture.setPixel(10, 10, qPremultiply(qRgba(255, 128, 0, 200)));  // opaque enough: kept, drawn opaque
    picture.setPixel(20, 10, qPremultiply(qRgba(255, 255, 255, 30)));  // a faint glow: left out
    const SceneWindow::Shaped s = SceneWindow::shaped(picture);
    EXPECT_TRUE(s.region.contains(QPoint(10, 10)));
    EXPECT_FALSE(s.region.contains(QPoint(20, 10)));
    EXPECT_FALSE(s.region.contains(QPoint(100, 50)));
    EXPECT_EQ(qAlpha(s.picture.pixel(10, 10)), 255);
    EXPECT_EQ(s.picture.pixel(20, 10), 0u);
    // Nothing opaque enough: an empty shape, so no window is mapped at all.
    QImage faint(50, 50, QImage::Format_ARGB32_Premultiplied);
    faint.fill(qPremultiply(qRgba(255, 255, 255, 20)));
    EXPECT_TRUE(SceneWindow::shaped(faint).region.isEmpty());
}

// Keeping the decoration below the widgets, look by look: in order, nothing more; not listed yet,
// look again without restacking; out of order, restack and look again, soon at first and then at
// waits that double up to a few seconds, never giving up however many restacks went unanswered.
TEST(SceneController, KeepsLookingUntilTheDecorationIsBelow) {
    using S = kb::WindowLevels::Stacking;
    using Step = kb::SceneController::LookStep;
    struct Case {
        const char* name;
        S found;
        int misses;
        bool restack;
        std::optional<int> wait;
    };
    const Case cases[] = {
        {"in order", S::inOrder, 0, false, std::nullopt},
        {"in order after misses", S::inOrder, 12, false, std::nullopt},
        {"decoration not listed yet", S::unlisted, 0, false, 60},
        {"decoration listed late, above", S::outOfOrder, 1, true, 60},
        {"three restacks unanswered", S::outOfOrder, 3, true, 60},
        {"still unanswered", S::outOfOrder, 8, true, 120},
        {"long unanswered", S::outOfOrder, 40, true, 4000},
        {"never listed", S::unlisted, 999, false, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Step step = kb::SceneController::lookStep(c.found, c.misses);
        EXPECT_EQ(step.restack, c.restack);
        EXPECT_EQ(step.lookAgainMs, c.wait);
        EXPECT_EQ(step.misses, c.found == S::inOrder ? 0 : c.misses + 1);
    }
    // The waits never shrink as misses go on.
    int last = 0;
    for (int misses = 0; misses < 30; ++misses) {
        const int wait = *kb::SceneController::lookStep(S::outOfOrder, misses).lookAgainMs;
        EXPECT_GE(wait, last);
        last = wait;
    }
}
