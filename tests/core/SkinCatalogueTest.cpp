#include "main/core/Skin.h"

#include <gtest/gtest.h>
#include <set>

using namespace kb;

TEST(SkinCatalogue, OrderTitlesGroupsAndFamilies) {
    struct Row { const char* raw; const char* title; ThemeGroup group; bool light; const char* family; };
    using G = ThemeGroup;
    const Row rows[] = {
        {"paper", "Paper", G::concept_, true, "PaperSkin"},
        {"neon", "Neon", G::concept_, false, "NeonSkin"},
        {"bauhaus", "Bauhaus", G::concept_, true, "BauhausSkin"},
        {"grove", "Grove", G::concept_, false, "GroveSkin"},
        {"aero", "Aero", G::concept_, false, "AeroSkin"},
        {"classic", "Classic", G::concept_, true, "ClassicSkin"},
        {"overdrive", "Overdrive", G::concept_, false, "OverdriveSkin"},
        {"hifi", "Hi-Fi", G::concept_, false, "HiFiSkin"},
        {"groove", "Groove", G::concept_, false, "GrooveSkin"},
        {"chalk", "Chalk", G::concept_, false, "ChalkSkin"},
        {"quest", "Quest", G::concept_, false, "QuestSkin"},
        {"glass", "Glass", G::minimal, false, "GlassSkin"},
        {"cockpit", "Cockpit", G::concept_, false, "CockpitSkin"},
        {"apollo", "Apollo", G::concept_, false, "ApolloSkin"},
        {"abyss", "Abyss", G::concept_, false, "AbyssSkin"},
        {"atlas", "Atlas", G::concept_, true, "AtlasSkin"},
        {"kyoto", "Kyoto", G::concept_, true, "KyotoSkin"},
        {"cork", "Corkboard", G::concept_, true, "CorkSkin"},
        {"polar", "Polar", G::minimal, false, "MinimalSkin"},
        {"mono", "Mono", G::minimal, false, "MinimalSkin"},
        {"slate", "Slate", G::minimal, false, "MinimalSkin"},
        {"lumen", "Lumen", G::minimal, true, "MinimalSkin"},
        {"field", "Field", G::minimal, true, "MinimalSkin"},
        {"fieldDark", "Field Dark", G::minimal, false, "MinimalSkin"},
        {"obsidian", "Obsidian", G::modern, false, "NightSkin"},
        {"midnight", "Midnight", G::modern, false, "NightSkin"},
        {"pulse", "Pulse", G::modern, false, "NightSkin"},
        {"prism", "Prism", G::modern, false, "NightSkin"},
        {"carbon", "Carbon", G::modern, false, "NightSkin"},
        {"velvet", "Velvet", G::modern, false, "NightSkin"},
    };
    ASSERT_EQ(std::size(rows), allSkins.size());
    std::set<QString> taglines;
    for (std::size_t i = 0; i < allSkins.size(); ++i) {
        const Skin s = allSkins[i];
        EXPECT_EQ(static_cast<std::size_t>(s), i);
        EXPECT_EQ(rawValue(s), rows[i].raw);
        EXPECT_EQ(skinFromRaw(rows[i].raw), s);
        EXPECT_EQ(title(s), rows[i].title);
        EXPECT_EQ(group(s), rows[i].group) << rows[i].raw;
        EXPECT_EQ(isLight(s), rows[i].light) << rows[i].raw;
        EXPECT_EQ(familyName(family(s)), rows[i].family);
        EXPECT_FALSE(tagline(s).isEmpty());
        taglines.insert(tagline(s));
    }
    EXPECT_EQ(taglines.size(), 30u);
    EXPECT_EQ(allSkins.front(), Skin::paper);
    EXPECT_EQ(allSkins.back(), Skin::velvet);
    EXPECT_EQ(allSkins[11], Skin::glass);  // the twelfth
    EXPECT_EQ(tagline(Skin::kyoto), QString::fromUtf8("Ink ens\u014D, kanji and hanging scrolls"));
    EXPECT_EQ(tagline(Skin::fieldDark), "Field's mono numerals and orange, after dark");
}

