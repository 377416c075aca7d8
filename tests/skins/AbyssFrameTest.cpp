// The abyss skin's frame: palette and fonts, the riveted hull, the name plate, the brass gauge and
// the kind dispatch.
#include "main/core/ThemeAccent.h"
#include "main/core/base/Color.h"
#include "main/skins/SkinChrome.h"
#include "main/skins/SkinFaces.h"
#include "main/wallpapers/Wallpaper.h"
#include "main/skins/SkinRegistry.h"
#include "main/skins/abyss/AbyssChrome.h"
#include "main/skins/abyss/AbyssOrnament.h"
#include "main/skins/abyss/AbyssPalette.h"
#include "main/skins/abyss/AbyssPieces.h"
#include "main/skins/abyss/AbyssSkins.h"
#include "platform/view/Layout.h"
#include "tests/skins/SampleServices.h"
#include "tests/support/KeptPictures.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

namespace kb::AbyssSkin {

namespace {

using Services = test::SampleServices;
using kb::test::entries;
using kb::test::placed;

// The dispatch test tells one face from another by the ids in its layout, so a move or resize
// within a face does not break it.
bool contains(const Layout& l, const QString& id) { return !entries(l, id).empty(); }

}  // namespace

TEST(AbyssPalette, SonarFollowsTheOverrideAndFontsNeverShrinkBelowTheMinimum) {
    EXPECT_EQ(AbyssSkin::sonar().rgb(), srgb(0.3, 1.0, 0.72).rgb());
    const QColor pick(200, 40, 90);
    // The override holds only while the lambda runs. The cockpit check further down relies on
    // that: it expects the default sonar again, which would fail if this pick had stayed behind.
    ThemeAccent::withPreview(pick, Skin::abyss, [&] {
        EXPECT_EQ(AbyssSkin::sonar().rgb(), pick.rgb());
        EXPECT_EQ(style(Skin::abyss).accent.rgb(), pick.rgb());
        // The default is a constant beside the live accent. It must not follow the override,
        // because later checks use it as the unpicked colour.
        EXPECT_EQ(AbyssSkin::sonarDefault.rgb(), srgb(0.3, 1.0, 0.72).rgb());
    });
    // Another skin's override leaves abyss alone.
    ThemeAccent::withPreview(pick, Skin::cockpit, [&] { EXPECT_EQ(AbyssSkin::sonar().rgb(), AbyssSkin::sonarDefault.rgb()); });

    // The floor is 10.5 for all three makers: 0, 8 and 10.4 are raised to it, while 10.5, 11 and
    // 46 come back unchanged.
    struct Case { Font (*maker)(double); double asked, got; } cases[] = {
        {AbyssSkin::engraved, 8, 10.5}, {AbyssSkin::serif, 10.4, 10.5}, {AbyssSkin::mono, 0, 10.5},
        {AbyssSkin::serif, 46, 46},     {AbyssSkin::mono, 10.5, 10.5},   {AbyssSkin::engraved, 11, 11},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.maker(c.asked).size, c.got) << c.asked;
}

TEST(AbyssHull, RivetsAlongEveryEdgeNeverOnACorner) {
    // Rivets stand 26 apart, starting 26 in from the left or top, and the last needs at least 26
    // to the far end. For the small hull the limit is 160.5 - 26 = 134.5, so 133.5 is kept and
    // 159.5 dropped: five on each of four edges makes 20. The medium one has eleven along the top
    // and bottom and five down each side, 22 + 10 = 32. A width of 52 just admits one at 26, and
    // 51 admits none.
    struct Case {
        const char* name;
        QRectF rect;
        size_t count;
        std::vector<double> topXs;  // the top edge's rivets, left to right
    } cases[] = {
        // A small tile's hull is 164 points: the rivet rectangle runs from 3.5 to 160.5.
        {"small", QRectF(3.5, 3.5, 157, 157), 20, {29.5, 55.5, 81.5, 107.5, 133.5}},
        {"medium", QRectF(3.5, 3.5, 337, 157), 32, {29.5, 55.5, 81.5, 107.5, 133.5, 159.5, 185.5, 211.5, 237.5, 263.5, 289.5}},
        {"exactly 52 wide", QRectF(0, 0, 52, 10), 2, {26}},
        {"51 wide", QRectF(0, 0, 51, 10), 0, {}},
        {"empty", QRectF(), 0, {}},
    };
    for (const auto& c : cases) {
        const std::vector<QPointF> r = AbyssSkin::Hull::rivets(c.rect);
        EXPECT_EQ(r.size(), c.count) << c.name;
        std::vector<double> top;
        // The exact comparison of doubles works because edge rivets carry the rectangle's own
        // coordinate, not a computed one. Side rivets are left out by their x.
        for (const QPointF& p : r)
            if (p.y() == c.rect.top() && p.x() != c.rect.left() && p.x() != c.rect.right()) top.push_back(p.x());
        EXPECT_EQ(top, c.topXs) << c.name;
        for (const QPointF& p : r) {
            // A corner needs both coordinates on an edge at once; one alone is where every rivet
            // belongs.
            const bool corner = (p.x() == c.rect.left() || p.x() == c.rect.right()) &&
                                (p.y() == c.rect.top() || p.y() == c.rect.bottom());
            EXPECT_FALSE(corner) << c.name;
        }
    }
    // Pairs come top then bottom for each x, then left then right for each y.
    const auto small = AbyssSkin::Hull::rivets(QRectF(3.5, 3.5, 157, 157));
    // Indices 0 to 9 hold the five top and bottom pairs, so the side pairs begin at 10. Code that
    // walks the list two at a time would break if the order changed.
    EXPECT_EQ(small[0], QPointF(29.5, 3.5));
    EXPECT_EQ(small[1], QPointF(29.5, 160.5));
    EXPECT_EQ(small[10], QPointF(3.5, 29.5));
    EXPECT_EQ(small[11], QPointF(160.5, 29.5));

    // In the tile the hull stands 3 points in and its glass 7 more.
    for (const auto& [size, count] : {std::pair{QSizeF(170, 170), 20u}, std::pair{QSizeF(350, 170), 32u}}) {
        // The same counts must come out of the real view: a 170 tile leaves a 164 hull, and 3.5 in
        // from each of its edges gives the 157 square used in the table above.
        const Layout l = placed(AbyssSkin::Hull{}.body(), size);
        const auto rivets = entries(l, "abyss.hull.rivet");
        EXPECT_EQ(rivets.size(), count);
        EXPECT_EQ(test::frameOf(l, "abyss.hull"), QRectF(3, 3, size.width() - 6, size.height() - 6));
        EXPECT_EQ(test::frameOf(l, "abyss.hull.glass"), QRectF(10, 10, size.width() - 20, size.height() - 20));
    }
}

TEST(AbyssNameplate, CapitalsOnABrassCapsuleSeventeenHigh) {
    for (const auto& [given, shown] : {std::pair{"Ship's time", "SHIP'S TIME"}, std::pair{"December", "DECEMBER"}}) {
        const AbyssSkin::Nameplate plate{QString::fromUtf8(given)};
        EXPECT_EQ(plate.shown(), QString::fromUtf8(shown));
        // The plate is offered 40 points of height and must still come out 17 high, so it keeps
        // its own height instead of filling the space.
        const Layout l = layout(plate.body(), QSizeF(170, 40), test::exact());
        const QRectF frame = test::frameOf(l, "abyss.plate");
        const QRectF text = test::frameOf(l, "abyss.plate.text");
        EXPECT_EQ(frame.height(), 17);
        // The capsule follows its text, with 16 points of padding across both ends together, so a
        // longer title makes a wider plate.
        EXPECT_NEAR(frame.width(), text.width() + 16, 1e-9);
        EXPECT_EQ(kb::test::textOf(l, "abyss.plate.text"), QString::fromUtf8(shown));
    }
}

TEST(AbyssGauge, PartialScalesGetTheRedBandAndFullTurnsTwelveHours) {
    // The switch to a full dial comes at exactly 360: 359 still counts as partial and 400 as full.
    // Each major step is cut into four, plus the closing tick: 5 x 4 + 1 = 21 and 12 x 4 + 1 = 49.
    struct Case { double sweep; size_t bands; int majors; size_t ticks; } cases[] = {
        {270, 1, 5, 21}, {359, 1, 5, 21}, {360, 0, 12, 49}, {400, 0, 12, 49},
    };
    for (const auto& c : cases) {
        const NeedleGauge g = AbyssSkin::BrassGauge{.value = 0.5, .title = "T", .sweep = c.sweep}.dial();
        EXPECT_EQ(g.bands.size(), c.bands) << c.sweep;
        EXPECT_EQ(g.majorTicks, c.majors) << c.sweep;
        EXPECT_EQ(g.ticks().size(), c.ticks) << c.sweep;
        // A full dial has no bands, so indexing the first one without this test would read past an
        // empty list.
        if (c.bands) {
            EXPECT_EQ(g.bands[0].lower, 0.82);
            EXPECT_EQ(g.bands[0].upper, 1.0);
            EXPECT_EQ(g.bands[0].color, AbyssSkin::red);
        }
        EXPECT_EQ(g.face, AbyssSkin::cream);
    }
    // Needle positions on the default scale (135° to 405°): 0.9 lies in the band between 80 and 100.
    struct Needle { double value, fraction, degrees; } needles[] = {
        {0.9, 0.9, 378}, {0, 0, 135}, {-1, 0, 135}, {1.5, 1.02, 50.4}, {0.5, 0.5, 270},
    };
    // Values below 0 rest at the start, and values above 1 stop just past the end at 1.02: 135 +
    // 1.02 x 270 = 410.4 degrees, which is 50.4 after a full turn.
    for (const auto& n : needles) {
        const NeedleGauge g = AbyssSkin::BrassGauge{.value = n.value, .title = "STRESS"}.dial();
        EXPECT_DOUBLE_EQ(g.needleFraction(), n.fraction) << n.value;
        // Both sides are reduced by whole turns, so it does not matter whether the dial reports
        // 378 or 18 degrees for 0.9.
        EXPECT_NEAR(std::fmod(g.angle(g.needleFraction()), 360), std::fmod(n.degrees, 360), 1e-9) << n.value;
    }
    const NeedleGauge hot = AbyssSkin::BrassGauge{.value = 0.9, .title = "STRESS"}.dial();
    // The needle and the labels must share one scale. This would catch labels spread over a
    // different range even when the needle's own angle is right.
    EXPECT_GT(hot.needleFraction(), hot.labelFractions()[4]);
    EXPECT_LT(hot.needleFraction(), hot.labelFractions()[5]);
    // A gauge given no unit must pass on none at all, not an empty text.
    EXPECT_FALSE(AbyssSkin::BrassGauge{.title = "TANK"}.dial().unit.has_value());
    // The rim: in a square of side s the dial is s − 10 across.
    const Layout l = placed(AbyssSkin::BrassGauge{.value = 0.3, .title = "TANK"}.body(), QSizeF(112, 112));
    EXPECT_EQ(test::frameOf(l, "abyss.gauge.dial"), QRectF(5, 5, 102, 102));
}

TEST(AbyssDispatch, OwnFacesSharedKindsAndThePhoto) {
    Services s;
    const SkinDefinition& d = definition(Skin::abyss);
    EXPECT_EQ(d.photoInset(Skin::abyss), 12);
    struct Case { WidgetKind kind; const char* mark; const char* absent; } cases[] = {
        {WidgetKind::cpu, "abyss.pressure.status", "abyss.ballast.tank"},
        {WidgetKind::disk, "abyss.pressure.status", "abyss.ballast.tank"},
        {WidgetKind::memory, "abyss.ballast.tank", "abyss.gauge"},
        {WidgetKind::clock, "abyss.clock.dial", "abyss.pressure.status"},
        {WidgetKind::battery, "abyss.cells.status", "abyss.gauge"},
        {WidgetKind::network, "abyss.sonar.screen", "abyss.gauge"},
    };
    for (const auto& c : cases) {
        // The tile follows the kind's size class, so each face is laid out at the size it is made
        // for.
        const Layout l = placed(SkinFaces::face(Skin::abyss, c.kind, s.env), sizeClass(Skin::abyss, c.kind) == SizeClass::medium
                                                                                 ? QSizeF(350, 170)
                                                                                 : QSizeF(170, 170));
        EXPECT_TRUE(contains(l, c.mark)) << rawValue(c.kind).toStdString();
        EXPECT_FALSE(contains(l, c.absent)) << rawValue(c.kind).toStdString();
    }
    // The shared kinds are left to the shared faces, the photo to the photo face.
    for (WidgetKind kind : allWidgetKinds) {
        // An empty view is how the skin says that a kind is not its own. A new kind that is
        // neither shared nor the photo needs a face here, or this check fails.
        const bool own = AbyssSkin::face(kind, s.env).isEmpty() == false;
        EXPECT_EQ(own, !SharedWidgets::isShared(kind) && kind != WidgetKind::photo) << rawValue(kind).toStdString();
        // Whatever the skin leaves out, the common entry point must still fill, so no kind ends up
        // with a blank tile.
        EXPECT_FALSE(SkinFaces::face(Skin::abyss, kind, s.env).isEmpty()) << rawValue(kind).toStdString();
    }
}

TEST(AbyssOrnament, PipesRunFromCentreToCentreWithFlangesAtTheElbows) {
    using ornament::Item;
    const Item a{WidgetKind::clock, QRectF(100, 100, 350, 170)};  // centre (275, 185)
    const Item b{WidgetKind::cpu, QRectF(500, 100, 170, 170)};    // centre (585, 185)
    const Item c{WidgetKind::memory, QRectF(500, 320, 170, 170)}; // centre (585, 405), a second row
    EXPECT_TRUE(AbyssSkin::pipes({}).empty());
    EXPECT_TRUE(AbyssSkin::pipes({a}).empty());  // one widget: no pipe
    // The items are passed right to left, yet the pipe must start at the clock: the order comes
    // from where the widgets stand, not from the list.
    const auto two = AbyssSkin::pipes({b, a});    // serpentine order, not item order
    ASSERT_EQ(two.size(), 1u);
    // The path leaves one centre, turns at the middle x and enters the next centre: (275 + 585) /
    // 2 = 430. In a single row both elbows fall on the same point, and they are still listed, so a
    // pipe has four points here too.
    EXPECT_EQ(two[0].points, (std::vector<QPointF>{{275, 185}, {430, 185}, {430, 185}, {585, 185}}));
    const auto three = AbyssSkin::pipes({a, b, c});
    ASSERT_EQ(three.size(), 2u);
    // With one centre right below the other, the middle x is 585 as well, so each elbow coincides
    // with an end and the flanges sit on the centres.
    EXPECT_EQ(three[1].points, (std::vector<QPointF>{{585, 185}, {585, 185}, {585, 405}, {585, 405}}));
    EXPECT_EQ(three[1].flanges[0], QPointF(585, 185));
    EXPECT_EQ(three[1].flanges[1], QPointF(585, 405));
    // The drawing tests pass 4 and 12 to the clip by hand. This ties those numbers to the ones the
    // skin declares.
    EXPECT_EQ(definition(Skin::abyss).ornamentClip, (ornament::Clip{4, 12}));

    // Drawn under the decoration's inverse clip: brass between the widgets, nothing inside them.
    QImage img(QSize(800, 560), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the alpha checks need every untouched one to be
    // clear.
    img.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&img);
        const std::vector<Item> items{a, b, c};
        ornament::clipOutside(p, items, 4, 12);
        definition(Skin::abyss).ornament(p, Skin::abyss, items);
    }
    test::keep(img, "abyss-ornament.png");
    // The gap between the clock and the processor runs from x = 450 to 500, with the pipe's centre
    // line at y = 185. Three pixels below it is plain brass; one further, at 189, is already the
    // shadow.
    EXPECT_EQ(img.pixelColor(475, 188).rgb(), AbyssSkin::brass.rgb());  // the brass beside the highlight
    EXPECT_EQ(img.pixelColor(430, 185).alpha(), 0);                     // inside the clock: clipped
    // The same offset turned on its side: three pixels right of the centre line at x = 585, in the
    // gap from y = 270 to 320.
    EXPECT_EQ(img.pixelColor(588, 295).rgb(), AbyssSkin::brass.rgb());  // between the rows
    EXPECT_EQ(img.pixelColor(475, 189).rgb(), srgb(0.25, 0.16, 0.06).rgb());  // the shadow edge
}

