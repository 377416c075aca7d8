#include "main/core/Skin.h"

namespace kb {

namespace {
constexpr const char* kSkinNames[] = {
    "paper", "neon", "bauhaus", "grove", "aero", "classic", "overdrive", "hifi", "groove", "chalk",
    "quest", "glass", "cockpit", "apollo", "abyss", "atlas", "kyoto", "cork", "polar", "mono",
    "slate", "lumen", "field", "fieldDark", "obsidian", "midnight", "pulse", "prism", "carbon", "velvet",
};
static_assert(std::size(kSkinNames) == allSkins.size());
constexpr const char* kGroupNames[] = {"concept", "minimal", "modern"};
}  // namespace

QString rawValue(Skin skin) { return QLatin1String(kSkinNames[static_cast<int>(skin)]); }
QString rawValue(ThemeGroup group) { return QLatin1String(kGroupNames[static_cast<int>(group)]); }

std::optional<Skin> skinFromRaw(const QString& text) {
    for (std::size_t i = 0; i < std::size(kSkinNames); ++i)
        if (text == QLatin1String(kSkinNames[i])) return static_cast<Skin>(i);
    return std::nullopt;
}

std::optional<ThemeGroup> themeGroupFromRaw(const QString& text) {
    for (std::size_t i = 0; i < std::size(kGroupNames); ++i)
        if (text == QLatin1String(kGroupNames[i])) return static_cast<ThemeGroup>(i);
    return std::nullopt;
}

}  // namespace kb
