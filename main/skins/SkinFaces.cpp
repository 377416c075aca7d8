#include "main/skins/SkinFaces.h"

#include "main/faces/FaceServices.h"
#include "main/skins/SkinRegistry.h"

namespace kb::SkinFaces {

bool hasFace(Skin skin, WidgetKind) { return definition(skin).built(); }

Skin drawnSkin(Skin skin, WidgetKind kind) {
    if (hasFace(skin, kind)) return skin;
    return isLight(skin) ? Skin::lumen : Skin::slate;
}

view::View face(Skin skin, WidgetKind kind, const FaceEnvironment& env, State* state) {
    const SkinDefinition& d = definition(skin);
    if (!d.built()) return {};
    view::View v;
    if (kind == WidgetKind::photo) {
        const SkinStyle s = d.style(skin);
        const double inset = d.photoInset(skin);
        v = state && state->photo ? state->photo->view(s, env, inset) : PhotoFace::still(s, env, inset);
    } else if (SharedWidgets::isShared(kind)) {
        v = SharedWidgets::view(kind, d.style(skin), d.dial, env, state ? &state->shared : nullptr);
    } else {
        v = d.face(skin, kind, env);
    }
    if (v.isEmpty()) return v;
    return d.dress(skin, kind, v);
}

void appeared(Skin skin, WidgetKind kind, const FaceEnvironment& env) {
    if (hasFace(skin, kind)) FaceServices::appeared(kind, env);
}

std::vector<QMetaObject::Connection> observe(Skin skin, WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             std::function<void()> redraw, State* state) {
    if (!hasFace(skin, kind)) return {};
    return FaceServices::observe(kind, env, context, std::move(redraw), state ? state->photo.get() : nullptr);
}

}  // namespace kb::SkinFaces
