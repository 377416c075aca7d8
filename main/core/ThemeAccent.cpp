#include "main/core/ThemeAccent.h"

#include "main/core/Color.h"
#include "main/core/Numeric.h"
#include "main/core/SkinStyle.h"
#include "main/skins/abyss/AbyssPalette.h"
#include "main/skins/apollo/ApolloPalette.h"
#include "main/skins/atlas/AtlasPalette.h"
#include "main/skins/bauhaus/BauhausPalette.h"
#include "main/skins/chalk/ChalkPalette.h"
#include "main/skins/cockpit/CockpitPalette.h"
#include "main/skins/cork/CorkPalette.h"
#include "main/skins/glass/GlassPalette.h"
#include "main/skins/groove/GroovePalette.h"
#include "main/skins/grove/GrovePalette.h"
#include "main/skins/hifi/HiFiPalette.h"
#include "main/skins/kyoto/KyotoPalette.h"
#include "main/skins/minimal/MinimalLook.h"
#include "main/skins/neon/NeonPalette.h"
#include "main/skins/night/NightLook.h"
#include "main/skins/overdrive/OverdrivePalette.h"
#include "main/skins/paper/PaperPalette.h"
#include "main/skins/quest/QuestPalette.h"
#include "platform/UserDefaults.h"

#include <cmath>
#include <map>
#include <mutex>

