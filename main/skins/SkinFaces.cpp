#include "main/skins/SkinFaces.h"

#include "main/skins/MinimalLook.h"
#include "main/skins/MinimalSkin.h"
#include "main/skins/NightLook.h"
#include "main/skins/NightSkinDispatch.h"

namespace kb::SkinFaces {

bool hasFace(Skin skin, WidgetKind kind) {
    switch (family(skin)) {
    case SkinFamily::minimal: return MinimalSkin::serves(kind);
    case SkinFamily::night: return NightSkin::serves(kind);
    default: return false;
    }
}

view::View face(Skin skin, WidgetKind kind, const FaceEnvironment& env) {
    if (!hasFace(skin, kind)) return {};
    view::View v;
    switch (family(skin)) {
    case SkinFamily::minimal: v = MinimalSkin::view(kind, MinimalLook::of(skin), env); break;
    case SkinFamily::night: v = NightSkin::view(kind, NightLook::of(skin), env); break;
    default: break;
    }
    return v;
}

}  // namespace kb::SkinFaces
