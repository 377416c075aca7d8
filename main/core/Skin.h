#pragma once
// The thirty skins in catalogue order, and their theme groups. Raw values equal the case names.
// Every member is a pure function of the case and may run on any thread.
#include "main/core/WidgetKinds.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace kb {

enum class Skin {
    paper, neon, bauhaus, grove, aero, classic, overdrive, hifi, groove, chalk, quest, glass,
    cockpit, apollo, abyss, atlas, kyoto, cork, polar, mono, slate, lumen, field, fieldDark,
    obsidian, midnight, pulse, prism, carbon, velvet,
};
enum class ThemeGroup { concept_, minimal, modern };  // raw values "concept", "minimal", "modern"

// The view family that draws a skin's faces: one per skin for the first eighteen, one shared
// parameterised look for the six minimal skins after glass and one for the six modern skins.
enum class SkinFamily {
    paper, neon, bauhaus, grove, aero, classic, overdrive, hifi, groove, chalk, quest, glass,
    cockpit, apollo, abyss, atlas, kyoto, cork, minimal, night,
};

inline constexpr std::array<Skin, 30> allSkins = {
    Skin::paper, Skin::neon, Skin::bauhaus, Skin::grove, Skin::aero, Skin::classic,
    Skin::overdrive, Skin::hifi, Skin::groove, Skin::chalk, Skin::quest, Skin::glass,
    Skin::cockpit, Skin::apollo, Skin::abyss, Skin::atlas, Skin::kyoto, Skin::cork, Skin::polar,
    Skin::mono, Skin::slate, Skin::lumen, Skin::field, Skin::fieldDark, Skin::obsidian,
    Skin::midnight, Skin::pulse, Skin::prism, Skin::carbon, Skin::velvet,
};
inline constexpr std::array<ThemeGroup, 3> allThemeGroups = {ThemeGroup::concept_, ThemeGroup::minimal, ThemeGroup::modern};

QString rawValue(Skin skin);
QString rawValue(ThemeGroup group);
// Exact, case-sensitive match of a raw value.
std::optional<Skin> skinFromRaw(const QString& text);
std::optional<ThemeGroup> themeGroupFromRaw(const QString& text);

QString title(Skin skin);    // "Paper", "Hi-Fi", "Corkboard", "Field Dark" …
QString tagline(Skin skin);  // the one-line description shown with the name
ThemeGroup group(Skin skin);
bool isLight(Skin skin);     // eight skins are light
// The light or dark counterpart: paper ↔ mono, slate ↔ lumen, field ↔ fieldDark; none otherwise.
std::optional<Skin> appearancePartner(Skin skin);
// The base size at which the skin draws a kind (wide for clocks, network, weather, now playing
// and quotes; paper and neon add downloads, classic adds memory).
SizeClass sizeClass(Skin skin, WidgetKind kind);
SkinFamily family(Skin skin);
QString familyName(SkinFamily family);  // "PaperSkin" … "MinimalSkin", "NightSkin"

QString title(ThemeGroup group);  // "Concept", "Minimal", "Modern"
// The skins of a group in catalogue order.
std::vector<Skin> skins(ThemeGroup group);

}  // namespace kb
