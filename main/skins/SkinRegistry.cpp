/*
 * Answers what the program asks about a skin by looking up its definition in one table, indexed by
 * the enum's value, whose entries are functions that build a definition on first use and return
 * the same object afterwards. The accessors, the reach functions, the painting and the swatches
 * all go through `definition`. The definitions and each skin's rounded reach are kept for the life
 * of the process, while styles and accents are asked for again on every call.
 */
#include "main/skins/SkinRegistry.h"

#include "main/core/base/Color.h"
#include "main/skins/abyss/AbyssSkins.h"
#include "main/skins/aero/AeroSkins.h"
#include "main/skins/apollo/ApolloSkins.h"
#include "main/skins/atlas/AtlasSkins.h"
#include "main/skins/bauhaus/BauhausSkins.h"
#include "main/skins/chalk/ChalkSkins.h"
#include "main/skins/classic/ClassicSkins.h"
#include "main/skins/cockpit/CockpitSkins.h"
#include "main/skins/cork/CorkSkins.h"
#include "main/skins/glass/GlassSkins.h"
#include "main/skins/groove/GrooveSkins.h"
#include "main/skins/grove/GroveSkins.h"
#include "main/skins/hifi/HiFiSkins.h"
#include "main/skins/kyoto/KyotoSkins.h"
#include "main/skins/minimal/MinimalSkins.h"
#include "main/skins/neon/NeonSkins.h"
#include "main/skins/overdrive/OverdriveSkins.h"
#include "main/skins/night/NightSkins.h"
#include "main/skins/paper/PaperSkins.h"
#include "main/skins/quest/QuestSkins.h"

#include <QPainter>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace kb {

namespace {

// A family's definition of one of its skins, as a maker without arguments.
template <SkinDefinition (*make)(Skin), Skin skin>
SkinDefinition ofFamily() {
    // The skin is a template argument so that each one gives `kept` a separate instantiation, and
    // with it a static of its own.
    return make(skin);
}

// Every skin is built: a definition without one of the makers the rest of the system calls is a
// mistake in its folder, said once by name when the skin is first asked for.
SkinDefinition checked(SkinDefinition d) {
    // `ornament`, `ornamentReach` and `ornamentReachOf` may be null and are tested where they are
    // used below. `qFatal` ends the program, so no caller receives an incomplete definition.
    if (!d.face || !d.dress || !d.photoInset || !d.style || !d.originalAccent || !d.chrome || !d.wordmark)
        qFatal("The definition of the skin \"%s\" lacks its face, dress, photo inset, style, accent, chrome or wordmark",
               qPrintable(rawValue(d.skin)));
    return d;
}

// Each definition is made the first time it is asked for and kept: a desktop of one skin never
// runs the other skins' code, so none of it is mapped into memory.
template <SkinDefinition (*make)()>
const SkinDefinition& kept() {
    // Initialised once even if two threads ask at the same moment; the reference stays valid until
    // the program ends.
    static const SkinDefinition d = checked(make());
    return d;
}

// Written out, not registered by the skins themselves: a static library drops a file nothing
// refers to, and its skin with it.
constexpr const SkinDefinition& (*table[])() = {
    kept<PaperSkin::definition>,
    kept<NeonSkin::definition>,
    kept<BauhausSkin::definition>,
    kept<GroveSkin::definition>,
    kept<AeroSkin::definition>,
    kept<ClassicSkin::definition>,
    kept<OverdriveSkin::definition>,
    kept<HiFiSkin::definition>,
    kept<GrooveSkin::definition>,
    kept<ChalkSkin::definition>,
    kept<QuestSkin::definition>,
    kept<GlassSkin::definition>,
    kept<CockpitSkin::definition>,
    kept<ApolloSkin::definition>,
    kept<AbyssSkin::definition>,
    kept<AtlasSkin::definition>,
    kept<KyotoSkin::definition>,
    kept<CorkSkin::definition>,
    kept<ofFamily<MinimalSkin::definition, Skin::polar>>,
    kept<ofFamily<MinimalSkin::definition, Skin::mono>>,
    kept<ofFamily<MinimalSkin::definition, Skin::slate>>,
    kept<ofFamily<MinimalSkin::definition, Skin::lumen>>,
    kept<ofFamily<MinimalSkin::definition, Skin::field>>,
    kept<ofFamily<MinimalSkin::definition, Skin::fieldDark>>,
    kept<ofFamily<NightSkin::definition, Skin::obsidian>>,
    kept<ofFamily<NightSkin::definition, Skin::midnight>>,
    kept<ofFamily<NightSkin::definition, Skin::pulse>>,
    kept<ofFamily<NightSkin::definition, Skin::prism>>,
    kept<ofFamily<NightSkin::definition, Skin::carbon>>,
    kept<ofFamily<NightSkin::definition, Skin::velvet>>,
};
// Catches a missing or surplus row, but not two rows in the wrong order; the assertion in
// `definition` is what notices those.
static_assert(std::size(table) == allSkins.size());

}  // namespace

