/*
 * Fills the value record that the minimal skins draw from. One function holds the fixed table: a
 * switch sets the colours and, for four of the skins, everything else, while the field pair gets
 * its shared part in a block after the switch. A second function lays the user's accent over that
 * table, and a third turns the finished record into the general style used by faces that don't
 * know this family. Nothing is cached, so each call to `of` looks the override up again.
 */
#include "main/skins/minimal/MinimalLook.h"

#include "main/core/base/Color.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/SkinFont.h"

#include <algorithm>

namespace kb {

MinimalLook MinimalLook::original(Skin skin) {
    MinimalLook look;
    look.skin = skin;
    switch (skin) {
    case Skin::polar:
        look.ink = grey(1);
        look.soft = grey(1, 0.66);
        look.faint = grey(1, 0.16);
        look.accent = srgb(0.45, 1, 0.78);
        look.accent2 = srgb(0.72, 0.55, 1);
        // By the record's own rule only elevated and plate panels use this fill, so a frost panel
        // leaves it transparent.
        look.panelFill = Qt::transparent;
        look.panel = Panel::frost;
        look.corner = 20;
        look.number = namedFont("AvenirNext-Regular");
        look.label = namedFont("AvenirNext-DemiBold");
        look.body = namedFont("AvenirNext-Medium");
        look.uppercaseLabels = true;
        look.tracking = 2.2;
        look.numbered = false;
        look.inset = 18;
        look.plateBorder = 0.85;
        break;
    case Skin::mono:
        look.ink = grey(1);
        look.soft = grey(1, 0.5);
        look.faint = grey(1, 0.14);
        look.accent = srgb(1, 0.26, 0.2);
        look.accent2 = grey(1);
        look.panelFill = Qt::transparent;
        look.panel = Panel::none;
        look.corner = 16;
        look.number = namedFont("HelveticaNeue-Thin");
        look.label = namedFont("HelveticaNeue-Medium");
        look.body = namedFont("HelveticaNeue");
        look.uppercaseLabels = true;
        look.tracking = 1.6;
        look.numbered = false;
        look.inset = 18;
        look.plateBorder = 0.85;
        break;
    case Skin::slate:
    case Skin::lumen: {
        // The two skins differ only in colours; metrics, fonts and panel kind below hold for both.
        const bool dark = skin == Skin::slate;
        look.ink = dark ? grey(0.95) : srgb(0.09, 0.09, 0.11);
        look.soft = dark ? grey(0.95, 0.5) : srgb(0.09, 0.09, 0.11, 0.5);
        look.faint = dark ? grey(1, 0.1) : grey(0, 0.08);
        look.accent = dark ? srgb(0.52, 0.52, 1) : srgb(0.36, 0.36, 0.96);
        look.accent2 = dark ? srgb(1, 0.52, 0.47) : srgb(1, 0.45, 0.4);
        look.panelFill = dark ? srgb(0.115, 0.115, 0.145) : grey(1);
        look.panel = Panel::elevated;
        look.corner = 24;
        look.number = systemFont(FontWeight::semibold, FontDesign::rounded);
        look.label = systemFont(FontWeight::semibold, FontDesign::rounded);
        look.body = systemFont(FontWeight::medium, FontDesign::rounded);
        look.uppercaseLabels = false;
        look.tracking = 0;
        look.numbered = false;
        look.inset = 20;
        look.plateBorder = 0.85;
        break;
    }
    // The field cases set only colours and border strength; fonts, corner and spacing come from
    // the block after the switch.
    case Skin::fieldDark:
        look.ink = grey(0.93);
        look.soft = grey(0.93, 0.5);
        look.faint = grey(1, 0.1);
        look.accent = srgb(1, 0.42, 0.12);
        look.accent2 = grey(0.93);
        look.panelFill = srgb(0.135, 0.135, 0.13);
        // The border is drawn in ink, here nearly white, so a low opacity keeps it a dim line.
        look.plateBorder = 0.28;
        break;
    case Skin::field:
    default:
        look.ink = srgb(0.11, 0.11, 0.11);
        look.soft = srgb(0.11, 0.11, 0.11, 0.55);
        look.faint = grey(0, 0.12);
        look.accent = srgb(1, 0.36, 0.08);
        look.accent2 = srgb(0.11, 0.11, 0.11);
        look.panelFill = srgb(0.94, 0.935, 0.915);
        look.plateBorder = 0.85;
        break;
    }
    // A skin given its own complete case above must be added to this test, or the block overwrites
    // its panel, corner, fonts and spacing.
    if (skin != Skin::polar && skin != Skin::mono && skin != Skin::slate && skin != Skin::lumen) {
        // field and fieldDark share everything but their colours and border strength.
        look.panel = Panel::plate;
        look.corner = 4;
        look.number = systemFont(FontWeight::medium, FontDesign::monospaced);
        look.label = systemFont(FontWeight::semibold, FontDesign::monospaced);
        look.body = systemFont(FontWeight::regular, FontDesign::monospaced);
        look.uppercaseLabels = true;
        look.tracking = 0.6;
        look.numbered = true;
        look.inset = 16;
    }
    return look;
}

MinimalLook MinimalLook::of(Skin skin) {
    MinimalLook look = original(skin);
    // Without an override the table's accent stays. `accent2` is left alone either way.
    if (const auto accent = ThemeAccent::color(skin)) look.accent = *accent;
    return look;
}

SkinStyle MinimalLook::style() const {
    // The lambda below keeps its own copy of the font maker, so the style stays usable after this
    // record is gone.
    const FontMaker numberMaker = number;
    // Polar's `up` colour is its second accent, which no override touches; elsewhere it follows
    // the accent. The corner is 3 less than the panel's, with a floor of 2: polar's 20 gives 17,
    // field's 4 would give 1 and becomes 2.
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

QString MinimalLook::caption(const QString& text) const { return uppercaseLabels ? text.toUpper() : text; }

}  // namespace kb
