/*
 * Checks what style() returns for a skin: layout numbers, colours, the three font makers and the
 * capitals rule, against literal values. Most tests read the built-in values straight from
 * style(); the accent test first sets overrides through a ThemeAccent object and then reads them
 * back through style(), MinimalLook::of() and NightLook::of(). The link between the two is the
 * shared accent table, which is why that test uses a fixture that starts from private defaults.
 * The original() calls show the colours an override leaves alone.
 */
#include "main/core/SkinStyle.h"

#include "main/skins/SkinRegistry.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/minimal/MinimalLook.h"
#include "main/skins/night/NightLook.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;

namespace {

// The defaults member is built before the constructor body runs, so the reload there reads the
// private store and not the user's own settings. Moving the reload into an earlier initialiser
// would break that order.
struct StyleFixture : ::testing::Test {
    test::ScopedDefaults defaults;
    StyleFixture() { ThemeAccent::reload(); }
    ~StyleFixture() override { ThemeAccent::reload(); }
};

}  // namespace

TEST(SkinStyle, InsetsCornersAndCapsForEverySkin) {
    // One row per skin. Only midnight has a title gap, 12, so a gap showing up on another skin
    // fails its row.
    struct Case { Skin skin; double inset, corner, titleGap; bool upper; } cases[] = {
        {Skin::paper, 16, 2, 0, false}, {Skin::neon, 20, 14, 0, true}, {Skin::bauhaus, 16, 0, 0, true},
        {Skin::grove, 24, 6, 0, false}, {Skin::aero, 20, 16, 0, false}, {Skin::classic, 14, 0, 0, false},
        {Skin::overdrive, 18, 0, 0, true}, {Skin::hifi, 18, 4, 0, true}, {Skin::groove, 20, 22, 0, false},
        {Skin::chalk, 18, 2, 0, false}, {Skin::quest, 18, 2, 0, true}, {Skin::glass, 16, 19, 0, false},
        {Skin::cockpit, 20, 4, 0, true}, {Skin::apollo, 18, 3, 0, true}, {Skin::abyss, 20, 16, 0, false},
        {Skin::atlas, 18, 0, 0, true}, {Skin::kyoto, 24, 0, 0, false}, {Skin::cork, 22, 0, 0, false},
        {Skin::polar, 18, 17, 0, true}, {Skin::mono, 18, 13, 0, true}, {Skin::slate, 20, 21, 0, false},
        {Skin::lumen, 20, 21, 0, false}, {Skin::field, 16, 2, 0, true}, {Skin::fieldDark, 16, 2, 0, true},
        {Skin::obsidian, 18, 16, 0, true}, {Skin::midnight, 18, 10, 12, false}, {Skin::pulse, 20, 24, 0, true},
        {Skin::prism, 18, 18, 0, true}, {Skin::carbon, 18, 3, 0, true}, {Skin::velvet, 22, 3, 0, false},
    };
    // Ties the table to allSkins: a skin added there without a row here stops the test instead of
    // going unchecked.
    ASSERT_EQ(std::size(cases), allSkins.size());
    for (const auto& c : cases) {
        const SkinStyle s = style(c.skin);
        const std::string name = rawValue(c.skin).toStdString();
        EXPECT_EQ(s.inset, c.inset) << name;
        EXPECT_EQ(s.corner, c.corner) << name;
        EXPECT_EQ(s.titleGap, c.titleGap) << name;
        EXPECT_EQ(s.uppercase, c.upper) << name;
        // Checks only that the makers are set; the fonts they build are covered further down.
        EXPECT_TRUE(s.title && s.body && s.number) << name;
        // Mixed input shows that capitals touch letters alone: digits, spaces and the exclamation
        // mark come through unchanged. A skin without the flag must return the text exactly as
        // given.
        EXPECT_EQ(s.caps("Mixed Case 42!"), c.upper ? "MIXED CASE 42!" : "Mixed Case 42!") << name;
    }
}

