/*
 * Checks the controls that several skins draw with: the dial, level bar, button, header and tile
 * padding. Plain number functions are called directly. Views go through layout(), where frames are
 * found again by id, or through renderImage(), where pixels are read. A test that alters a style
 * works on its own copy of the paper style, so no change reaches another test.
 */
#include "main/faces/SharedControls.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/Layout.h"

#include <QPainter>
#include <cmath>
#include "tests/support/LayoutSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

TEST(SharedControls, DialFlavourPerSkin) {
    const std::pair<Skin, DialFlavor> cases[] = {
        {Skin::classic, DialFlavor::segments}, {Skin::overdrive, DialFlavor::segments}, {Skin::quest, DialFlavor::segments},
        {Skin::apollo, DialFlavor::segments}, {Skin::field, DialFlavor::segments}, {Skin::fieldDark, DialFlavor::segments},
        {Skin::carbon, DialFlavor::segments}, {Skin::hifi, DialFlavor::ticks}, {Skin::cockpit, DialFlavor::ticks},
        {Skin::abyss, DialFlavor::ticks}, {Skin::atlas, DialFlavor::ticks}, {Skin::mono, DialFlavor::ticks},
        {Skin::paper, DialFlavor::ring}, {Skin::glass, DialFlavor::ring}, {Skin::velvet, DialFlavor::ring},
        {Skin::polar, DialFlavor::ring}, {Skin::neon, DialFlavor::ring},
    };
    for (auto [skin, flavor] : cases) EXPECT_EQ(dial(skin), flavor) << rawValue(skin).toStdString();
    // The table above names seven segments skins and five ticks skins. Counting over allSkins as
    // well catches a skin outside the table that gets either flavour, so adding such a skin means
    // changing both the table and these totals.
    int segments = 0, ticks = 0;
    for (Skin s : allSkins) {
        segments += dial(s) == DialFlavor::segments;
        ticks += dial(s) == DialFlavor::ticks;
    }
    EXPECT_EQ(segments, 7);
    EXPECT_EQ(ticks, 5);
}

