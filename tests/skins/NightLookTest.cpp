// The night look table: the measures, switches and fonts of the six skins, the derived gradient
// and ring choice, and the accent override.
#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/night/NightLook.h"
#include "tests/support/TestSupport.h"

#include <QFont>
#include <gtest/gtest.h>

using namespace kb;

namespace kb::NightSkin {

TEST(NightLook, TableOfTheSixLooks) {
    struct Case {
        Skin skin;
        double corner, inset, tracking;
        bool upper, rings;
        QColor accent;
        size_t gradientStops;
    } cases[] = {
        {Skin::obsidian, 22, 18, 2.4, true, true, NightLook::teal, 3},
        {Skin::midnight, 16, 18, 0, false, false, srgb(0.36, 0.56, 1), 2},
        {Skin::pulse, 30, 20, 0.8, true, true, srgb(1, 0.2, 0.36), 2},
        {Skin::prism, 24, 18, 1.8, true, false, srgb(0.74, 0.6, 1), 4},
        {Skin::carbon, 4, 18, 1.2, true, false, srgb(1, 0.17, 0.16), 2},
        {Skin::velvet, 6, 22, 0.2, false, true, srgb(0.95, 0.8, 0.56), 2},
    };
    for (const auto& c : cases) {
        const NightLook l = NightLook::original(c.skin);
        const std::string name = rawValue(c.skin).toStdString();
        EXPECT_EQ(l.skin, c.skin) << name;
        EXPECT_EQ(l.corner, c.corner) << name;
        EXPECT_EQ(l.inset, c.inset) << name;
        EXPECT_EQ(l.tracking, c.tracking) << name;
        EXPECT_EQ(l.uppercaseLabels, c.upper) << name;
        EXPECT_EQ(l.usesRings(), c.rings) << name;
        EXPECT_EQ(l.accent, c.accent) << name;
        EXPECT_EQ(l.gradient().size(), c.gradientStops) << name;
    }
    // Any other skin reads as obsidian.
    EXPECT_EQ(NightLook::original(Skin::glass).tracking, 2.4);
    // Carbon's second accent is its ink.
    EXPECT_EQ(NightLook::original(Skin::carbon).accent2, NightLook::original(Skin::carbon).ink);
    // Gradients: midnight its two accents, velvet the second first, obsidian the fixed trio.
    const NightLook midnight = NightLook::original(Skin::midnight), velvet = NightLook::original(Skin::velvet);
    EXPECT_EQ(midnight.gradient(), (std::vector<QColor>{midnight.accent, midnight.accent2}));
    EXPECT_EQ(velvet.gradient(), (std::vector<QColor>{velvet.accent2, velvet.accent}));
    EXPECT_EQ(NightLook::original(Skin::obsidian).gradient(),
              (std::vector<QColor>{NightLook::teal, NightLook::violet, NightLook::rose}));
}

TEST(NightLook, FontsAndTheirFloor) {
    // Velvet's caption adds its point before the floor: 9.5 asks 10.5, 10 asks 11.
    const NightLook velvet = NightLook::original(Skin::velvet);
    EXPECT_DOUBLE_EQ(velvet.label(9.5).size, 10.5);
    EXPECT_DOUBLE_EQ(velvet.label(10).size, 11);
    EXPECT_TRUE(velvet.label(12).italic);
    EXPECT_EQ(velvet.number(40).requestedName, "AvenirNext-UltraLight");
    EXPECT_DOUBLE_EQ(velvet.number(4).size, 10.5);
    // Pulse figures are condensed; carbon's are italic.
    EXPECT_EQ(NightLook::original(Skin::pulse).number(40).stretch, QFont::Condensed);
    EXPECT_TRUE(NightLook::original(Skin::carbon).number(40).italic);
    EXPECT_FALSE(NightLook::original(Skin::obsidian).number(40).italic);
}

TEST(NightLook, OnlyTheAccentFollowsTheOverride) {
    test::ScopedDefaults defaults;
    ThemeAccent::reload();
    ThemeAccent::shared().set(srgb(0.2, 0.9, 0.3), Skin::obsidian);
    const NightLook live = NightLook::of(Skin::obsidian), table = NightLook::original(Skin::obsidian);
    EXPECT_EQ(live.accent, srgb(0.2, 0.9, 0.3));
    EXPECT_EQ(table.accent, NightLook::teal);
    EXPECT_EQ(live.accent2, table.accent2);
    EXPECT_EQ(live.corner, table.corner);
    // The obsidian gradient stays the fixed trio whatever the accent.
    EXPECT_EQ(live.gradient(), table.gradient());
    ThemeAccent::shared().set(std::nullopt, Skin::obsidian);
    // A gradient built on the accent follows it; the style's up colour does not.
    ThemeAccent::shared().set(srgb(0.2, 0.9, 0.3), Skin::midnight);
    const NightLook midnight = NightLook::of(Skin::midnight);
    EXPECT_EQ(midnight.gradient(), (std::vector<QColor>{srgb(0.2, 0.9, 0.3), midnight.accent2}));
    EXPECT_EQ(midnight.style().up, NightLook::original(Skin::midnight).accent3);
    ThemeAccent::shared().set(std::nullopt, Skin::midnight);
    ThemeAccent::reload();
}

}  // namespace kb::NightSkin
