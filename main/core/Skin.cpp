#include "main/core/Skin.h"

namespace kb {

namespace {

struct SkinInfo {
    const char* raw;
    const char* title;
    ThemeGroup group;
    bool light;
    SkinFamily family;
    const char* tagline;
};

using G = ThemeGroup;
using F = SkinFamily;

constexpr SkinInfo kSkins[] = {
    {"paper", "Paper", G::concept_, true, F::paper, "A light, editorial front page"},
    {"neon", "Neon", G::concept_, false, F::neon, "Synthwave script, chrome numerals and neon tubes"},
    {"bauhaus", "Bauhaus", G::concept_, true, F::bauhaus, "Primary colours and pure geometry on cream"},
    {"grove", "Grove", G::concept_, false, F::grove, "Didot, italics and sprigs on forest green"},
    {"aero", "Aero", G::concept_, false, F::aero, "Glossy glass, gel bars and bubbles"},
    {"classic", "Classic", G::concept_, true, F::classic, "One-bit windows on a dithered desktop"},
    {"overdrive", "Overdrive", G::concept_, false, F::overdrive, "Hazard-yellow cyberpunk with a glitch"},
    {"hifi", "Hi-Fi", G::concept_, false, F::hifi, "Nixie tubes, VU needles and a tuner dial"},
    {"groove", "Groove", G::concept_, false, F::groove, "Seventies stripes in orange and mustard"},
    {"chalk", "Chalk", G::concept_, false, F::chalk, "Hand-drawn lessons on a chalkboard"},
    {"quest", "Quest", G::concept_, false, F::quest, "A 16-bit adventure: hearts, HP and a quest log"},
    {"glass", "Glass", G::minimal, false, F::glass, "System-style widgets on rounded frosted glass"},
    {"cockpit", "Cockpit", G::concept_, false, F::cockpit, "Aircraft gauges, annunciators and radar above the clouds"},
    {"apollo", "Apollo", G::concept_, false, F::apollo, "Mission-control registers, strip charts and teletype"},
    {"abyss", "Abyss", G::concept_, false, F::abyss, "Brass submarine gauges and sonar in the deep"},
    {"atlas", "Atlas", G::concept_, true, F::atlas, "Legend boxes and scale bars on a topographic map"},
    {"kyoto", "Kyoto", G::concept_, true, F::kyoto, "Ink ens\u014D, kanji and hanging scrolls"},
    {"cork", "Corkboard", G::concept_, true, F::cork, "Sticky notes, polaroids and red string"},
    {"polar", "Polar", G::minimal, false, F::minimal, "Clean type on frosted ice under the aurora"},
    {"mono", "Mono", G::minimal, false, F::minimal, "Pure black, thin numerals, hairline rules"},
    {"slate", "Slate", G::minimal, false, F::minimal, "Soft dark cards on a deep, glowing desk"},
    {"lumen", "Lumen", G::minimal, true, F::minimal, "Soft white cards on a bright, airy desk"},
    {"field", "Field", G::minimal, true, F::minimal, "Industrial mono numerals with an orange accent"},
    {"fieldDark", "Field Dark", G::minimal, false, F::minimal, "Field's mono numerals and orange, after dark"},
    {"obsidian", "Obsidian", G::modern, false, F::night, "Black glass with iridescent edges and hairline numerals"},
    {"midnight", "Midnight", G::modern, false, F::night, "A deep-navy dashboard with glowing gradient charts"},
    {"pulse", "Pulse", G::modern, false, F::night, "Activity rings and a heartbeat in red, green and cyan"},
    {"prism", "Prism", G::modern, false, F::night, "Dark frosted glass that splits the light into colour"},
    {"carbon", "Carbon", G::modern, false, F::night, "Carbon fibre, bold italic figures and shift lights"},
    {"velvet", "Velvet", G::modern, false, F::night, "Plum velvet, champagne glow and fine italic type"},
};
static_assert(std::size(kSkins) == allSkins.size());

constexpr const char* kGroupNames[] = {"concept", "minimal", "modern"};
constexpr const char* kGroupTitles[] = {"Concept", "Minimal", "Modern"};

constexpr const char* kFamilyNames[] = {
    "PaperSkin", "NeonSkin", "BauhausSkin", "GroveSkin", "AeroSkin", "ClassicSkin", "OverdriveSkin",
    "HiFiSkin", "GrooveSkin", "ChalkSkin", "QuestSkin", "GlassSkin", "CockpitSkin", "ApolloSkin",
    "AbyssSkin", "AtlasSkin", "KyotoSkin", "CorkSkin", "MinimalSkin", "NightSkin",
};
// One name per family, night being the last.
static_assert(std::size(kFamilyNames) == static_cast<std::size_t>(SkinFamily::night) + 1);

const SkinInfo& info(Skin skin) { return kSkins[static_cast<int>(skin)]; }

}  // namespace

QString rawValue(Skin skin) { return QLatin1String(info(skin).raw); }
QString rawValue(ThemeGroup group) { return QLatin1String(kGroupNames[static_cast<int>(group)]); }

std::optional<Skin> skinFromRaw(const QString& text) {
    for (std::size_t i = 0; i < std::size(kSkins); ++i)
        if (text == QLatin1String(kSkins[i].raw)) return static_cast<Skin>(i);
    return std::nullopt;
}

std::optional<ThemeGroup> themeGroupFromRaw(const QString& text) {
    for (std::size_t i = 0; i < std::size(kGroupNames); ++i)
        if (text == QLatin1String(kGroupNames[i])) return static_cast<ThemeGroup>(i);
    return std::nullopt;
}

QString title(Skin skin) { return QLatin1String(info(skin).title); }
QString tagline(Skin skin) { return QString::fromUtf8(info(skin).tagline); }
ThemeGroup group(Skin skin) { return info(skin).group; }
bool isLight(Skin skin) { return info(skin).light; }

std::optional<Skin> appearancePartner(Skin skin) {
    switch (skin) {
    case Skin::paper: return Skin::mono;
    case Skin::mono: return Skin::paper;
    case Skin::slate: return Skin::lumen;
    case Skin::lumen: return Skin::slate;
    case Skin::field: return Skin::fieldDark;
    case Skin::fieldDark: return Skin::field;
    default: return std::nullopt;
    }
}

SizeClass sizeClass(Skin skin, WidgetKind kind) {
    if (isShared(kind)) return kind == WidgetKind::quote ? SizeClass::medium : SizeClass::small;
    switch (kind) {
    case WidgetKind::clock:
    case WidgetKind::network:
    case WidgetKind::weather:
    case WidgetKind::nowPlaying: return SizeClass::medium;
    case WidgetKind::downloads:
        return skin == Skin::paper || skin == Skin::neon ? SizeClass::medium : SizeClass::small;
    case WidgetKind::memory: return skin == Skin::classic ? SizeClass::medium : SizeClass::small;
    default: return SizeClass::small;
    }
}

SkinFamily family(Skin skin) { return info(skin).family; }
QString familyName(SkinFamily family) { return QLatin1String(kFamilyNames[static_cast<int>(family)]); }

QString title(ThemeGroup group) { return QLatin1String(kGroupTitles[static_cast<int>(group)]); }

std::vector<Skin> skins(ThemeGroup g) {
    std::vector<Skin> out;
    for (Skin s : allSkins)
        if (group(s) == g) out.push_back(s);
    return out;
}

}  // namespace kb
