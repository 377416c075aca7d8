// The minimal look table, its lookups with and without the accent override, its skin style and
// the caption rule.
#include "main/skins/minimal/MinimalLook.h"

#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using Panel = MinimalLook::Panel;

namespace {

// The fixture keeps accent picks inside one test. Members are built before the constructor body
// runs, so the reload there already sees the scoped defaults, and every test that uses the fixture
// starts from what they hold.
struct AccentFixture : ::testing::Test {
    test::ScopedDefaults defaults;
    AccentFixture() { ThemeAccent::reload(); }
    ~AccentFixture() override { ThemeAccent::reload(); }
};

}  // namespace

// Each row is checked through original(), which a stored accent pick doesn't change, so this test
// needs no fixture. A new field in the table needs a value in every row and an expectation in the
// loop.
TEST(MinimalLook, TableOfTheSixLooks) {
    struct Case {
        Skin skin;
        QColor panelFill;
        Panel panel;
        double corner;
        // These are the font names as requested, not the family the machine resolves, so the rows
        // hold even where Avenir Next or Helvetica Neue isn't installed.
        const char *number, *label, *body;
        bool upper;
        double tracking;
        bool numbered;
        // The border value is 0.85 in every row but fieldDark, which takes 0.28; that and the
        // panel fill are all that separate the two field rows here.
        double inset, plateBorder;
    } cases[] = {
        {Skin::polar, Qt::transparent, Panel::frost, 20, "AvenirNext-Regular", "AvenirNext-DemiBold", "AvenirNext-Medium", true, 2.2, false, 18, 0.85},
        {Skin::mono, Qt::transparent, Panel::none, 16, "HelveticaNeue-Thin", "HelveticaNeue-Medium", "HelveticaNeue", true, 1.6, false, 18, 0.85},
        {Skin::slate, srgb(0.115, 0.115, 0.145), Panel::elevated, 24, "system", "system", "system", false, 0, false, 20, 0.85},
        {Skin::lumen, grey(1), Panel::elevated, 24, "system", "system", "system", false, 0, false, 20, 0.85},
        {Skin::field, srgb(0.94, 0.935, 0.915), Panel::plate, 4, "system", "system", "system", true, 0.6, true, 16, 0.85},
        {Skin::fieldDark, srgb(0.135, 0.135, 0.13), Panel::plate, 4, "system", "system", "system", true, 0.6, true, 16, 0.28},
    };
    for (const auto& c : cases) {
        const MinimalLook l = MinimalLook::original(c.skin);
        // The skin's raw value goes into each failure message, since all six rows share the same
        // expectations.
        const std::string name = rawValue(c.skin).toStdString();
        EXPECT_EQ(l.skin, c.skin) << name;
        EXPECT_EQ(l.panelFill, c.panelFill) << name;
        EXPECT_EQ(l.panel, c.panel) << name;
        // The doubles are compared exactly, so a look that computes a value instead of storing it
        // could fail on rounding alone.
        EXPECT_EQ(l.corner, c.corner) << name;
        EXPECT_EQ(l.number(20).requestedName, c.number) << name;
        EXPECT_EQ(l.label(20).requestedName, c.label) << name;
        EXPECT_EQ(l.body(20).requestedName, c.body) << name;
        EXPECT_EQ(l.uppercaseLabels, c.upper) << name;
        EXPECT_EQ(l.tracking, c.tracking) << name;
        EXPECT_EQ(l.numbered, c.numbered) << name;
        EXPECT_EQ(l.inset, c.inset) << name;
        EXPECT_EQ(l.plateBorder, c.plateBorder) << name;
    }
    // The colours that set the skins apart.
    EXPECT_EQ(MinimalLook::original(Skin::polar).soft, grey(1, 0.66));
    EXPECT_EQ(MinimalLook::original(Skin::mono).accent2, grey(1));
    EXPECT_EQ(MinimalLook::original(Skin::lumen).ink, srgb(0.09, 0.09, 0.11));
    EXPECT_EQ(MinimalLook::original(Skin::field).soft, srgb(0.11, 0.11, 0.11, 0.55));
    EXPECT_EQ(MinimalLook::original(Skin::fieldDark).accent, srgb(1, 0.42, 0.12));
    EXPECT_EQ(MinimalLook::original(Skin::slate).faint, grey(1, 0.1));
}

