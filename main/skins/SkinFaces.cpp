/*
 * Picks who draws a widget kind, trying the photo face first, then the shared kinds, then the
 * skin's own face, and passes the result through the skin's `dress`. Without a `State` the photo
 * is drawn as a still and the shared faces get a null state.
 */
#include "main/skins/SkinFaces.h"

#include "main/faces/FaceServices.h"
#include "main/skins/SkinRegistry.h"

namespace kb::SkinFaces {

view::View face(Skin skin, WidgetKind kind, const FaceEnvironment& env, State* state) {
    const SkinDefinition& d = definition(skin);
    view::View v;
    if (kind == WidgetKind::photo) {
        // Only what the kind draws with is made: a style builds its font makers afresh.
        const SkinStyle style = d.style(skin);
        const double inset = d.photoInset(skin);
        v = state && state->photo ? state->photo->view(style, env, inset) : PhotoFace::still(style, env, inset);
    } else if (SharedWidgets::isShared(kind)) {
        v = SharedWidgets::view(kind, d.style(skin), d.dial, env, state ? &state->shared : nullptr);
    } else {
        v = d.face(skin, kind, env);
    }
    // An empty view goes back undressed: `dress` may add paddings, and the caller could then no
    // longer tell that there is no face.
    if (v.isEmpty()) return v;
    return d.dress(skin, kind, v);
}

void appeared(WidgetKind kind, const FaceEnvironment& env) { FaceServices::appeared(kind, env); }

std::vector<QMetaObject::Connection> observe(WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             FaceServices::Redraw redraw, State* state) {
    return FaceServices::observe(kind, env, context, std::move(redraw), state ? state->photo.get() : nullptr);
}

}  // namespace kb::SkinFaces
