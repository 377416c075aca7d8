#include "main/skins/SkinFaces.h"

#include "main/skins/GlassSkin.h"
#include "main/skins/MinimalLook.h"
#include "main/skins/MinimalSkin.h"
#include "main/skins/NightLook.h"
#include "main/skins/NightSkinDispatch.h"

namespace kb::SkinFaces {

bool hasFace(Skin skin, WidgetKind kind) {
    switch (family(skin)) {
    case SkinFamily::glass: return GlassSkin::serves(kind);
    case SkinFamily::minimal: return MinimalSkin::serves(kind);
    case SkinFamily::night: return NightSkin::serves(kind);
    default: return false;
    }
}

view::View face(Skin skin, WidgetKind kind, const FaceEnvironment& env) {
    if (!hasFace(skin, kind)) return {};
    view::View v;
    switch (family(skin)) {
    case SkinFamily::glass: v = GlassSkin::view(kind, env); break;
    case SkinFamily::minimal: v = MinimalSkin::view(kind, MinimalLook::of(skin), env); break;
    case SkinFamily::night: v = NightSkin::view(kind, NightLook::of(skin), env); break;
    default: break;
    }
    return v;
}

void appeared(Skin skin, WidgetKind kind, const FaceEnvironment& env) {
    if (!hasFace(skin, kind)) return;
    if (family(skin) == SkinFamily::glass) GlassSkin::appeared(kind, env);
    if (family(skin) == SkinFamily::minimal) MinimalSkin::appeared(kind, env);
}

std::vector<QMetaObject::Connection> observe(Skin skin, WidgetKind kind, const FaceEnvironment& env, QObject* context,
                                             std::function<void()> redraw) {
    if (!hasFace(skin, kind)) return {};
    if (family(skin) == SkinFamily::glass) return GlassSkin::observe(kind, env, context, std::move(redraw));
    if (family(skin) == SkinFamily::minimal) return MinimalSkin::observe(kind, env, context, std::move(redraw));
    return {};
}

}  // namespace kb::SkinFaces