// The table sees only "system" for four of the skins; whole fonts are compared here, so a wrong
// design or weight shows up too.
TEST(MinimalLook, FontsOfTheSystemMakersAndTheFloor) {
    // slate and lumen: rounded; field and fieldDark: monospaced, with their own weights.
    const MinimalLook slate = MinimalLook::original(Skin::slate);
    EXPECT_EQ(slate.number(20), Fonts::sf(20, FontWeight::semibold, FontDesign::rounded));
    EXPECT_EQ(slate.body(20), Fonts::sf(20, FontWeight::medium, FontDesign::rounded));
    // The variable is called field but holds the fieldDark look.
    const MinimalLook field = MinimalLook::original(Skin::fieldDark);
    EXPECT_EQ(field.number(20), Fonts::sf(20, FontWeight::medium, FontDesign::monospaced));
    EXPECT_EQ(field.label(20), Fonts::sf(20, FontWeight::semibold, FontDesign::monospaced));
    EXPECT_EQ(field.body(20), Fonts::sf(20, FontWeight::regular, FontDesign::monospaced));

    // A figure asked for at 28 points through mono's style is HelveticaNeue-Thin at 32; a caption
    // at 8 points comes out at 10.5.
    const SkinStyle mono = MinimalLook::of(Skin::mono).style();
    EXPECT_EQ(mono.number(28).requestedName, "HelveticaNeue-Thin");
    EXPECT_EQ(mono.number(28).size, 32);
    EXPECT_EQ(mono.title(8).size, 10.5);
}

// Only letter case may change: digits and spaces pass through, and where the switch is off even a
// lower-case first letter stays, as in "gThumb".
TEST(MinimalLook, CaptionFollowsTheUppercaseSwitch) {
    EXPECT_EQ(MinimalLook::original(Skin::polar).caption("Top apps"), "TOP APPS");
    EXPECT_EQ(MinimalLook::original(Skin::field).caption("Up next 3"), "UP NEXT 3");
    EXPECT_EQ(MinimalLook::original(Skin::slate).caption("Top apps"), "Top apps");
    EXPECT_EQ(MinimalLook::original(Skin::lumen).caption("gThumb"), "gThumb");
}

// A skin outside the six keeps its own identity in the skin field but takes the values of field,
// not fieldDark: the border is 0.85 rather than 0.28.
TEST(MinimalLook, OtherSkinsGetTheFieldColumn) {
    const MinimalLook l = MinimalLook::original(Skin::velvet);
    EXPECT_EQ(l.skin, Skin::velvet);
    EXPECT_EQ(l.panel, Panel::plate);
    EXPECT_EQ(l.panelFill, srgb(0.94, 0.935, 0.915));
    EXPECT_TRUE(l.numbered);
    EXPECT_EQ(l.plateBorder, 0.85);
}

TEST_F(AccentFixture, OverrideReplacesOnlyTheAccent) {
    ThemeAccent accents;
    // With nothing picked yet, of() and original() must agree for each skin.
    for (Skin skin : {Skin::polar, Skin::mono, Skin::slate, Skin::lumen, Skin::field, Skin::fieldDark}) {
        const MinimalLook a = MinimalLook::of(skin), b = MinimalLook::original(skin);
        EXPECT_EQ(a.accent, b.accent);
        EXPECT_EQ(a.panelFill, b.panelFill);
        EXPECT_EQ(a.tracking, b.tracking);
    }
    // The pick differs from polar's own accent, so an override that was ignored can't pass
    // unnoticed.
    const QColor pick = srgb(0.2, 0.4, 0.9);
    accents.set(pick, Skin::polar);
    accents.set(pick, Skin::field);
    EXPECT_EQ(MinimalLook::of(Skin::polar).accent, pick);
    EXPECT_EQ(MinimalLook::of(Skin::polar).accent2, srgb(0.72, 0.55, 1));
    // In polar the style's up colour comes from accent2, so the pick leaves it alone; in field it
    // comes from the accent and follows the pick.
    EXPECT_EQ(MinimalLook::of(Skin::polar).style().up, srgb(0.72, 0.55, 1));
    // original() still gives the table's accent while a pick is stored.
    EXPECT_EQ(MinimalLook::original(Skin::polar).accent, srgb(0.45, 1, 0.78));
    EXPECT_EQ(MinimalLook::of(Skin::field).style().up, pick);
    EXPECT_EQ(MinimalLook::of(Skin::field).panelFill, srgb(0.94, 0.935, 0.915));
    EXPECT_EQ(MinimalLook::of(Skin::field).plateBorder, 0.85);
}