TEST(SkinCatalogue, RawValuesMatchExactly) {
    EXPECT_EQ(skinFromRaw("fieldDark"), Skin::fieldDark);
    for (const char* bad : {"FieldDark", "fielddark", "field Dark", "", "Glass", " glass"})
        EXPECT_FALSE(skinFromRaw(bad)) << bad;
    EXPECT_EQ(themeGroupFromRaw("concept"), ThemeGroup::concept_);
    EXPECT_FALSE(themeGroupFromRaw("Concept"));
}

TEST(SkinCatalogue, Groups) {
    EXPECT_EQ(title(ThemeGroup::concept_), "Concept");
    EXPECT_EQ(title(ThemeGroup::minimal), "Minimal");
    EXPECT_EQ(title(ThemeGroup::modern), "Modern");
    EXPECT_EQ(rawValue(ThemeGroup::concept_), "concept");
    EXPECT_EQ(skins(ThemeGroup::concept_).size(), 17u);
    EXPECT_EQ(skins(ThemeGroup::minimal),
              (std::vector<Skin>{Skin::glass, Skin::polar, Skin::mono, Skin::slate, Skin::lumen, Skin::field,
                                 Skin::fieldDark}));
    EXPECT_EQ(skins(ThemeGroup::modern),
              (std::vector<Skin>{Skin::obsidian, Skin::midnight, Skin::pulse, Skin::prism, Skin::carbon,
                                 Skin::velvet}));
    int lights = 0;
    for (Skin s : allSkins) lights += isLight(s);
    EXPECT_EQ(lights, 8);
}

TEST(SkinCatalogue, PartnersAreSymmetricAndOpposite) {
    const std::set<Skin> paired = {Skin::paper, Skin::mono, Skin::slate, Skin::lumen, Skin::field, Skin::fieldDark};
    EXPECT_EQ(appearancePartner(Skin::paper), Skin::mono);
    EXPECT_EQ(appearancePartner(Skin::slate), Skin::lumen);
    EXPECT_EQ(appearancePartner(Skin::field), Skin::fieldDark);
    for (Skin s : allSkins) {
        const auto p = appearancePartner(s);
        if (!paired.count(s)) {
            EXPECT_FALSE(p) << rawValue(s).toStdString();
            continue;
        }
        ASSERT_TRUE(p);
        EXPECT_EQ(appearancePartner(*p), s);
        EXPECT_NE(isLight(*p), isLight(s));
    }
}

TEST(SkinCatalogue, SizeClassPerSkinAndKind) {
    for (Skin s : allSkins) {
        const QString name = rawValue(s);
        for (WidgetKind k : allWidgetKinds) {
            bool medium = k == WidgetKind::clock || k == WidgetKind::network || k == WidgetKind::weather ||
                          k == WidgetKind::nowPlaying || k == WidgetKind::quote;
            if (k == WidgetKind::downloads) medium = s == Skin::paper || s == Skin::neon;
            if (k == WidgetKind::memory) medium = s == Skin::classic;
            EXPECT_EQ(sizeClass(s, k), medium ? SizeClass::medium : SizeClass::small)
                << name.toStdString() << " " << rawValue(k).toStdString();
        }
    }
    EXPECT_EQ(sizeClass(Skin::paper, WidgetKind::downloads), SizeClass::medium);
    EXPECT_EQ(sizeClass(Skin::glass, WidgetKind::downloads), SizeClass::small);
    EXPECT_EQ(sizeClass(Skin::classic, WidgetKind::memory), SizeClass::medium);
    EXPECT_EQ(sizeClass(Skin::classic, WidgetKind::photo), SizeClass::small);
    EXPECT_EQ(sizeClass(Skin::neon, WidgetKind::calendar), SizeClass::small);
}