TEST(SharedControls, LitDashes) {
    struct Case { DialFlavor flavor; double p; int lit; };
    // A full segments dial has 36 dashes and a full ticks dial 60. The share is rounded to the
    // nearest dash: 0.01 of 60 is 0.6 and lights one, while 0.01 of 36 is 0.36 and lights none.
    // Progress outside 0 … 1 is clamped, infinities included, and NaN counts as 0. A ring has no
    // dashes to light.
    const Case cases[] = {
        {DialFlavor::segments, 0.5, 18}, {DialFlavor::ticks, 0.5, 30}, {DialFlavor::ticks, 0.01, 1},
        {DialFlavor::segments, 0.01, 0}, {DialFlavor::segments, 0, 0}, {DialFlavor::ticks, 1, 60},
        {DialFlavor::segments, -3, 0}, {DialFlavor::segments, 7, 36}, {DialFlavor::ticks, std::nan(""), 0},
        {DialFlavor::ticks, INFINITY, 60}, {DialFlavor::ticks, -INFINITY, 0}, {DialFlavor::ring, 0.5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SharedControls::litDashes(SharedControls::dashCount(c.flavor), c.p), c.lit) << c.p;
    // A dash count of zero or less gives 0 too, never a negative number of lit dashes.
    EXPECT_EQ(SharedControls::litDashes(0, 0.5), 0);
    EXPECT_EQ(SharedControls::litDashes(-5, 0.5), 0);
}

TEST(SharedControls, LevelBarWidth) {
    EXPECT_DOUBLE_EQ(SharedControls::levelWidth(0.5, 100), 50);
    // The bar never gets narrower than 2 points while its full width is usable, so a stub stays
    // visible at 0, below 0 and for NaN progress.
    EXPECT_DOUBLE_EQ(SharedControls::levelWidth(0, 100), 2);
    EXPECT_DOUBLE_EQ(SharedControls::levelWidth(-1, 100), 2);
    EXPECT_DOUBLE_EQ(SharedControls::levelWidth(1.7, 100), 100);
    EXPECT_DOUBLE_EQ(SharedControls::levelWidth(std::nan(""), 100), 2);
    // With an unusable full width the 2-point minimum no longer applies: the result is 0, so the
    // bar cannot stick out of a space that has no width.
    EXPECT_DOUBLE_EQ(SharedControls::levelWidth(0.5, std::nan("")), 0);
    EXPECT_DOUBLE_EQ(SharedControls::levelWidth(0.5, -4), 0);
}

TEST(SharedControls, ButtonSizesAndTaps) {
    const SkinStyle s = style(Skin::paper);
    int taps = 0;
    const Layout bare = layout(SharedControls::skinButton(s, "forward.end.fill", std::nullopt, false, [&] { ++taps; }).id("b")
                                   .fixedSize(), QSizeF(200, 100), kb::test::exact());
    const QRectF r = *bare.frame("b");
    EXPECT_GE(r.width(), 24);
    EXPECT_GE(r.height(), 22);
    const Layout titled = layout(SharedControls::skinButton(s, "play.fill", QStringLiteral("Start"), true, [&] { ++taps; }).id("b")
                                     .fixedSize(), QSizeF(200, 100), kb::test::exact());
    const QRectF t = *titled.frame("b");
    EXPECT_GT(t.width(), 24 + 18);  // the title and 9 points on each side
    // Stops the test here if nothing takes a tap at the centre, because the next line calls what
    // tapAt returned.
    ASSERT_TRUE(titled.tapAt(t.center()));
    (*titled.tapAt(t.center()))();
    // Both buttons add to the same counter, so exactly 1 also shows that laying them out runs no
    // action.
    EXPECT_EQ(taps, 1);
}

TEST(SharedControls, HeaderUsesTheStylesCapitals) {
    SkinStyle s = style(Skin::paper);
    s.uppercase = true;
    const Layout l = layout(SharedControls::header(s, "Focus", "moon.stars"), QSizeF(140, 40), kb::test::exact());
    EXPECT_TRUE(l.dumpText().contains("'FOCUS'")) << l.dumpText().toStdString();
}

TEST(SharedControls, SharedPaddingClampsTheInset) {
    SkinStyle s = style(Skin::paper);
    // The inset is held within 0 … 21: 30 becomes 21, while NaN and −5 become 0. The first pair is
    // spelled out because the list's element type is deduced from it.
    for (auto [inset, expected] : {std::pair{12.0, 12.0}, {30.0, 21.0}, {std::nan(""), 0.0}, {-5.0, 0.0}}) {
        s.inset = inset;
        const Layout l = layout(SharedControls::sharedPadding(color(Qt::red).frame(10, 10).id("c"), s), QSizeF(170, 170),
                                kb::test::exact());
        EXPECT_DOUBLE_EQ(l.frame("c")->x(), expected) << inset;
        // The inset moves the content sideways only; the top distance stays 15 throughout.
        EXPECT_DOUBLE_EQ(l.frame("c")->y(), 15);
    }
}

// Dials draw without failing for any progress, and the lit share shows in the pixels.
TEST(SharedControls, DialsDrawForHostileProgress) {
    SkinStyle s = style(Skin::paper);
    // Pure red for the lit part and pure blue for the track let a single colour channel tell them
    // apart.
    s.accent = QColor(255, 0, 0);
    s.faint = QColor(0, 0, 255);
    for (DialFlavor f : {DialFlavor::ring, DialFlavor::segments, DialFlavor::ticks})
        for (double p : {std::nan(""), -double(INFINITY), double(INFINITY), -1.0, 0.0, 0.5, 1.0, 2.0}) {
            const QImage img = renderImage(SharedControls::styledDial(p, s, f, 5), QSizeF(84, 84), 1);
            EXPECT_FALSE(img.isNull());
        }
    // Half a segments dial: the right side red, the left side blue.
    const QImage half = renderImage(SharedControls::styledDial(0.5, s, DialFlavor::segments, 5), QSizeF(84, 84), 2);
    // The image has two pixels per point, hence the factor 2. Both probes sit at mid-height, 39
    // points from the centre at 42.
    const QColor right = half.pixelColor(2 * 81, 2 * 42), left = half.pixelColor(2 * 3, 2 * 42);
    EXPECT_GT(right.red(), 150);
    EXPECT_GT(left.blue(), 150);
}

// The ticks dial's dot runs round with the progress (6 o'clock at one half), and a ring at 0
// still shows its accent cap at 12 o'clock.
TEST(SharedControls, DialMarkers) {
    SkinStyle s = style(Skin::paper);
    s.accent = QColor(255, 0, 0);
    s.faint = QColor(0, 0, 255);
    const QImage ticks = renderImage(SharedControls::styledDial(0.5, s, DialFlavor::ticks, 5), QSizeF(84, 84), 2);
    EXPECT_GT(ticks.pixelColor(2 * 42, 2 * 73).red(), 200);   // r − lineWidth − 6 = 31 below the centre
    EXPECT_EQ(ticks.pixelColor(2 * 42, 2 * 11).alpha(), 0);   // nothing at the top at that radius
    const QImage ring = renderImage(SharedControls::styledDial(0, s, DialFlavor::ring, 5), QSizeF(84, 84), 2);
    // The y here is in pixels: 5 at scale 2 is 2.5 points, half the line width of 5.
    const QColor cap = ring.pixelColor(2 * 42, 5);
    EXPECT_GT(cap.red(), 200);
    EXPECT_LT(cap.blue(), 80);
    EXPECT_GT(ring.pixelColor(2 * 81, 2 * 42).blue(), 200);   // the rest of the ring is the track
}