TEST(AbyssOrnament, FiveWidgetsOnADesktopGetFourPipesAndNoneInsideAWidget) {
    using ornament::Item;
    const std::vector<Item> items{
        {WidgetKind::clock, QRectF(60, 60, 350, 170)},   {WidgetKind::calendar, QRectF(440, 60, 170, 170)},
        {WidgetKind::cpu, QRectF(640, 80, 170, 170)},    {WidgetKind::memory, QRectF(60, 300, 170, 170)},
        {WidgetKind::network, QRectF(300, 320, 350, 170)},
    };
    // The call is qualified because the image declared below takes the same name. Tops of 60 and
    // 80, or 300 and 320, differ within a row, and five widgets still give one pipe fewer than
    // their number.
    EXPECT_EQ(AbyssSkin::pipes(items).size(), 4u);
    const QSize size(880, 540);
    QImage pipes(size, QImage::Format_ARGB32_Premultiplied);
    pipes.fill(Qt::transparent);
    {
        QPainter p(&pipes);
        ornament::clipOutside(p, items, 4, 12);
        definition(Skin::abyss).ornament(p, Skin::abyss, items);
    }
    int outside = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            if (qAlpha(pipes.pixel(x, y)) == 0) continue;
            bool inside = false;
            // Only the core of each frame counts, 16 in from every edge, so brass close to the
            // clip's border is not a failure. For the clock that is x from 76 to 394. The half
            // added to x and y tests the pixel's centre.
            for (const Item& item : items)
                inside = inside || item.frame.adjusted(4 + 12, 4 + 12, -4 - 12, -4 - 12).contains(QPointF(x + 0.5, y + 0.5));
            EXPECT_FALSE(inside) << x << "," << y;
            // One stray pixel usually means many, so the test stops at the first instead of
            // reporting each. This also skips the picture below.
            if (inside) return;
            ++outside;
        }
    // Without a minimum, a skin that drew nothing at all would pass the loop above.
    EXPECT_GT(outside, 400);

    // The picture a desktop shows: wallpaper, pipes, then the widgets over them.
    Services s;
    QImage desktop(size * 2, QImage::Format_ARGB32_Premultiplied);
    // The image has twice the pixels in each direction, and the ratio lets the painter go on
    // working in points, so the item frames can be used as they are.
    desktop.setDevicePixelRatio(2);
    QPainter p(&desktop);
    Wallpaper::draw(p, Skin::abyss, QRectF(QPointF(0, 0), QSizeF(size)));
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), pipes);
    for (const Item& item : items) {
        const QSizeF tile = item.frame.size();
        p.drawImage(item.frame, renderImage(TileChrome::skinTile(SkinFaces::face(Skin::abyss, item.kind, s.env)
                                                                     .frame(tile.width(), tile.height()),
                                                                 Skin::abyss, item.kind, true),
                                            tile, 2));
    }
    // Here the painter shares the function's scope with the image, so it has to be ended by hand
    // before the picture is saved.
    p.end();
    test::keep(desktop, "abyss-desktop.png");
}

