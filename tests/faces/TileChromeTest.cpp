#include "main/skins/SkinChrome.h"
#include "main/skins/bauhaus/BauhausPalette.h"
#include "main/skins/cork/CorkPalette.h"
#include "main/skins/neon/NeonPalette.h"
#include "platform/view/Layout.h"

#include "tests/support/LayoutSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;
using TileChrome::Panel;

TEST(TileChrome, PanelPerSkin) {
    const std::pair<Skin, Panel> cases[] = {
        {Skin::paper, Panel::clear}, {Skin::neon, Panel::neonCard}, {Skin::bauhaus, Panel::bauhausCard},
        {Skin::grove, Panel::grovePane}, {Skin::aero, Panel::aeroGlass}, {Skin::classic, Panel::classicWindow},
        {Skin::overdrive, Panel::overdrivePanel}, {Skin::hifi, Panel::hifiFaceplate}, {Skin::groove, Panel::grooveTile},
        {Skin::chalk, Panel::clear}, {Skin::quest, Panel::questDialog}, {Skin::glass, Panel::glassPane},
        {Skin::cockpit, Panel::cockpitBezel}, {Skin::apollo, Panel::apolloPanel}, {Skin::abyss, Panel::abyssHull},
        {Skin::atlas, Panel::atlasLegend}, {Skin::kyoto, Panel::kyotoScroll}, {Skin::cork, Panel::corkPaper},
        {Skin::polar, Panel::minimalPanel}, {Skin::fieldDark, Panel::minimalPanel}, {Skin::obsidian, Panel::nightPanel},
        {Skin::velvet, Panel::nightPanel},
    };
    for (auto [skin, panel] : cases) EXPECT_EQ(TileChrome::choose(skin, WidgetKind::cpu).panel, panel) << rawValue(skin).toStdString();
}

TEST(TileChrome, KindDependentChoices) {
    EXPECT_EQ(TileChrome::choose(Skin::neon, WidgetKind::clock).panel, Panel::clear);
    EXPECT_EQ(TileChrome::choose(Skin::neon, std::nullopt).panel, Panel::neonCard);
    EXPECT_FALSE(TileChrome::choose(Skin::bauhaus, WidgetKind::clock).bauhausCircle);
    EXPECT_TRUE(TileChrome::choose(Skin::bauhaus, std::nullopt).bauhausCircle);
    EXPECT_TRUE(TileChrome::choose(Skin::overdrive, WidgetKind::clock).hot);
    EXPECT_TRUE(TileChrome::choose(Skin::overdrive, WidgetKind::battery).hot);
    EXPECT_FALSE(TileChrome::choose(Skin::overdrive, WidgetKind::cpu).hot);
    EXPECT_FALSE(TileChrome::choose(Skin::overdrive, std::nullopt).hot);

    EXPECT_EQ(NeonSkin::tube(std::nullopt), NeonSkin::pink());
    EXPECT_EQ(NeonSkin::tube(WidgetKind::clock), NeonSkin::pink());
    EXPECT_EQ(NeonSkin::tube(WidgetKind::calendar), NeonSkin::cyan);
    EXPECT_EQ(NeonSkin::tube(WidgetKind::devices), NeonSkin::cyan);
    EXPECT_EQ(BauhausSkin::primary(WidgetKind::clock), BauhausSkin::red());
    EXPECT_EQ(BauhausSkin::primary(WidgetKind::calendar), BauhausSkin::blue);
    EXPECT_EQ(BauhausSkin::primary(WidgetKind::cpu), BauhausSkin::yellow);
    EXPECT_EQ(BauhausSkin::primary(std::nullopt), BauhausSkin::red());
}

TEST(TileChrome, OnlyCorkTurns) {
    EXPECT_EQ(TileChrome::choose(Skin::cork, std::nullopt).rotation, 0);
    EXPECT_EQ(TileChrome::choose(Skin::cork, WidgetKind::clock).rotation, -1.5);
    EXPECT_EQ(TileChrome::choose(Skin::cork, WidgetKind::devices).rotation, CorkSkin::tilt(WidgetKind::devices));
    EXPECT_EQ(CorkSkin::tilt(WidgetKind::processes), 3);     // position 8
    EXPECT_EQ(CorkSkin::tilt(WidgetKind::quote), -1);        // position 18 wraps to entry 4
    for (Skin s : allSkins) {
        if (s == Skin::cork) continue;
        for (WidgetKind k : allWidgetKinds) EXPECT_EQ(TileChrome::choose(s, k).rotation, 0);
    }
}

TEST(TileChrome, ChalkFrameForBoxedKindsWithTheirSeeds) {
    const std::pair<WidgetKind, int> boxed[] = {
        {WidgetKind::cpu, 3}, {WidgetKind::disk, 4}, {WidgetKind::memory, 6}, {WidgetKind::battery, 7},
        {WidgetKind::weather, 7}, {WidgetKind::calendar, 8}, {WidgetKind::downloads, 9}, {WidgetKind::photo, 5},
    };
    for (auto [kind, seed] : boxed) EXPECT_EQ(TileChrome::choose(Skin::chalk, kind).chalkSeed, seed);
    for (WidgetKind k : {WidgetKind::clock, WidgetKind::network, WidgetKind::focus, WidgetKind::quote})
        EXPECT_FALSE(TileChrome::choose(Skin::chalk, k).chalkSeed);
    EXPECT_FALSE(TileChrome::choose(Skin::chalk, std::nullopt).chalkSeed);
    EXPECT_FALSE(TileChrome::choose(Skin::paper, WidgetKind::cpu).chalkSeed);

    const Layout l = layout(TileChrome::skinTile(color(Qt::transparent).id("face"), Skin::chalk, WidgetKind::cpu),
                            QSizeF(170, 170), kb::test::exact());
    EXPECT_EQ(*l.frame("chalkFrame"), QRectF(9, 9, 152, 152));
    const Layout none = layout(TileChrome::skinTile(color(Qt::transparent), Skin::chalk, WidgetKind::clock), QSizeF(170, 170));
    EXPECT_FALSE(none.frame("chalkFrame"));
}

TEST(TileChrome, ChromeTakesTheFacesSize) {
    // The face keeps its own frame: the chrome adds no padding or frame of its own.
    for (Skin s : allSkins) {
        const Layout l = layout(TileChrome::skinTile(color(Qt::transparent).frame(170, 170).id("face"), s, WidgetKind::focus),
                                QSizeF(170, 170), kb::test::exact());
        EXPECT_EQ(*l.frame("face"), QRectF(0, 0, 170, 170)) << rawValue(s).toStdString();
    }
}

TEST(TileChrome, BauhausCardShowsAQuarterDisc) {
    const QImage img = renderImage(TileChrome::skinTile(color(Qt::transparent), Skin::bauhaus, WidgetKind::calendar),
                                   QSizeF(170, 170), 1);
    // Inside the card near the top-right corner: the blue quarter disc; near the centre: cream.
    EXPECT_EQ(img.pixelColor(160, 10).rgb(), BauhausSkin::blue.rgb());
    EXPECT_EQ(img.pixelColor(85, 85).rgb(), BauhausSkin::cream.rgb());
    EXPECT_EQ(img.pixelColor(1, 1).alpha(), 0);  // 4 points inside the face's bounds
    const QImage clock = renderImage(TileChrome::skinTile(color(Qt::transparent), Skin::bauhaus, WidgetKind::clock),
                                     QSizeF(170, 170), 1);
    EXPECT_EQ(clock.pixelColor(160, 10).rgb(), BauhausSkin::cream.rgb());
}
