/*
 * Builds one record of colours, fonts, measures and layout choices for a skin and derives from it
 * what drawing code asks for. original() sets a skin's fields over the struct's defaults, then
 * fills the two colours that may still be unset; of() lays the user's accent over that result.
 * gradient(), filledToday() and style() compute from the fields at the time of the call, so they
 * see an overridden accent wherever the look's blend or style uses it.
 */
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

// The system font with the look's own changes.
FontMaker systemVariant(FontWeight weight, FontDesign design = FontDesign::standard, Modifiers m = {}) {
    // Captures weight, design and modifiers by value, so the maker stays valid after this call
    // returns. A sizeOffset of 1 turns a request for 12 into 13.
    return [=](double size) {
        Font f = Fonts::sf(size + m.sizeOffset, weight, design);
        if (m.condensed) f.stretch = QFont::Condensed;
        if (m.italic) f.italic = true;
        return f;
    };
}

}  // namespace

// A field that a case leaves out keeps the header's default, so editing a default changes every
// skin that does not set it. `inset`, for example, is 18 except in pulse (20) and velvet (22).
NightLook NightLook::original(Skin skin) {
    const QColor w = grey(0.95);
    NightLook l;
    switch (skin) {
    case Skin::midnight:
        l.ink = srgb(0.92, 0.94, 1);
        l.soft = srgb(0.62, 0.66, 0.82);
        l.faint = srgb(0.55, 0.6, 1, 0.12);
        l.accent = srgb(0.36, 0.56, 1);
        l.accent2 = srgb(0.7, 0.44, 1);
        l.accent3 = srgb(0.3, 0.9, 0.85);
        l.corner = 16;
        l.number = systemVariant(FontWeight::semibold, FontDesign::rounded);
        l.label = systemVariant(FontWeight::semibold);
        l.body = systemVariant(FontWeight::regular);
        l.uppercaseLabels = false;
        l.tracking = 0;
        l.titleGap = 12;
        l.panel = Panel::card;
        l.panelInset = 6;
        // gradient() then reads accent and accent2, so an overridden accent also recolours the
        // gradient.
        l.blend = Blend::accents;
        l.captionGap = 16;
        l.rings = false;
        l.statChartGlow = 3;
        l.faceTop = -4;
        l.faceBottom = 6;
        l.clock = ClockLayout::dateTile;
        l.today = TodayMark::gradientPill;
        l.compactCalendar = true;
        l.processRows = 3;
        l.eventSpacing = 5;
        l.coverSide = 96;
        l.coverAtBottom = true;
        break;
    case Skin::pulse:
        l.ink = w;
        l.soft = withOpacity(w, 0.55);
        l.faint = withOpacity(w, 0.1);
        l.accent = srgb(1, 0.2, 0.36);
        l.accent2 = srgb(0.62, 1, 0.18);
        l.accent3 = srgb(0.18, 0.86, 1);
        l.corner = 30;
        l.inset = 20;
        l.number = systemVariant(FontWeight::bold, FontDesign::rounded, {.condensed = true});
        l.label = systemVariant(FontWeight::heavy, FontDesign::standard, {.condensed = true});
        l.body = systemVariant(FontWeight::medium, FontDesign::rounded);
        l.tracking = 0.8;
        l.panel = Panel::pill;
        l.blend = Blend::accentOnly;
        l.tintedCaptions = true;
        l.ringWidth = 11;
        l.tintedTrack = true;
        l.ringFigure = 28;
        l.faceMarginX = 6;
        l.faceMarginY = 4;
        l.clock = ClockLayout::rings;
        l.today = TodayMark::disc;
        l.trace = Trace::sharp;
        break;
    case Skin::prism:
        l.ink = w;
        l.soft = withOpacity(w, 0.62);
        l.faint = withOpacity(w, 0.12);
        l.accent = srgb(0.74, 0.6, 1);
        l.accent2 = srgb(1, 0.62, 0.45);
        l.accent3 = srgb(0.4, 0.8, 1);
        l.corner = 24;
        l.number = systemVariant(FontWeight::light);
        l.label = systemVariant(FontWeight::medium);
        l.body = systemVariant(FontWeight::regular);
        l.tracking = 1.8;
        l.panel = Panel::tint;
        // Fixed colours, used because `blend` stays at its default, own: the user's accent does
        // not reach them. prismBeam() draws one ray for each, up to four.
        l.ownGradient = {srgb(0.35, 0.75, 1), srgb(0.7, 0.5, 1), srgb(1, 0.45, 0.6), srgb(1, 0.75, 0.35)};
        l.rings = false;
        l.clockSheen = true;
        l.today = TodayMark::gradientRing;
        break;
    case Skin::carbon:
        l.ink = w;
        l.soft = withOpacity(w, 0.55);
        l.faint = withOpacity(w, 0.12);
        l.accent = srgb(1, 0.17, 0.16);
        l.accent2 = w;
        l.accent3 = srgb(1, 0.78, 0.1);
        l.up = srgb(0.4, 0.95, 0.45);
        // Has to follow the assignment of accent2. Set here, it keeps the fallback after the
        // switch from choosing accent3.
        l.upload = l.accent2;
        l.corner = 4;
        l.number = systemVariant(FontWeight::heavy, FontDesign::standard, {.italic = true});
        l.label = systemVariant(FontWeight::bold, FontDesign::standard, {.italic = true});
        l.body = systemVariant(FontWeight::medium);
        l.tracking = 1.2;
        l.panel = Panel::chamfer;
        l.blend = Blend::accentOnly;
        l.captionTick = true;
        l.rings = false;
        l.chevrons = true;
        l.clock = ClockLayout::lights;
        l.today = TodayMark::block;
        l.trace = Trace::bars;
        l.processBar = 6;
        l.coverGlow = 0;
        l.progressBar = 8;
        break;
    case Skin::velvet:
        l.ink = srgb(0.98, 0.94, 0.9);
        l.soft = srgb(0.98, 0.9, 0.85, 0.58);
        l.faint = srgb(1, 0.85, 0.75, 0.13);
        l.accent = srgb(0.95, 0.8, 0.56);
        l.accent2 = srgb(0.96, 0.56, 0.66);
        l.accent3 = srgb(0.8, 0.62, 1);
        l.corner = 6;
        l.inset = 22;
        l.number = namedFont("AvenirNext-UltraLight");
        l.label = systemVariant(FontWeight::regular, FontDesign::serif, {.italic = true, .sizeOffset = 1});
        l.body = namedFont("AvenirNext-Regular");
        l.uppercaseLabels = false;
        l.tracking = 0.2;
        l.panel = Panel::frame;
        l.panelInset = 5;
        l.blend = Blend::accentsReversed;
        l.captionSize = 12;
        l.ringWidth = 3;
        l.ringGradient = true;
        l.ringGlow = 0.9;
        l.ringGlowRadius = 6;
        l.serifDate = true;
        l.secondsBar = 3;
        l.secondsBarOpacity = 0.8;
        break;
    case Skin::obsidian:
    default:
        l.ink = w;
        l.soft = withOpacity(w, 0.52);
        l.faint = withOpacity(w, 0.09);
        l.accent = teal;
        l.accent2 = violet;
        l.accent3 = rose;
        l.corner = 22;
        l.number = systemVariant(FontWeight::ultraLight);
        l.label = systemVariant(FontWeight::medium);
        l.body = systemVariant(FontWeight::regular);
        l.tracking = 2.4;
        // Copies of the three colours, so the gradient stays as it is when the user overrides the
        // accent.
        l.ownGradient = {teal, violet, rose};
        l.ringGradient = true;
        l.clockSize = 88;
        l.today = TodayMark::gradientRing;
        l.traceGlow = 0;
        break;
    }
    // Keeps the skin that was asked for, even one that fell to the default branch, so lookups by
    // `skin` do not see obsidian in its place.
    l.skin = skin;
    // A default-constructed QColor is invalid, which marks these two as not set by the case.
    // Carbon sets both; the other looks take accent3.
    if (!l.up.isValid()) l.up = l.accent3;
    if (!l.upload.isValid()) l.upload = l.accent3;
    return l;
}

