#include "main/skins/night/NightLook.h"

#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

#include <QFont>
#include <algorithm>

namespace kb {

const QColor NightLook::teal = srgb(0.32, 0.95, 0.86);
const QColor NightLook::violet = srgb(0.64, 0.47, 1);
const QColor NightLook::rose = srgb(1, 0.47, 0.7);

namespace {

struct Modifiers {
    bool condensed = false;
    bool italic = false;
    double sizeOffset = 0;  // added before the size floor applies
};

FontMaker system(FontWeight weight, FontDesign design = FontDesign::standard, Modifiers m = {}) {
    return [=](double size) {
        Font f = Fonts::sf(size + m.sizeOffset, weight, design);
        if (m.condensed) f.stretch = QFont::Condensed;
        if (m.italic) f.italic = true;
        return f;
    };
}
FontMaker named(const char* name) {
    return [name](double size) { return fixedFont(name, size); };
}

}  // namespace

NightLook NightLook::original(Skin skin) {
    const QColor w = grey(0.95);
    switch (skin) {
    case Skin::midnight:
        return {skin, srgb(0.92, 0.94, 1), srgb(0.62, 0.66, 0.82), srgb(0.55, 0.6, 1, 0.12), srgb(0.36, 0.56, 1),
                srgb(0.7, 0.44, 1), srgb(0.3, 0.9, 0.85), 16, 18,
                system(FontWeight::semibold, FontDesign::rounded), system(FontWeight::semibold),
                system(FontWeight::regular), false, 0};
    case Skin::pulse:
        return {skin, w, withOpacity(w, 0.55), withOpacity(w, 0.1), srgb(1, 0.2, 0.36), srgb(0.62, 1, 0.18),
                srgb(0.18, 0.86, 1), 30, 20,
                system(FontWeight::bold, FontDesign::rounded, {.condensed = true}),
                system(FontWeight::heavy, FontDesign::standard, {.condensed = true}),
                system(FontWeight::medium, FontDesign::rounded), true, 0.8};
    case Skin::prism:
        return {skin, w, withOpacity(w, 0.62), withOpacity(w, 0.12), srgb(0.74, 0.6, 1), srgb(1, 0.62, 0.45),
                srgb(0.4, 0.8, 1), 24, 18, system(FontWeight::light), system(FontWeight::medium),
                system(FontWeight::regular), true, 1.8};
    case Skin::carbon:
        return {skin, w, withOpacity(w, 0.55), withOpacity(w, 0.12), srgb(1, 0.17, 0.16), w, srgb(1, 0.78, 0.1), 4,
                18, system(FontWeight::heavy, FontDesign::standard, {.italic = true}),
                system(FontWeight::bold, FontDesign::standard, {.italic = true}), system(FontWeight::medium), true, 1.2};
    case Skin::velvet:
        return {skin, srgb(0.98, 0.94, 0.9), srgb(0.98, 0.9, 0.85, 0.58), srgb(1, 0.85, 0.75, 0.13),
                srgb(0.95, 0.8, 0.56), srgb(0.96, 0.56, 0.66), srgb(0.8, 0.62, 1), 6, 22,
                named("AvenirNext-UltraLight"),
                system(FontWeight::regular, FontDesign::serif, {.italic = true, .sizeOffset = 1}),
                named("AvenirNext-Regular"), false, 0.2};
    case Skin::obsidian:
    default:
        return {skin, w, withOpacity(w, 0.52), withOpacity(w, 0.09), teal, violet, rose, 22, 18,
                system(FontWeight::ultraLight), system(FontWeight::medium), system(FontWeight::regular), true, 2.4};
    }
}

NightLook NightLook::of(Skin skin) {
    NightLook look = original(skin);
    if (const auto accent = ThemeAccent::color(skin)) look.accent = *accent;
    return look;
}

std::vector<QColor> NightLook::gradient() const {
    switch (skin) {
    case Skin::midnight: return {accent, accent2};
    case Skin::prism: return {srgb(0.35, 0.75, 1), srgb(0.7, 0.5, 1), srgb(1, 0.45, 0.6), srgb(1, 0.75, 0.35)};
    case Skin::velvet: return {accent2, accent};
    case Skin::pulse:
    case Skin::carbon: return {accent, accent};
    case Skin::obsidian:
    default: return {teal, violet, rose};
    }
}

bool NightLook::usesRings() const {
    return skin == Skin::obsidian || skin == Skin::pulse || skin == Skin::velvet;
}

SkinStyle NightLook::style() const {
    const FontMaker numberMaker = number;
    return SkinStyle{
        .title = label,
        .body = body,
        .number = [numberMaker](double size) { return numberMaker(size + 4); },
        .ink = ink,
        .soft = soft,
        .faint = faint,
        .accent = accent,
        .up = skin == Skin::carbon ? srgb(0.4, 0.95, 0.45) : accent3,
        .down = srgb(1, 0.38, 0.4),
        .uppercase = uppercaseLabels,
        .inset = inset,
        .corner = std::max(corner - 6, 3.0),
        .titleGap = skin == Skin::midnight ? 12.0 : 0.0,
    };
}

}  // namespace kb
