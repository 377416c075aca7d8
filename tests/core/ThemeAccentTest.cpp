/*
 * Tests the accent overrides from text to screen colour: parsing and formatting hex, storing and
 * loading them, applying a batch, previewing one, and the fixed facts about swatches and original
 * accents. Overrides live in a table shared by the whole process, which the static color() and
 * style() read; set() and apply() change it through an object that also counts revisions. The
 * stored form is a JSON object under "themeAccents", keyed by skin name. Writing to the store
 * directly has no effect on the table until reload() is called, so tests that touch stored data
 * use the fixture.
 */
#include "main/core/ThemeAccent.h"

#include "main/skins/SkinRegistry.h"
#include "main/core/SkinStyle.h"
#include "tests/support/TestSupport.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kb;

namespace {

// A private defaults store and a fresh accent table for one test.
struct AccentFixture : ::testing::Test {
    // Must be a member, so that it exists before the constructor body calls reload(); that call
    // then reads the private store.
    test::ScopedDefaults defaults;
    AccentFixture() { ThemeAccent::reload(); }
    ~AccentFixture() override { ThemeAccent::reload(); }
};

// Makes a missing value comparable and printable. "none" can't be mistaken for a colour, since
// those start with a hash sign.
std::string text(const std::optional<QString>& s) { return s ? s->toStdString() : "none"; }

// A named swatch of a skin's accent picker (an invalid colour when it has none of that name).
QColor swatch(Skin skin, const char* name) {
    // A choice without a colour, such as "Original", is passed over even if its name matches, so
    // the optional is never dereferenced empty.
    for (const AccentChoice& c : accentChoices(skin))
        if (c.name == QLatin1String(name) && c.color) return *c.color;
    return QColor();
}

}  // namespace

TEST(ThemeAccentHex, ParsesTheTextForms) {
    const QColor expected = srgb(0x1A / 255.0, 0x2B / 255.0, 0x3C / 255.0);
    // Hash signs are dropped from both ends, however many there are, and letter case doesn't
    // matter. What remains must be six characters.
    for (const char* good : {"#1A2B3C", "1a2b3c", "##1A2B3C#", "1A2B3C###"})
        EXPECT_EQ(ThemeAccent::colorFromHex(good), expected) << good;
    // Spaces are not trimmed, and neither five nor eight digits are accepted, so a colour with an
    // alpha part is refused. "-12345" has the right length but is negative.
    for (const char* bad : {"#1A2B3", "#1A2B3C4D", " #1A2B3C", "#1A2B3G", "", "#", "1A 2B3C", "#1A2B3C ", "-12345"})
        EXPECT_FALSE(ThemeAccent::colorFromHex(bad)) << bad;
    // Read as an unsigned number would be.
    EXPECT_EQ(ThemeAccent::colorFromHex("+12345"), srgb(0x01 / 255.0, 0x23 / 255.0, 0x45 / 255.0));
    // The sign counts as one of the six characters. Minus zero is still zero, so this passes
    // although "-12345" does not.
    EXPECT_EQ(ThemeAccent::colorFromHex("-00000"), srgb(0, 0, 0));
    // Text carries no alpha, so a parsed colour is fully opaque.
    EXPECT_EQ(ThemeAccent::colorFromHex("#FFFFFF")->alphaF(), 1.0f);
}