namespace kb {

namespace {

const QString kKey = QStringLiteral("themeAccents");

// The system's one lock, around the override table. Never held while other code runs.
std::mutex g_lock;
std::optional<std::map<Skin, QColor>> g_overrides;  // loaded on first use

// The stored dictionary; anything but an object counts as empty.
QJsonObject storedTable() {
    const QJsonValue v = UserDefaults::shared().value(kKey);
    return v.isObject() ? v.toObject() : QJsonObject();
}

// Caller holds g_lock.
std::map<Skin, QColor>& table() {
    if (!g_overrides) {
        g_overrides.emplace();
        const QJsonObject stored = storedTable();
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            const auto skin = skinFromRaw(it.key());
            if (!skin || !it.value().isString()) continue;
            if (const auto c = ThemeAccent::colorFromHex(it.value().toString())) (*g_overrides)[*skin] = *c;
        }
    }
    return *g_overrides;
}

// An invalid colour counts as none: faces never draw with one.
void put(std::map<Skin, QColor>& t, Skin skin, const std::optional<QColor>& color) {
    if (color && color->isValid()) t[skin] = *color;
    else t.erase(skin);
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

}  // namespace

ThemeAccent& ThemeAccent::shared() {
    static ThemeAccent* instance = new ThemeAccent();
    return *instance;
}

std::optional<QColor> ThemeAccent::color(Skin skin) {
    std::lock_guard guard(g_lock);
    const auto& t = table();
    const auto it = t.find(skin);
    if (it == t.end()) return std::nullopt;
    return it->second;
}

void ThemeAccent::set(const std::optional<QColor>& color, Skin skin) {
    {
        std::lock_guard guard(g_lock);
        put(table(), skin, color);
    }
    // Rewrite from what is stored, so entries this run could not read stay as they were.
    QJsonObject stored = storedTable();
    const std::optional<QString> text = color ? hex(*color) : std::nullopt;
    if (text) stored.insert(rawValue(skin), *text);
    else stored.remove(rawValue(skin));
    UserDefaults::shared().set(kKey, stored);
    ++revision_;
    emit revisionChanged(revision_);
}

void ThemeAccent::apply(const QJsonObject& hexes) {
    for (auto it = hexes.begin(); it != hexes.end(); ++it) {
        const auto skin = skinFromRaw(it.key());
        if (!skin || !it.value().isString()) continue;
        if (const auto c = colorFromHex(it.value().toString())) set(*c, *skin);
    }
}

QJsonObject ThemeAccent::hexOverrides() {
    std::map<Skin, QColor> copy;
    {
        std::lock_guard guard(g_lock);
        copy = table();
    }
    QJsonObject out;
    for (const auto& [skin, c] : copy)
        if (const auto text = hex(c)) out.insert(rawValue(skin), *text);
    return out;
}

std::optional<QString> ThemeAccent::hex(const QColor& color) {
    if (!color.isValid()) return std::nullopt;
    // Extended-range components are kept by this conversion, then clamped, so the text always
    // has two digits per component.
    const QColor c = color.toExtendedRgb();
    auto component = [](float v) {
        return saturatingRound<int>(clampFinite(static_cast<double>(v), 0.0, 1.0, 0.0) * 255.0);
    };
    return QStringLiteral("#%1%2%3")
        .arg(component(c.redF()), 2, 16, QLatin1Char('0'))
        .arg(component(c.greenF()), 2, 16, QLatin1Char('0'))
        .arg(component(c.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<QColor> ThemeAccent::colorFromHex(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char('#')) ++begin;
    while (end > begin && text[end - 1] == QLatin1Char('#')) --end;
    const QStringView digits = QStringView(text).mid(begin, end - begin);
    if (digits.size() != 6) return std::nullopt;
    // Read as an unsigned 32-bit number would be: an optional "+", or "-" with only zeros after it.
    qsizetype i = 0;
    bool negative = false;
    if (digits[0] == QLatin1Char('+') || digits[0] == QLatin1Char('-')) {
        negative = digits[0] == QLatin1Char('-');
        i = 1;
    }
    quint32 v = 0;
    for (; i < digits.size(); ++i) {
        const int d = hexDigit(digits[i]);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<quint32>(d);
    }
    if (negative && v != 0) return std::nullopt;
    return srgb(((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0);
}

void ThemeAccent::withPreview(const std::optional<QColor>& color, Skin skin, const std::function<void()>& body) {
    std::optional<QColor> previous;
    {
        std::lock_guard guard(g_lock);
        auto& t = table();
        if (const auto it = t.find(skin); it != t.end()) previous = it->second;
        put(t, skin, color);
    }
    body();
    std::lock_guard guard(g_lock);
    put(table(), skin, previous);
}

void ThemeAccent::reload() {
    std::lock_guard guard(g_lock);
    g_overrides.reset();
}

bool supportsAccent(Skin skin) { return skin != Skin::aero && skin != Skin::classic; }

QColor originalAccent(Skin skin) {
    switch (skin) {
    case Skin::paper: return PaperSkin::redDefault;
    case Skin::neon: return NeonSkin::pinkDefault;
    case Skin::bauhaus: return BauhausSkin::redDefault;
    case Skin::grove: return GroveSkin::goldDefault;
    case Skin::aero:
    case Skin::classic: return style(skin).accent;
    case Skin::overdrive: return OverdriveSkin::yellowDefault;
    case Skin::hifi: return HiFiSkin::nixieDefault;
    case Skin::groove: return GrooveSkin::mustardDefault;
    case Skin::chalk: return ChalkSkin::yellowDefault;
    case Skin::quest: return QuestSkin::goldDefault;
    case Skin::glass: return GlassSkin::blueDefault;
    case Skin::cockpit: return CockpitSkin::amberDefault;
    case Skin::apollo: return ApolloSkin::elDefault;
    case Skin::abyss: return AbyssSkin::sonarDefault;
    case Skin::atlas: return AtlasSkin::routeDefault;
    case Skin::kyoto: return KyotoSkin::vermilionDefault;
    case Skin::cork: return CorkSkin::redDefault;
    case Skin::polar:
    case Skin::mono:
    case Skin::slate:
    case Skin::lumen:
    case Skin::field:
    case Skin::fieldDark: return MinimalLook::original(skin).accent;
    case Skin::obsidian:
    case Skin::midnight:
    case Skin::pulse:
    case Skin::prism:
    case Skin::carbon:
    case Skin::velvet: return NightLook::original(skin).accent;
    }
    return GlassSkin::blueDefault;
}

std::vector<AccentChoice> accentChoices(Skin skin) {
    struct Swatch { const char* name; double r, g, b; };
    static const Swatch instrument[] = {
        {"Amber", 1.0, 0.7, 0.1}, {"Green", 0.35, 1.0, 0.45}, {"Cyan", 0.3, 0.9, 1.0}, {"White", 0.92, 0.94, 0.96}};
    static const Swatch neon[] = {
        {"Cyan", 0.15, 0.9, 1.0}, {"Violet", 0.7, 0.35, 1.0}, {"Lime", 0.6, 1.0, 0.2}, {"Orange", 1.0, 0.5, 0.1}};
    static const Swatch overdrive[] = {
        {"Cyan", 0.1, 0.95, 1.0}, {"Magenta", 1.0, 0.16, 0.72}, {"Acid", 0.62, 1.0, 0.1}, {"Signal red", 1.0, 0.26, 0.2}};
    static const Swatch hifi[] = {
        {"Ice", 0.45, 0.85, 1.0}, {"Red LED", 1.0, 0.24, 0.18}, {"Green", 0.42, 1.0, 0.5}, {"Violet", 0.75, 0.55, 1.0}};
    static const Swatch light[] = {{"Crimson", 0.8, 0.15, 0.15}, {"Cobalt", 0.12, 0.35, 0.85}, {"Forest", 0.1, 0.48, 0.3},
                                   {"Tangerine", 0.95, 0.45, 0.08}, {"Plum", 0.5, 0.22, 0.65}};
    static const Swatch dark[] = {{"Amber", 1.0, 0.7, 0.2}, {"Coral", 1.0, 0.45, 0.4}, {"Mint", 0.4, 0.95, 0.72},
                                  {"Sky", 0.38, 0.75, 1.0},  {"Violet", 0.72, 0.56, 1.0}, {"Rose", 1.0, 0.48, 0.74}};

    std::vector<AccentChoice> out{{QStringLiteral("Original"), std::nullopt}};
    auto add = [&out](const auto& list) {
        for (const Swatch& s : list) out.push_back({QString::fromLatin1(s.name), srgb(s.r, s.g, s.b)});
    };
    switch (skin) {
    case Skin::cockpit:
    case Skin::apollo: add(instrument); break;
    case Skin::neon: add(neon); break;
    case Skin::overdrive: add(overdrive); break;
    case Skin::hifi: add(hifi); break;
    default:
        if (isLight(skin)) add(light);
        else add(dark);
    }
    return out;
}

}  // namespace kb
