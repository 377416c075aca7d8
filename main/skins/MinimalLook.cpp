#include "main/skins/MinimalLook.h"

#include "main/core/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

#include <algorithm>

namespace kb {

namespace {

FontMaker named(const char* name) {
    return [name](double size) { return fixedFont(name, size); };
}
FontMaker system(FontWeight weight, FontDesign design) {
    return [weight, design](double size) { return Fonts::sf(size, weight, design); };
}

}  // namespace

MinimalLook MinimalLook::original(Skin skin) {
    switch (skin) {
    case Skin::polar:
        return {skin, grey(1), grey(1, 0.66), grey(1, 0.16), srgb(0.45, 1, 0.78), srgb(0.72, 0.55, 1), 20,
                named("AvenirNext-Regular"), named("AvenirNext-DemiBold"), named("AvenirNext-Medium"), true, 18};
    case Skin::mono:
        return {skin, grey(1), grey(1, 0.5), grey(1, 0.14), srgb(1, 0.26, 0.2), grey(1), 16,
                named("HelveticaNeue-Thin"), named("HelveticaNeue-Medium"), named("HelveticaNeue"), true, 18};
    case Skin::slate:
        return {skin, grey(0.95), grey(0.95, 0.5), grey(1, 0.1), srgb(0.52, 0.52, 1), srgb(1, 0.52, 0.47), 24,
                system(FontWeight::semibold, FontDesign::rounded), system(FontWeight::semibold, FontDesign::rounded),
                system(FontWeight::medium, FontDesign::rounded), false, 20};
    case Skin::lumen:
        return {skin, srgb(0.09, 0.09, 0.11), srgb(0.09, 0.09, 0.11, 0.5), grey(0, 0.08), srgb(0.36, 0.36, 0.96),
                srgb(1, 0.45, 0.4), 24, system(FontWeight::semibold, FontDesign::rounded),
                system(FontWeight::semibold, FontDesign::rounded), system(FontWeight::medium, FontDesign::rounded),
                false, 20};
    case Skin::fieldDark:
        return {skin, grey(0.93), grey(0.93, 0.5), grey(1, 0.1), srgb(1, 0.42, 0.12), grey(0.93), 4,
                system(FontWeight::medium, FontDesign::monospaced), system(FontWeight::semibold, FontDesign::monospaced),
                system(FontWeight::regular, FontDesign::monospaced), true, 16};
    case Skin::field:
    default:
        return {skin, srgb(0.11, 0.11, 0.11), srgb(0.11, 0.11, 0.11, 0.55), grey(0, 0.12), srgb(1, 0.36, 0.08),
                srgb(0.11, 0.11, 0.11), 4, system(FontWeight::medium, FontDesign::monospaced),
                system(FontWeight::semibold, FontDesign::monospaced),
                system(FontWeight::regular, FontDesign::monospaced), true, 16};
    }
}

MinimalLook MinimalLook::of(Skin skin) {
    MinimalLook look = original(skin);
    if (const auto accent = ThemeAccent::color(skin)) look.accent = *accent;
    return look;
}

SkinStyle MinimalLook::style() const {
    const FontMaker numberMaker = number;
    return SkinStyle{
        .title = label,
        .body = body,
        // Every figure drawn through the style comes out 4 points larger than asked.
        .number = [numberMaker](double size) { return numberMaker(size + 4); },
        .ink = ink,
        .soft = soft,
        .faint = faint,
        .accent = accent,
        .up = skin == Skin::polar ? accent2 : accent,
        .down = srgb(1, 0.38, 0.35),
        .uppercase = uppercaseLabels,
        .inset = inset,
        .corner = std::max(corner - 3, 2.0),
        .titleGap = 0,
    };
}

}  // namespace kb