TEST(ThemeAccentHex, FormatsClampedComponents) {
    // Each component is clamped to 0..1, multiplied by 255 and rounded: 0.25 gives 63.75, then 64,
    // which is 40 in hex. Unclamped, 1.5 would give 382, or 17E, and spoil the six-digit form. As
    // a half float 0.9 is about 0.8999, which gives 229.475 and E5 instead of the E6 expected for
    // "Cyan".
    struct Case { QColor color; const char* hex; } cases[] = {
        {srgb(1.0, 0.5, 0.0), "#FF8000"},
        {srgb(0.5, 0.5, 0.5), "#808080"},  // 127.5 rounds up
        {srgb(0, 0, 0), "#000000"},
        {srgb(1, 1, 1), "#FFFFFF"},
        {srgb(1.5, -0.2, 0.25), "#FF0040"},  // extended range: clamped, never three digits
        {QColor(Qt::red), "#FF0000"},
        {QColor::fromHsvF(0.0f, 1.0f, 1.0f), "#FF0000"},
        // Components near a half round as their own value does (0.99 × 255 = 252.45, 0.9 × 255 =
        // 229.5), not as a half float of it: overdrive's accent and the "Cyan" swatches.
        {originalAccent(Skin::overdrive), "#FCEB0D"},
        {swatch(Skin::neon, "Cyan"), "#26E6FF"},
        {swatch(Skin::cockpit, "Cyan"), "#4DE6FF"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(ThemeAccent::hex(c.color)), c.hex);
    // An invalid colour has no text form, which differs from black and its "#000000".
    EXPECT_FALSE(ThemeAccent::hex(QColor()));
    // Round trips through the text form.
    for (const char* h : {"#1A2B3C", "#000001", "#FEDCBA", "#7F8081"})
        EXPECT_EQ(text(ThemeAccent::hex(*ThemeAccent::colorFromHex(h))), h);
    // Formatting settles on capitals, so lower-case input doesn't come back letter for letter.
    EXPECT_EQ(text(ThemeAccent::hex(*ThemeAccent::colorFromHex("#1a2b3c"))), "#1A2B3C");
}

TEST_F(AccentFixture, SetStoresRaisesRevisionAndRemoves) {
    ThemeAccent accents;
    // The spy has to be attached before the first change, or that signal would be missed.
    QSignalSpy spy(&accents, &ThemeAccent::revisionChanged);
    const QColor red = srgb(1, 0, 0);
    accents.set(red, Skin::glass);
    EXPECT_EQ(defaults.store().value("themeAccents").toObject().value("glass").toString(), "#FF0000");
    EXPECT_EQ(accents.revision(), 1);
    EXPECT_EQ(spy.size(), 1);
    EXPECT_EQ(ThemeAccent::color(Skin::glass), red);
    // Style objects are built from the table on demand, so the new accent shows without a reload.
    EXPECT_EQ(style(Skin::glass).accent, red);
    // An empty colour deletes the entry instead of storing a blank one, and it counts as a change:
    // the revision goes from 1 to 2.
    accents.set(std::nullopt, Skin::glass);
    EXPECT_FALSE(defaults.store().value("themeAccents").toObject().contains("glass"));
    EXPECT_FALSE(ThemeAccent::color(Skin::glass));
    EXPECT_EQ(accents.revision(), 2);
}

TEST_F(AccentFixture, LoadSkipsOnlyTheBadEntries) {
    defaults.store().set("themeAccents", QJsonObject{
        {"glass", "#FF0000"}, {"nosuchskin", "#00FF00"}, {"paper", "not a colour"}, {"neon", 42},
        {"mono", "#00ff00"},
    });
    // The entries were written behind the table's back, so it must be read again before they can
    // be seen.
    ThemeAccent::reload();
    EXPECT_EQ(ThemeAccent::color(Skin::glass), srgb(1, 0, 0));
    EXPECT_EQ(ThemeAccent::color(Skin::mono), srgb(0, 1, 0));  // survives the non-text neon entry
    EXPECT_FALSE(ThemeAccent::color(Skin::paper));
    EXPECT_FALSE(ThemeAccent::color(Skin::neon));
    // This list comes from the table, not the store: unreadable entries are absent and mono
    // appears in capitals, though it was stored as "#00ff00".
    EXPECT_EQ(ThemeAccent::hexOverrides(), (QJsonObject{{"glass", "#FF0000"}, {"mono", "#00FF00"}}));

    // A later change keeps every other stored entry, readable or not.
    ThemeAccent accents;
    accents.set(srgb(0, 0, 1), Skin::cork);
    const QJsonObject stored = defaults.store().value("themeAccents").toObject();
    EXPECT_EQ(stored.value("cork").toString(), "#0000FF");
    // set() edits the stored object in place. Writing the table out instead would turn this into
    // capitals and lose the three entries that could not be read.
    EXPECT_EQ(stored.value("mono").toString(), "#00ff00");
    EXPECT_EQ(stored.value("neon").toInt(), 42);
    // Five entries from the start plus cork.
    EXPECT_EQ(stored.size(), 6);
}

TEST_F(AccentFixture, ApplyTakesTheGoodEntriesOneByOne) {
    ThemeAccent accents;
    accents.set(srgb(0, 0, 1), Skin::paper);
    // Applying merges: paper is not in the object and keeps its override.
    accents.apply(QJsonObject{{"neon", "#00FFFF"}});
    EXPECT_EQ(ThemeAccent::color(Skin::paper), srgb(0, 0, 1));
    EXPECT_EQ(ThemeAccent::color(Skin::neon), srgb(0, 1, 1));
    EXPECT_EQ(accents.revision(), 2);  // one for the set, one for the applied entry
    accents.apply(QJsonObject{{"bogus", "#123456"}, {"atlas", "#12345"}, {"kyoto", 7}, {"cork", "#010203"}});
    // Of the four entries only cork is usable. An unknown skin, a five-digit colour and a number
    // are passed over without raising the revision or stopping the rest.
    EXPECT_EQ(accents.revision(), 3);
    EXPECT_FALSE(ThemeAccent::color(Skin::atlas));
    EXPECT_FALSE(ThemeAccent::color(Skin::kyoto));
}

TEST_F(AccentFixture, PreviewRestoresAndStoresNothing) {
    ThemeAccent accents;
    const QColor trial = srgb(0.2, 0.4, 0.6);
    // The trial colour is in the table only while the callback runs, so whatever is to show it
    // must be built inside the callback.
    ThemeAccent::withPreview(trial, Skin::mono, [&] {
        EXPECT_EQ(ThemeAccent::color(Skin::mono), trial);
        EXPECT_EQ(style(Skin::mono).accent, trial);
    });
    EXPECT_FALSE(ThemeAccent::color(Skin::mono));
    accents.set(srgb(1, 0, 0), Skin::mono);
    // An empty preview hides an existing override for the same span, which is how the original
    // look can be shown without deleting anything.
    ThemeAccent::withPreview(std::nullopt, Skin::mono, [] { EXPECT_FALSE(ThemeAccent::color(Skin::mono)); });
    EXPECT_EQ(ThemeAccent::color(Skin::mono), srgb(1, 0, 0));
    // The single step comes from set(). Neither preview counted as a change, nor did either touch
    // the stored text checked next.
    EXPECT_EQ(accents.revision(), 1);
    EXPECT_EQ(defaults.store().value("themeAccents").toObject().value("mono").toString(), "#FF0000");
}

TEST(ThemeAccentFacts, SwatchesPerSkin) {
    EXPECT_FALSE(supportsAccent(Skin::aero));
    EXPECT_FALSE(supportsAccent(Skin::classic));
    int supported = 0;
    for (Skin s : allSkins) {
        supported += supportsAccent(s);
        const auto choices = accentChoices(s);
        // Stops here on an empty list, because front() on one is undefined.
        ASSERT_FALSE(choices.empty());
        EXPECT_EQ(choices.front().name, "Original");
        // "Original" carries no colour, the same empty value that makes set() remove an override.
        EXPECT_FALSE(choices.front().color);
        const bool instrumentOrGlossy = s == Skin::cockpit || s == Skin::apollo || s == Skin::neon ||
                                        s == Skin::overdrive || s == Skin::hifi;
        // The five skins named above have 5 choices whether light or dark; the others have 6 when
        // light and 7 when dark.
        const std::size_t expected = instrumentOrGlossy ? 5 : (isLight(s) ? 6 : 7);
        EXPECT_EQ(choices.size(), expected) << rawValue(s).toStdString();
    }
    // All 30 skins except aero and classic. Those two still return choices, as the sizes below
    // show.
    EXPECT_EQ(supported, 28);
    EXPECT_EQ(accentChoices(Skin::lumen)[1].name, "Crimson");
    EXPECT_EQ(accentChoices(Skin::obsidian)[1].name, "Amber");
    EXPECT_EQ(accentChoices(Skin::obsidian)[1].color, srgb(1.0, 0.7, 0.2));
    // This swatch equals cockpit's own original accent, 1.0, 0.7, 0.1; obsidian's at the same
    // position differs slightly in blue.
    EXPECT_EQ(accentChoices(Skin::cockpit)[1].color, srgb(1.0, 0.7, 0.1));
    EXPECT_EQ(accentChoices(Skin::aero).size(), 7u);
    EXPECT_EQ(accentChoices(Skin::classic).size(), 6u);
    EXPECT_EQ(accentChoices(Skin::overdrive)[4].name, "Signal red");
}

TEST(ThemeAccentFacts, OriginalAccents) {
    struct Case { Skin skin; double r, g, b; } cases[] = {
        {Skin::paper, 0.78, 0.17, 0.12}, {Skin::neon, 1.0, 0.2, 0.8}, {Skin::bauhaus, 0.88, 0.22, 0.16},
        {Skin::grove, 0.87, 0.73, 0.4}, {Skin::aero, 1, 1, 1}, {Skin::classic, 0, 0, 0},
        {Skin::overdrive, 0.99, 0.92, 0.05}, {Skin::hifi, 1.0, 0.5, 0.14}, {Skin::groove, 0.92, 0.72, 0.24},
        {Skin::chalk, 0.98, 0.91, 0.56}, {Skin::quest, 1.0, 0.85, 0.3}, {Skin::glass, 0.04, 0.52, 1.0},
        {Skin::cockpit, 1.0, 0.7, 0.1}, {Skin::apollo, 0.42, 1.0, 0.48}, {Skin::abyss, 0.3, 1.0, 0.72},
        {Skin::atlas, 0.82, 0.2, 0.14}, {Skin::kyoto, 0.82, 0.22, 0.14}, {Skin::cork, 0.8, 0.14, 0.14},
        {Skin::polar, 0.45, 1.0, 0.78}, {Skin::mono, 1.0, 0.26, 0.2}, {Skin::slate, 0.52, 0.52, 1.0},
        {Skin::lumen, 0.36, 0.36, 0.96}, {Skin::field, 1.0, 0.36, 0.08}, {Skin::fieldDark, 1.0, 0.42, 0.12},
        {Skin::obsidian, 0.32, 0.95, 0.86}, {Skin::midnight, 0.36, 0.56, 1.0}, {Skin::pulse, 1.0, 0.2, 0.36},
        {Skin::prism, 0.74, 0.6, 1.0}, {Skin::carbon, 1.0, 0.17, 0.16}, {Skin::velvet, 0.95, 0.8, 0.56},
    };
    // Stops when a skin has been added without its original accent being listed here.
    ASSERT_EQ(std::size(cases), allSkins.size());
    for (const auto& c : cases) EXPECT_EQ(originalAccent(c.skin), srgb(c.r, c.g, c.b)) << rawValue(c.skin).toStdString();
}