TEST(SkinStyle, ColoursOfSomeSkins) {
    const SkinStyle paper = style(Skin::paper);
    EXPECT_EQ(paper.ink, srgb(0.1, 0.09, 0.08));
    // The soft colour is the ink with an alpha of 0.62, so a change to paper's ink has to be made
    // in both.
    EXPECT_EQ(paper.soft, srgb(0.1, 0.09, 0.08, 0.62));
    EXPECT_EQ(paper.up, srgb(0.15, 0.5, 0.25));
    EXPECT_EQ(style(Skin::classic).down, grey(0.45));
    EXPECT_EQ(style(Skin::glass).up, srgb(0.19, 0.82, 0.35));
    EXPECT_EQ(style(Skin::carbon).up, srgb(0.4, 0.95, 0.45));
    EXPECT_EQ(style(Skin::pulse).up, srgb(0.18, 0.86, 1));  // accent3
    EXPECT_EQ(style(Skin::polar).up, srgb(0.72, 0.55, 1));  // accent2
    EXPECT_EQ(style(Skin::mono).up, srgb(1, 0.26, 0.2));    // the accent itself
    EXPECT_EQ(style(Skin::obsidian).accent, NightLook::teal);
    // Mono and velvet have a down colour of their own, close to but not equal to the default of
    // 1.0, 0.42, 0.38, so losing either one would be noticed here.
    EXPECT_EQ(style(Skin::mono).down, srgb(1, 0.38, 0.35));
    EXPECT_EQ(style(Skin::velvet).down, srgb(1, 0.38, 0.4));
}

TEST(SkinStyle, OmittedUpAndDownTakeTheDefaults) {
    const FontMaker maker = [](double size) { return Fonts::sf(size); };
    // Designated initialisers leave up and down unnamed, so their default member values apply. The
    // names must stay in the order in which SkinStyle declares its fields, or this no longer
    // compiles.
    const SkinStyle s{.title = maker, .body = maker, .number = maker, .ink = grey(1), .soft = grey(0.8),
                      .faint = grey(0.2), .accent = grey(0.5), .uppercase = true};
    EXPECT_EQ(s.up, srgb(0.45, 0.9, 0.45));
    EXPECT_EQ(s.down, srgb(1.0, 0.42, 0.38));
}

TEST(SkinStyle, FontMakersAndTheirOffsets) {
    const Font monoFigure = style(Skin::mono).number(28);
    EXPECT_EQ(monoFigure.requestedName, "HelveticaNeue-Thin");
    // The argument is a nominal size that a maker may shift: 28 gives 32 here, while 20 gives 21
    // for neon and 23 for bauhaus.
    EXPECT_EQ(monoFigure.size, 32);
    EXPECT_EQ(style(Skin::mono).title(8).size, 10.5);
    EXPECT_EQ(style(Skin::velvet).title(10).size, 11);   // size + 1 before the floor
    // 9 + 1 = 10 is below the floor of 10.5, so the floor wins. Applying the floor first would
    // give 11.5.
    EXPECT_EQ(style(Skin::velvet).title(9).size, 10.5);
    EXPECT_TRUE(style(Skin::velvet).title(12).italic);
    EXPECT_EQ(style(Skin::pulse).number(20).stretch, QFont::Condensed);
    EXPECT_TRUE(style(Skin::carbon).number(20).italic);
    EXPECT_EQ(style(Skin::neon).number(20).requestedName, "Avenir-HeavyOblique");
    EXPECT_EQ(style(Skin::neon).number(20).size, 21);
    EXPECT_EQ(style(Skin::bauhaus).number(20).size, 23);
    EXPECT_EQ(style(Skin::bauhaus).title(12).requestedName, "Futura-Bold");
    EXPECT_EQ(style(Skin::hifi).title(12).requestedName, "Futura-Medium");
    EXPECT_EQ(style(Skin::overdrive).title(12).requestedName, "AvenirNextCondensed-Bold");
    EXPECT_EQ(style(Skin::overdrive).number(12).requestedName, "DINAlternate-Bold");
    EXPECT_EQ(style(Skin::classic).title(12).requestedName, "Silom");
    EXPECT_EQ(style(Skin::classic).body(12).requestedName, "Geneva");
    EXPECT_EQ(style(Skin::grove).number(12).requestedName, "Didot");
    EXPECT_EQ(style(Skin::grove).number(12).size, 14);
    EXPECT_EQ(style(Skin::kyoto).title(12).requestedName, "HiraMinProN-W6");
    EXPECT_EQ(style(Skin::kyoto).body(12).requestedName, "HiraMinProN-W3");
    EXPECT_EQ(style(Skin::cork).number(12).requestedName, "MarkerFelt-Wide");
    EXPECT_EQ(style(Skin::cockpit).title(8).size, 10.5);  // 9 is still below the floor
    // Glass enlarges its title by one but leaves the body at the size asked for.
    EXPECT_EQ(style(Skin::glass).title(12).size, 13);
    EXPECT_EQ(style(Skin::glass).body(12).size, 12);
}

