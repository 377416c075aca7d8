#pragma once
// The one painting path of the desktop decoration: a skin's ornament around a list of widget
// frames, drawn by the decoration windows and by the miniature desktops alike.
//
// Nothing is drawn without items (for any skin). Frames that are not finite numbers are dropped
// first. Otherwise the skin's definition decides: its inverse clip (when it has one) is set, then
// its routine runs; a skin without a routine leaves the surface untouched. The drawing itself is
// the registry's paintOrnament (main/skins/SkinRegistry.h), so that what the layout measures of an
// ornament (ornamentBounds) is painted the same way.
#include "main/core/Skin.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "platform/view/View.h"

#include <QPainter>
#include <vector>

namespace kb::SceneOrnament {

using Item = ornament::Item;

// Draws the ornament of `skin` into `p` (points, origin top-left); the painter comes back as it was.
void draw(QPainter& p, Skin skin, const std::vector<Item>& items);
// Whether `skin` draws anything around `items`.
bool drawsAnything(Skin skin, const std::vector<Item>& items);
// The ornament as a view filling whatever frame it is given, for view trees such as the
// miniature desktop.
view::View view(Skin skin, std::vector<Item> items);

}  // namespace kb::SceneOrnament
