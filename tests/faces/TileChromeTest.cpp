/*
 * Checks what a skin draws around a face: colours and tilt chosen by widget kind, chalk's frame
 * and the Bauhaus card. The choosing functions are called directly; the drawing is tested by
 * passing a transparent face through TileChrome::skinTile, so whatever shows up comes from the
 * chrome. Results are read as frames found by id or as pixels at scale 1, where a pixel equals a
 * point. Throughout, the chrome must leave the face's own frame alone.
 */
#include "main/skins/SkinChrome.h"
#include "main/skins/bauhaus/BauhausPalette.h"
#include "main/skins/cork/CorkPalette.h"
#include "main/skins/neon/NeonPalette.h"
#include "platform/view/Layout.h"

#include "tests/support/LayoutSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

TEST(TileChrome, KindColours) {
    // A tile without a kind takes the same colour as the clock, here and in the Bauhaus skin
    // below.
    EXPECT_EQ(NeonSkin::tube(std::nullopt), NeonSkin::pink());
    EXPECT_EQ(NeonSkin::tube(WidgetKind::clock), NeonSkin::pink());
    EXPECT_EQ(NeonSkin::tube(WidgetKind::calendar), NeonSkin::cyan);
    EXPECT_EQ(NeonSkin::tube(WidgetKind::devices), NeonSkin::cyan);
    EXPECT_EQ(BauhausSkin::primary(WidgetKind::clock), BauhausSkin::red());
    EXPECT_EQ(BauhausSkin::primary(WidgetKind::calendar), BauhausSkin::blue);
    EXPECT_EQ(BauhausSkin::primary(WidgetKind::cpu), BauhausSkin::yellow);
    EXPECT_EQ(BauhausSkin::primary(std::nullopt), BauhausSkin::red());
}

TEST(TileChrome, CorkTilesTurnByTheirKind) {
    EXPECT_EQ(CorkSkin::tilt(std::nullopt), 0);
    EXPECT_EQ(CorkSkin::tilt(WidgetKind::clock), -1.5);
    EXPECT_EQ(CorkSkin::tilt(WidgetKind::processes), 3);     // position 8
    // Tilts come from a repeating table indexed by the kind's position: 18 lands on entry 4, 14
    // further back. Reordering the kinds or changing the table's length would therefore turn
    // existing tiles differently.
    EXPECT_EQ(CorkSkin::tilt(WidgetKind::quote), -1);        // position 18 wraps to entry 4
    // A turned tile's corner moves off the untouched one's: the card inside no longer starts at
    // the tile's top-left corner's pixel row.
    const auto at = [](Skin skin, std::optional<WidgetKind> kind) {
        return renderImage(TileChrome::skinTile(color(Qt::transparent).frame(170, 170), skin, kind), QSizeF(170, 170), 1);
    };
    EXPECT_NE(at(Skin::cork, WidgetKind::processes), at(Skin::cork, std::nullopt));
    // The counter-check: in grove, naming the kind changes no pixel.
    EXPECT_EQ(at(Skin::grove, WidgetKind::processes), at(Skin::grove, std::nullopt));
}

TEST(TileChrome, ChalkFrameForBoxedKinds) {
    for (WidgetKind k : {WidgetKind::cpu, WidgetKind::disk, WidgetKind::memory, WidgetKind::battery, WidgetKind::weather,
                         WidgetKind::calendar, WidgetKind::downloads, WidgetKind::photo}) {
        const Layout l = layout(TileChrome::skinTile(color(Qt::transparent).id("face"), Skin::chalk, k), QSizeF(170, 170),
                                kb::test::exact());
        // The frame sits 9 points inside the tile on each side: 170 − 2 × 9 = 152.
        EXPECT_EQ(*l.frame("chalkFrame"), QRectF(9, 9, 152, 152)) << rawValue(k).toStdString();
    }
    // Kinds that get no frame, and a tile with no kind at all. Each entry is written as an
    // optional so that the list has one element type.
    for (std::optional<WidgetKind> k : {std::optional(WidgetKind::clock), std::optional(WidgetKind::network),
                                        std::optional(WidgetKind::focus), std::optional<WidgetKind>()}) {
        const Layout none = layout(TileChrome::skinTile(color(Qt::transparent), Skin::chalk, k), QSizeF(170, 170));
        EXPECT_FALSE(none.frame("chalkFrame"));
    }
    // CPU is a boxed kind in chalk, so this shows that the frame depends on the skin as well as on
    // the kind.
    const Layout paper = layout(TileChrome::skinTile(color(Qt::transparent), Skin::paper, WidgetKind::cpu), QSizeF(170, 170));
    EXPECT_FALSE(paper.frame("chalkFrame"));
}

TEST(TileChrome, ChromeTakesTheFacesSize) {
    // The face keeps its own frame: the chrome adds no padding or frame of its own.
    for (Skin s : allSkins) {
        const Layout l = layout(TileChrome::skinTile(color(Qt::transparent).frame(170, 170).id("face"), s, WidgetKind::focus),
                                QSizeF(170, 170), kb::test::exact());
        // Holds for skins that turn or decorate their tiles too: such drawing must not show up in
        // the face's layout frame.
        EXPECT_EQ(*l.frame("face"), QRectF(0, 0, 170, 170)) << rawValue(s).toStdString();
    }
}

TEST(TileChrome, BauhausCardShowsAQuarterDisc) {
    const QImage img = renderImage(TileChrome::skinTile(color(Qt::transparent), Skin::bauhaus, WidgetKind::calendar),
                                   QSizeF(170, 170), 1);
    // Inside the card near the top-right corner: the blue quarter disc; near the centre: cream.
    EXPECT_EQ(img.pixelColor(160, 10).rgb(), BauhausSkin::blue.rgb());
    // Exact colours can be compared because the probes lie well inside flat areas, away from
    // blended edges.
    EXPECT_EQ(img.pixelColor(85, 85).rgb(), BauhausSkin::cream.rgb());
    EXPECT_EQ(img.pixelColor(1, 1).alpha(), 0);  // 4 points inside the face's bounds
    const QImage clock = renderImage(TileChrome::skinTile(color(Qt::transparent), Skin::bauhaus, WidgetKind::clock),
                                     QSizeF(170, 170), 1);
    // The same spot as the calendar's blue one. It is cream here, not the clock's red, so the kind
    // decides where the shape goes as well as its colour.
    EXPECT_EQ(clock.pixelColor(160, 10).rgb(), BauhausSkin::cream.rgb());
}