NightLook NightLook::of(Skin skin) {
    NightLook look = original(skin);
    // Applied after original() has derived `up` and `upload`, so those keep the table's colours.
    // Without an override the table's accent stands.
    if (const auto accent = ThemeAccent::color(skin)) look.accent = *accent;
    return look;
}

std::vector<QColor> NightLook::gradient() const {
    switch (blend) {
    case Blend::accents: return {accent, accent2};
    case Blend::accentsReversed: return {accent2, accent};
    // Repeats the accent so that callers still get two stops.
    case Blend::accentOnly: return {accent, accent};
    case Blend::own: break;
    }
    // The promise of at least two colours rests on the table here: obsidian lists three and prism
    // four. A new look that leaves `blend` at own must fill ownGradient.
    return ownGradient;
}

bool NightLook::filledToday() const {
    // The two ring marks give false. A new filled mark must be added here, or its number will not
    // be drawn in black.
    return today == TodayMark::gradientPill || today == TodayMark::disc || today == TodayMark::block;
}

SkinStyle NightLook::style() const {
    // Copied to a local so that the lambda below owns its maker. Capturing the member would
    // capture `this`, which dangles once the look is gone, and of() hands looks out as
    // temporaries.
    const FontMaker numberMaker = number;
    // Numbers come out 4 larger than asked, so 20 gives 24. The corner shrinks by 6 but not below
    // 3: pulse's 30 gives 24, while carbon's 4 and velvet's 6 both give 3.
    return SkinStyle{
        .title = label,
        .body = body,
        .number = [numberMaker](double size) { return numberMaker(size + 4); },
        .ink = ink,
        .soft = soft,
        .faint = faint,
        .accent = accent,
        .up = up,
        .down = srgb(1, 0.38, 0.4),
        .uppercase = uppercaseLabels,
        .inset = inset,
        .corner = std::max(corner - 6, 3.0),
        .titleGap = titleGap,
    };
}

}  // namespace kb