const SkinDefinition& definition(Skin skin) {
    // The enum's value is the row number, so the table must keep the order of the enumerators. The
    // assertion compares the row's own `skin` in builds that have assertions on.
    const SkinDefinition& d = table[static_cast<std::size_t>(skin)]();
    Q_ASSERT(d.skin == skin);
    return d;
}

SkinStyle style(Skin skin) { return definition(skin).style(skin); }
DialFlavor dial(Skin skin) { return definition(skin).dial; }
bool supportsAccent(Skin skin) { return definition(skin).acceptsAccent; }
QColor originalAccent(Skin skin) { return definition(skin).originalAccent(skin); }

namespace {
// Up to whole points; a rounding error's hair over a whole point stays on it.
QMarginsF wholePoints(const QMarginsF& m) {
    // Taking off 1e-6 before rounding up keeps 12.0000001 at 12, while 12.2 still becomes 13.
    // Negative and non-finite values become 0, so a margin from here can be added to a layout
    // without a check.
    auto up = [](double v) { return std::isfinite(v) ? std::max(0.0, std::ceil(v - 1e-6)) : 0.0; };
    return {up(m.left()), up(m.top()), up(m.right()), up(m.bottom())};
}
}  // namespace

QMarginsF ornamentReach(Skin skin) {
    // Measured once per skin (some measure their lettering): every screen change asks for each widget.
    static const std::array<QMarginsF, allSkins.size()> reaches = [] {
        std::array<QMarginsF, allSkins.size()> out;
        for (size_t i = 0; i < allSkins.size(); ++i) {
            const SkinDefinition& d = definition(allSkins[i]);
            // A reach counts only together with an ornament that draws; otherwise the skin keeps
            // the zero margins it started with.
            if (!d.ornament || !d.ornamentReach) continue;
            out[i] = wholePoints(d.ornamentReach(allSkins[i]));
        }
        return out;
    }();
    // `reaches` is filled in the order of `allSkins`, so the index comes from the skin's position
    // there, not from the enum's value. A skin not listed gets zero margins.
    const auto at = std::find(allSkins.begin(), allSkins.end(), skin);
    return at == allSkins.end() ? QMarginsF() : reaches[size_t(at - allSkins.begin())];
}

QMarginsF ornamentReach(Skin skin, QSizeF frame) {
    const QMarginsF most = ornamentReach(skin);
    const SkinDefinition& d = definition(skin);
    // The general reach is the answer when it is zero anyway, when the skin's reach does not
    // depend on the frame, or when the frame has no finite size to measure.
    if (most.isNull() || !d.ornamentReachOf || !std::isfinite(frame.width()) || !std::isfinite(frame.height())) return most;
    const QMarginsF m = wholePoints(d.ornamentReachOf(skin, frame));
    // Capped side by side: with a general top of 20, a frame's own 12.3 gives 13, and 25 would
    // give 20.
    return {std::min(m.left(), most.left()), std::min(m.top(), most.top()), std::min(m.right(), most.right()),
            std::min(m.bottom(), most.bottom())};
}

OrnamentReach::Holder reachHolder(Skin skin) { return definition(skin).reachHolder; }

void paintOrnament(QPainter& p, Skin skin, const std::vector<ornament::Item>& items) {
    const SkinDefinition& d = definition(skin);
    if (!d.ornament) return;
    // Filtered before the clip is set, so that the clip and the drawing work from the same finite
    // frames. The clip is set after `save`, and `restore` therefore takes it off again.
    const std::vector<ornament::Item> usable = ornament::finiteItems(items);
    if (usable.empty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (d.ornamentClip) ornament::clipOutside(p, usable, d.ornamentClip->inset, d.ornamentClip->corner);
    d.ornament(p, skin, usable);
    p.restore();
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

    // An accent of `nullopt` stands for no override, which leaves the skin its own colour.
    std::vector<AccentChoice> out{{QStringLiteral("Original"), std::nullopt}};
    auto add = [&out](const auto& list) {
        for (const Swatch& s : list) out.push_back({QString::fromLatin1(s.name), srgb(s.r, s.g, s.b)});
    };
    // There is no default branch, so a new `SwatchSet` needs its case here; without one the picker
    // would offer "Original" alone. The light set, for example, gives six choices: "Original" and
    // five swatches.
    switch (definition(skin).swatches) {
    case SwatchSet::light: add(light); break;
    case SwatchSet::dark: add(dark); break;
    case SwatchSet::instrument: add(instrument); break;
    case SwatchSet::neon: add(neon); break;
    case SwatchSet::overdrive: add(overdrive); break;
    case SwatchSet::hifi: add(hifi); break;
    }
    return out;
}

}  // namespace kb