TEST_F(StyleFixture, AccentOverridesReachTheStyles) {
    ThemeAccent accents;
    const QColor pick = srgb(0.1, 0.2, 0.9);
    accents.set(pick, Skin::paper);
    EXPECT_EQ(style(Skin::paper).accent, pick);
    // Paper's down colour follows its accent, while its up colour is a fixed green that an
    // override must not move.
    EXPECT_EQ(style(Skin::paper).down, pick);
    EXPECT_EQ(style(Skin::paper).up, srgb(0.15, 0.5, 0.25));
    accents.set(pick, Skin::aero);
    accents.set(pick, Skin::classic);
    // Aero and classic take no accent: setting one is allowed, but their styles stay white and
    // black.
    EXPECT_EQ(style(Skin::aero).accent, grey(1));
    EXPECT_EQ(style(Skin::classic).accent, grey(0));

    accents.set(pick, Skin::polar);
    // of() applies the override and original() does not, so the built-in colour can still be read
    // while an override is active.
    EXPECT_EQ(MinimalLook::of(Skin::polar).accent, pick);
    EXPECT_EQ(MinimalLook::original(Skin::polar).accent, srgb(0.45, 1, 0.78));
    EXPECT_EQ(style(Skin::polar).up, srgb(0.72, 0.55, 1));  // polar's up is accent2
    accents.set(pick, Skin::slate);
    // Slate's up colour is its accent, so it moves with the override, unlike polar's above.
    EXPECT_EQ(style(Skin::slate).up, pick);

    accents.set(pick, Skin::obsidian);
    EXPECT_EQ(style(Skin::obsidian).accent, pick);
    // An override replaces the first accent only. The second accent and the up colour keep their
    // built-in violet and rose.
    EXPECT_EQ(NightLook::of(Skin::obsidian).accent2, NightLook::violet);
    EXPECT_EQ(style(Skin::obsidian).up, NightLook::rose);
    EXPECT_EQ(NightLook::original(Skin::obsidian).accent, NightLook::teal);
}

TEST(SkinStyle, LooksOfOtherSkinsFallBack) {
    // A skin outside the family keeps its own identity in the result and borrows only the values,
    // so the skin field can't tell whether a fallback took place.
    EXPECT_EQ(MinimalLook::original(Skin::glass).skin, Skin::glass);
    EXPECT_EQ(MinimalLook::original(Skin::glass).accent, srgb(1, 0.36, 0.08));  // the field values
    EXPECT_EQ(NightLook::original(Skin::paper).skin, Skin::paper);
    EXPECT_EQ(NightLook::original(Skin::paper).accent, NightLook::teal);  // the obsidian values
}
