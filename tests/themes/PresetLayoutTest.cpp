#include "main/themes/Composition.h"
#include "main/themes/Presets.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace kb;

namespace {

const QSizeF kCanvas(1440, 799);

QRectF unionOf(const std::vector<PlacedWidget>& placed) {
    QRectF u = placed.front().frame;
    for (const auto& p : placed) u = u.united(p.frame);
    return u;
}

}  // namespace

TEST(PresetLayout, GlassAndGroveInTheCanvas) {
    const auto glass = preset(Skin::glass).frames(Skin::glass, kCanvas);
    ASSERT_EQ(glass.size(), 12u);
    EXPECT_EQ(glass[0].config.kind, WidgetKind::clock);
    EXPECT_EQ(glass[0].frame, QRectF(56, 44.5, 350, 170));
    EXPECT_EQ(glass[1].frame, QRectF(56, 224.5, 350, 170));
    EXPECT_EQ(unionOf(glass), QRectF(56, 44.5, 1328, 710));
    for (const auto& p : glass) {
        EXPECT_EQ(p.config.fit, 1.0);
        EXPECT_EQ(p.config.origin, QPointF(0, 0));
        EXPECT_EQ(p.config.skin, Skin::glass);
    }

    const auto grove = preset(Skin::grove).frames(Skin::grove, kCanvas);
    const double k = 739.0 / 765.0;
    EXPECT_DOUBLE_EQ(grove[0].config.fit, k);
    EXPECT_EQ(grove[0].config.scale, WidgetScale::large);
    EXPECT_EQ(grove[0].frame.size(), QSizeF(423, 205));
    EXPECT_DOUBLE_EQ(grove[0].frame.x(), 508.5);
    EXPECT_NEAR(grove[0].frame.y(), 276.714, 1e-3);
    EXPECT_EQ(grove[1].config.kind, WidgetKind::weather);
    EXPECT_NEAR(grove[1].frame.y(), 30.11, 1e-2);  // on the vertical margin
}

// Every preset in the canvas: spot count, shrink factor, natural width of the union box.
TEST(PresetLayout, AllThirtyPresetsInTheCanvas) {
    const std::map<Skin, int> counts = {
        {Skin::paper, 14}, {Skin::neon, 13}, {Skin::bauhaus, 13}, {Skin::grove, 12}, {Skin::aero, 14},
        {Skin::classic, 13}, {Skin::overdrive, 14}, {Skin::hifi, 13}, {Skin::groove, 11}, {Skin::chalk, 13},
        {Skin::quest, 13}, {Skin::glass, 12}, {Skin::cockpit, 13}, {Skin::apollo, 12}, {Skin::abyss, 13},
        {Skin::atlas, 13}, {Skin::kyoto, 13}, {Skin::cork, 13}, {Skin::polar, 11}, {Skin::mono, 12},
        {Skin::slate, 11}, {Skin::lumen, 11}, {Skin::field, 13}, {Skin::fieldDark, 13}, {Skin::obsidian, 10},
        {Skin::midnight, 12}, {Skin::pulse, 10}, {Skin::prism, 11}, {Skin::carbon, 10}, {Skin::velvet, 10},
    };
    const std::map<Skin, QSizeF> natural = {
        {Skin::aero, {1328, 0}}, {Skin::glass, {1328, 710}}, {Skin::apollo, {1328, 770}}, {Skin::grove, {1320, 765}},
        {Skin::slate, {890, 530}}, {Skin::paper, {1300, 550}}, {Skin::polar, {920, 550}},
    };
    for (Skin skin : allSkins) {
        SCOPED_TRACE(rawValue(skin).toStdString());
        const Composition c = preset(skin);
        EXPECT_EQ(static_cast<int>(c.spots.size()), counts.at(skin));
        const double k = c.fitFactor(skin, kCanvas);
        const double expected = skin == Skin::grove ? 739.0 / 765 : skin == Skin::apollo ? 739.0 / 770 : 1.0;
        EXPECT_DOUBLE_EQ(k, expected);
        // At k = 1 the placed frames are the natural rectangles moved, so their union is the box.
        const auto atNatural = c.frames(skin, QSizeF(4000, 4000));
        const QSizeF box = unionOf(atNatural).size();
        if (natural.count(skin)) {
            EXPECT_EQ(box.width(), natural.at(skin).width());
            if (natural.at(skin).height() > 0) {
                EXPECT_EQ(box.height(), natural.at(skin).height());
            }
        }
        EXPECT_LE(box.width(), 1328);
        for (const auto& p : c.frames(skin, kCanvas)) EXPECT_EQ(p.config.skin, skin);
    }
}

