#include "main/skins/SkinFaces.h"

#include "main/faces/FaceServices.h"
#include "main/core/ThemeAccent.h"
#include "main/skins/minimal/MinimalSkins.h"
#include "main/skins/SkinRegistry.h"

namespace kb::SkinFaces {

bool hasFace(Skin skin, WidgetKind) { return definition(skin).built(); }

Skin drawnSkin(Skin skin, WidgetKind kind) {
    if (hasFace(skin, kind)) return skin;
    return isLight(skin) ? Skin::lumen : Skin::slate;
}

namespace {

// What one skin's faces are drawn from: the style its shared faces and photo take, and its own
// faces with their dressing.
struct Drawing {
    SkinStyle style;
    double photoInset = 0;
    DialFlavor dial = DialFlavor::ring;
    std::function<view::View(WidgetKind)> own;
    std::function<view::View(WidgetKind, const view::View&)> dress;
};

view::View draw(const Drawing& d, WidgetKind kind, const FaceEnvironment& env, State* state) {
    view::View v;
    if (kind == WidgetKind::photo)
        v = state && state->photo ? state->photo->view(d.style, env, d.photoInset) : PhotoFace::still(d.style, env, d.photoInset);
    else if (SharedWidgets::isShared(kind))
        v = SharedWidgets::view(kind, d.style, d.dial, env, state ? &state->shared : nullptr);
    else
        v = d.own(kind);
    if (v.isEmpty()) return v;
    return d.dress(kind, v);
}

// A skin not built yet in the minimal look of its brightness, wearing the skin's own accent
// override (not the stand-in skin's), so the accent a user picks shows before the skin is built.
Drawing standIn(Skin skin, WidgetKind kind, const FaceEnvironment& env) {
    const Skin drawn = drawnSkin(skin, kind);
    MinimalLook look = MinimalLook::original(drawn);
    if (supportsAccent(skin))
        if (const auto accent = ThemeAccent::color(skin)) look.accent = *accent;
    return {.style = look.style(),
            .photoInset = MinimalSkin::photoInset(look),
            .dial = dial(drawn),
            .own = [look, &env](WidgetKind k) { return MinimalSkin::face(k, look, env); },
            .dress = [look](WidgetKind, const view::View& v) { return MinimalSkin::dress(look, v); }};
}

}  // namespace

view::View face(Skin skin, WidgetKind kind, const FaceEnvironment& env, State* state) {
    const SkinDefinition& d = definition(skin);
    if (!d.built()) return draw(standIn(skin, kind, env), kind, env, state);
    // Only what the kind draws with is asked for: not every definition answers a photo inset.
    const bool styled = kind == WidgetKind::photo || SharedWidgets::isShared(kind);
    return draw({.style = styled ? d.style(skin) : SkinStyle{},
                 .photoInset = kind == WidgetKind::photo ? d.photoInset(skin) : 0,
                 .dial = d.dial,
                 .own = [&d, skin, &env](WidgetKind k) { return d.face(skin, k, env); },
                 .dress = [&d, skin](WidgetKind k, const view::View& v) { return d.dress(skin, k, v); }},
                kind, env, state);
}

void appeared(Skin skin, WidgetKind kind, const FaceEnvironment& env) {
    if (hasFace(skin, kind)) FaceServices::appeared(kind, env);
}

std::vector<QMetaObject::Connection> observe(Skin skin, WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             FaceServices::Redraw redraw, State* state) {
    if (!hasFace(skin, kind)) return {};
    return FaceServices::observe(kind, env, context, std::move(redraw), state ? state->photo.get() : nullptr);
}

}  // namespace kb::SkinFaces
