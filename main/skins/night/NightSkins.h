#pragma once
// The night family's dispatch (obsidian, midnight, pulse, prism, carbon, velvet): the face of a
// widget kind for a night look, with the paddings the family puts around every face. The skins'
// own kinds (clock to now playing) get the family's faces; the photo face and the shared kinds
// are the skin-neutral faces in the night look's style.
#include "main/core/FaceEnvironment.h"
#include "main/core/WidgetKinds.h"
#include "main/faces/PhotoFace.h"
#include "main/faces/SharedWidgets.h"
#include "main/skins/night/NightLook.h"
#include "platform/view/View.h"

#include <QMetaObject>
#include <functional>
#include <set>
#include <vector>

class QObject;

namespace kb::NightSkin {

// The kinds of the night stat face: rings in obsidian, pulse and velvet, bars in the others.
const std::set<WidgetKind>& circular();

bool serves(WidgetKind kind);


// The face with the family's paddings and default foreground: pulse insets every face but its
// round gauges by 6 points left and right and 4 top and bottom; midnight lifts every face but the
// photo 4 points above its slot's top and stops it 6 points above the bottom.
view::View dress(WidgetKind kind, const NightLook& look, const view::View& face);

// The photo face's inset in the night family.
inline constexpr double photoInset = 10;

// The face of `kind`, dressed. Services come from `env`, or are the shared instances; `shared` and
// `photo` are what a live widget keeps between redraws (none for still pictures).
view::View view(WidgetKind kind, const NightLook& look, const FaceEnvironment& env,
                SharedWidgets::State* shared = nullptr, PhotoFace* photo = nullptr);

}  // namespace kb::NightSkin