TEST(PresetLayout, SharedArrangementsAndScales) {
    EXPECT_EQ(preset(Skin::slate), preset(Skin::lumen));
    EXPECT_EQ(preset(Skin::field), preset(Skin::fieldDark));
    EXPECT_EQ(preset(Skin::slate).spots[5], (Spot{WidgetKind::nowPlaying, 360, 180, WidgetScale::medium}));
    std::set<Skin> withHuge;
    std::map<Skin, int> large;
    for (Skin skin : allSkins)
        for (const Spot& s : preset(skin).spots) {
            if (s.scale == WidgetScale::huge) withHuge.insert(skin);
            if (s.scale == WidgetScale::large) {
                ++large[skin];
                if (skin != Skin::velvet) {
                    EXPECT_EQ(s.kind, WidgetKind::clock) << rawValue(skin).toStdString();
                }
            }
            EXPECT_TRUE(s.scale == WidgetScale::medium || s.scale == WidgetScale::large || s.scale == WidgetScale::huge);
        }
    EXPECT_EQ(withHuge, std::set<Skin>{Skin::overdrive});
    EXPECT_EQ(large[Skin::velvet], 2);
    // Records carry the skin asked for, so the pair's natural sizes follow each skin.
    EXPECT_EQ(preset(Skin::lumen).frames(Skin::lumen, kCanvas)[0].config.skin, Skin::lumen);
}

TEST(PresetLayout, TiledAndEmpty) {
    const Composition t = Composition::tiled({{WidgetKind::clock, 2, 1}});
    ASSERT_EQ(t.spots.size(), 1u);
    EXPECT_EQ(t.spots[0], (Spot{WidgetKind::clock, 360, 180, WidgetScale::medium}));
    EXPECT_TRUE(Composition::tiled({}).spots.empty());
    EXPECT_TRUE(Composition{}.frames(Skin::glass, kCanvas).empty());
    EXPECT_EQ(Composition{}.fitFactor(Skin::glass, kCanvas), 1.0);
}

// The shrink factor on visible frames of several sizes; the arrangement stays centred, and with
// k < 1 it reaches the margins of the limiting axis.
TEST(PresetLayout, ShrinkAndCentreOnSmallAreas) {
    struct Case {
        Skin skin;
        QSizeF area;
        double k;
        bool horizontal;  // which margin limits (when k < 1)
    } cases[] = {
        {Skin::glass, {1440, 799}, 1.0, false},
        {Skin::glass, {1328 + 112, 710 + 60}, 1.0, false},  // exactly fits inside the margins
        {Skin::glass, {1328 + 111, 710 + 60}, 1327.0 / 1328, true},
        {Skin::glass, {1366, 741}, 1254.0 / 1328, true},
        {Skin::apollo, {1366, 741}, 681.0 / 770, false},
        {Skin::grove, {1366, 741}, 681.0 / 765, false},
        {Skin::paper, {1024, 743}, 912.0 / 1300, true},
        {Skin::polar, {1280, 400}, 340.0 / 550, false},
        {Skin::overdrive, {3840, 2135}, 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.skin).toStdString() + " " + std::to_string(c.area.width()));
        const auto placed = preset(c.skin).frames(c.skin, c.area);
        ASSERT_FALSE(placed.empty());
        EXPECT_DOUBLE_EQ(placed[0].config.fit, c.k);
        const QRectF u = unionOf(placed);
        // Centred, give or take the rounding of sizes.
        EXPECT_NEAR(u.center().x(), c.area.width() / 2, 1.0);
        EXPECT_NEAR(u.center().y(), c.area.height() / 2, 1.0);
        if (c.k < 1) {
            if (c.horizontal) {
                EXPECT_NEAR(u.left(), Composition::marginX, 1.0);
                EXPECT_NEAR(c.area.width() - u.right(), Composition::marginX, 1.0);
            } else {
                EXPECT_NEAR(u.top(), Composition::marginY, 1.0);
                EXPECT_NEAR(c.area.height() - u.bottom(), Composition::marginY, 1.0);
            }
        }
        for (const auto& p : placed) {
            EXPECT_EQ(p.frame.size(), p.config.size());  // whole points
            EXPECT_EQ(p.frame.width(), std::round(p.frame.width()));
        }
    }
}

TEST(PresetLayout, TinyOrBrokenAreasStaySound) {
    // No room at all: the factor stops at its minimum instead of going to zero or below.
    for (QSizeF area : {QSizeF(100, 50), QSizeF(0, 0), QSizeF(-500, 300)}) {
        const auto placed = preset(Skin::paper).frames(Skin::paper, area);
        ASSERT_EQ(placed.size(), 14u);
        for (const auto& p : placed) {
            EXPECT_DOUBLE_EQ(p.config.fit, Composition::minimumFit);
            EXPECT_GT(p.frame.width(), 0);
            EXPECT_GT(p.frame.height(), 0);
        }
    }
    EXPECT_TRUE(preset(Skin::paper).frames(Skin::paper, QSizeF(qQNaN(), 800)).empty());
    EXPECT_TRUE(preset(Skin::paper).frames(Skin::paper, QSizeF(qInf(), 800)).empty());
}

TEST(PresetLayout, SingleSpotIsCentredAndRecordsAreFresh) {
    const Composition one{{{WidgetKind::clock, -1000, 5000, WidgetScale::large}}};
    const auto placed = one.frames(Skin::glass, QSizeF(1000, 600));
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].frame, QRectF(500 - 219, 300 - 106.5, 438, 213));

    const auto a = preset(Skin::kyoto).frames(Skin::kyoto, kCanvas);
    const auto b = preset(Skin::kyoto).frames(Skin::kyoto, kCanvas);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].frame, b[i].frame);
        EXPECT_EQ(a[i].config.fit, b[i].config.fit);
        EXPECT_NE(a[i].config.id, b[i].config.id);
    }
}
