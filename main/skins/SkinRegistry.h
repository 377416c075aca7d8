#pragma once
// The thirty skin definitions, one explicit table in catalogue order: everything the rest of the
// system asks per skin. A skin whose faces are not built yet has no face maker, and is drawn by
// the stand-in look (see SkinFaces).
#include "main/core/FaceEnvironment.h"
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"
#include "platform/view/View.h"

namespace kb {

struct SkinDefinition {
    Skin skin;
    // The skin's own face of a kind (clock to now playing), or an empty view for the kinds left
    // to the shared faces; null while the skin's faces are not built.
    view::View (*face)(Skin skin, WidgetKind kind, const FaceEnvironment& env) = nullptr;
    // What every face of the skin goes into: its default foreground and any paddings.
    view::View (*dress)(Skin skin, WidgetKind kind, const view::View& face) = nullptr;
    // The inset the photo face is given.
    double (*photoInset)(Skin skin) = nullptr;

    bool built() const { return face != nullptr; }
};

const SkinDefinition& definition(Skin skin);

}  // namespace kb