TEST(AbyssWordmark, ExactBrassWordAndAnAccentDotAtTheThreeSizes) {
    test::ScopedDefaults defaults;
    // The wordmark is an optional entry of the definition and is called directly below, so a null
    // one has to stop the test here.
    ASSERT_NE(definition(Skin::abyss).wordmark, nullptr);
    // The card (20) and the two chips (13.44, 10.92): the word is exact (1.05 s, no floor), the dot
    // 0.22 s across.
    for (double s : {20.0, 13.44, 10.92}) {
        const Layout l = layout(definition(Skin::abyss).wordmark(s), QSizeF(300, 80), test::exact());
        QString word;
        // The word is found by its entry kind, not by an id. The last text wins, so a second text
        // added to the wordmark could change what is compared.
        for (const DumpEntry& e : l.dump())
            if (e.kind == "Text") word = e.text;
        EXPECT_EQ(word, "Abyss") << s;
        EXPECT_NEAR(test::frameOf(l, "abyss.wordmark.dot").width(), 0.22 * s, 1e-9) << s;
    }
    // An override recolours the dot and its glow, never the brass word.
    auto picture = [] { return renderImage(definition(Skin::abyss).wordmark(30), QSizeF(160, 50), 1); };
    const QImage before = picture();
    QImage during;
    ThemeAccent::withPreview(QColor(255, 0, 255), Skin::abyss, [&] { during = picture(); });
    // The layout has the picture's size and the picture has scale 1, so the dot's frame in points
    // can be used directly as pixel positions.
    const Layout l = layout(definition(Skin::abyss).wordmark(30), QSizeF(160, 50), test::exact());
    const QRectF dot = test::frameOf(l, "abyss.wordmark.dot");
    EXPECT_EQ(during.pixelColor(dot.center().toPoint()).rgb(), QColor(255, 0, 255).rgb());
    EXPECT_EQ(before.pixelColor(dot.center().toPoint()).rgb(), AbyssSkin::sonarDefault.rgb());
    // The comparison stops 8 pixels short of the dot, because the glow around it takes the new
    // colour too. Everything further left must match exactly.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < int(dot.left()) - 8; ++x) ASSERT_EQ(before.pixel(x, y), during.pixel(x, y)) << x << "," << y;
    test::keep(before, "abyss-wordmark.png");
}

}  // namespace kb::AbyssSkin
