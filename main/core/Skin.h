#pragma once
// The thirty skins in catalogue order, and their theme groups. Raw values equal the case names.
#include <QString>
#include <array>
#include <optional>

namespace kb {

enum class Skin {
    paper, neon, bauhaus, grove, aero, classic, overdrive, hifi, groove, chalk, quest, glass,
    cockpit, apollo, abyss, atlas, kyoto, cork, polar, mono, slate, lumen, field, fieldDark,
    obsidian, midnight, pulse, prism, carbon, velvet,
};
enum class ThemeGroup { concept_, minimal, modern };  // raw values "concept", "minimal", "modern"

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

}  // namespace kb
