#include "main/skins/SkinFaces.h"

#include "main/skins/glass/GlassChrome.h"
#include "main/skins/minimal/MinimalLook.h"
#include "main/skins/minimal/MinimalSkins.h"
#include "main/skins/night/NightLook.h"
#include "main/skins/night/NightSkins.h"

namespace kb::SkinFaces {

bool hasFace(Skin skin, WidgetKind kind) {
    switch (family(skin)) {
    case SkinFamily::glass:
    case SkinFamily::minimal: return true;
    case SkinFamily::night: return NightSkin::serves(kind);
    default: return false;
    }
}

view::View face(Skin skin, WidgetKind kind, const FaceEnvironment& env, State* state) {
    if (!hasFace(skin, kind)) return {};
    view::View v;
    switch (family(skin)) {
    case SkinFamily::minimal:
        v = MinimalSkin::view(kind, MinimalLook::of(skin), env, state ? &state->shared : nullptr,
                              state ? state->photo.get() : nullptr);
        break;
    case SkinFamily::night:
        v = NightSkin::view(kind, NightLook::of(skin), env, state ? &state->shared : nullptr,
                            state ? state->photo.get() : nullptr);
        break;
    case SkinFamily::glass:
        v = GlassSkin::view(kind, env, state ? &state->shared : nullptr, state ? state->photo.get() : nullptr);
        break;
    default: break;
    }
    return v;
}

void appeared(Skin skin, WidgetKind kind, const FaceEnvironment& env) {
    if (!hasFace(skin, kind)) return;
    // A kind reads the same services in every family.
    MinimalSkin::appeared(kind, env);
}

std::vector<QMetaObject::Connection> observe(Skin skin, WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             std::function<void()> redraw, State* state) {
    if (!hasFace(skin, kind)) return {};
    // A kind reads the same services in every family.
    return MinimalSkin::observe(kind, env, context, std::move(redraw), state ? state->photo.get() : nullptr);
}

}  // namespace kb::SkinFaces
